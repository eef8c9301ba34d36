/*
 * Exercises the analytics log end to end: the tests record events through the fixture's log, then
 * read the file back from a temporary folder and look at its lines, or look at the reports in the
 * kit log. The fixture fixes the clock and silences the sink, so the output depends only on the
 * calls a test makes.
 */
#include "kit/analytics.h"

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/test_temp_dir.h"

namespace kit {
namespace {

// 2024-05-01T12:00:00.250Z
std::chrono::system_clock::time_point FixedTime() {
  // Milliseconds since the Unix epoch; the last three digits, 250, become the ".250" expected in
  // the first event's time.
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(1714564800250));
}

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() : analytics_(log_) {
    // An empty sink keeps provoked failures off stderr; they are still recorded, so tests can
    // count them.
    log_.SetSink({});
    analytics_.SetClock(FixedTime);
    analytics_.SetFolder(dir_.Path());
  }

  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> lines;
    // The log still has the file open here; reading works because each event is flushed. A line
    // that is not valid JSON makes parse throw, which fails the test.
    std::istringstream text(dir_.Read(Analytics::kFileName));
    for (std::string line; std::getline(text, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  // Declaration order matters: `analytics_` refers to `log_`, and being destroyed first it closes
  // its file before `dir_` goes.
  TestTempDir dir_;
  KitLog log_;
  Analytics analytics_;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithItsFields) {
  analytics_.ApplicationLoaded();
  analytics_.LevelStarted(12);
  analytics_.LevelCompleted(12, 0);
  analytics_.LevelFailed(13, 0);
  std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (nlohmann::json{{"seq", 1}, {"time", "2024-05-01T12:00:00.250Z"},
                                       {"event", "application_loaded"}}));
  EXPECT_EQ(lines[1]["event"], "level_started");
  EXPECT_EQ(lines[1]["level"], 12);
  EXPECT_EQ(lines[2]["event"], "level_completed");
  EXPECT_EQ(lines[2]["score"], 0);
  EXPECT_EQ(lines[3]["event"], "level_failed");
  EXPECT_EQ(lines[3]["level"], 13);
  EXPECT_EQ(lines[3]["seq"], 4);
  // Checked on the raw text because nlohmann::json sorts object keys, so the parsed lines cannot
  // show the written order.
  EXPECT_EQ(dir_.Read(Analytics::kFileName).substr(0, 8), "{\"seq\":1") << "fields keep their order";
}

TEST_F(AnalyticsTest, SegmentIsAddedOnceSet) {
  analytics_.SetSegment(2);
  analytics_.LevelStarted(1);
  EXPECT_EQ(Lines().at(0)["segment"], 2);
}

TEST_F(AnalyticsTest, ALaterRunAppendsToTheSameLog) {
  analytics_.LevelStarted(1);
  {
    // A second log object on the same folder stands for the next run; opening must not truncate
    // the line already there.
    Analytics later(log_);
    later.SetFolder(dir_.Path());
    later.LevelStarted(2);
  }
  std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["level"], 2);
}

TEST_F(AnalyticsTest, DisabledOrFolderlessLogsDropEvents) {
  analytics_.SetEnabled(false);
  analytics_.LevelStarted(1);
  analytics_.SetEnabled(true);
  // Having no folder is a valid state, not a failure, so neither dropped event leaves a report.
  analytics_.SetFolder({});
  analytics_.LevelStarted(2);
  EXPECT_EQ(dir_.Read(Analytics::kFileName), "");
  EXPECT_TRUE(log_.Messages().empty());
}

TEST_F(AnalyticsTest, UnwritableFolderIsReportedOnceAndTheGameGoesOn) {
  // A regular file occupies the folder's path, so no log file can be created beneath it.
  std::filesystem::path blocked = dir_.Write("blocked", "a file where the folder should be");
  analytics_.SetFolder(blocked);
  analytics_.LevelStarted(1);
  analytics_.LevelStarted(2);
  ASSERT_EQ(log_.Messages().size(), 1u);
  EXPECT_NE(log_.Messages()[0].find("analytics.jsonl"), std::string::npos);
}

TEST_F(AnalyticsTest, EraseDeletesTheLogAndLaterEventsStartAFreshOne) {
  analytics_.LevelStarted(1);
  analytics_.Erase();
  EXPECT_FALSE(std::filesystem::exists(analytics_.FilePath()));
  // Erase keeps the folder setting, so this event creates the file again with level 2 as its only
  // line.
  analytics_.LevelStarted(2);
  std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["level"], 2);
}

}  // namespace
}  // namespace kit
