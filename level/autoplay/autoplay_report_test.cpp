/*
 * Checks the pass verdict, the JSON and Markdown texts and the file writing of the autoplay
 * report. The first three tests share one made-up run, built fresh for each so that a test may
 * alter its copy. The last works on a real file in the system's temporary folder and removes it
 * afterwards.
 */
#include "level/autoplay/autoplay_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fm::autoplay {
namespace {

using ::testing::HasSubstr;

// The initialisers follow the field order of LevelResult, so a field inserted there shifts these
// values. The first level passes; the second fails on both counts, incomplete and with 2 lost.
Report TwoLevels() {
  Report report;
  report.levels.push_back({"vatu06", true, 120, 2.0f, 100, 0, 0, 1, 0});
  report.levels.push_back({"vatu11", false, 10800, 180.0f, 97, 2, 3, 0, 1});
  return report;
}

TEST(AutoplayReport, JsonHoldsEveryLevelWithItsFields) {
  const nlohmann::json json = nlohmann::json::parse(ReportJson(TwoLevels()));
  ASSERT_EQ(json.at("levels").size(), 2u);
  const nlohmann::json& second = json.at("levels").at(1);
  EXPECT_EQ(second.at("name"), "vatu11");
  EXPECT_EQ(second.at("completed"), false);
  EXPECT_EQ(second.at("frames"), 10800);
  EXPECT_EQ(second.at("seconds"), 180.0);
  EXPECT_EQ(second.at("progress"), 97);
  EXPECT_EQ(second.at("lost"), 2);
  EXPECT_EQ(second.at("coins"), 3);
  EXPECT_EQ(second.at("keys"), 0);
  EXPECT_EQ(second.at("crystals"), 1);
}

TEST(AutoplayReport, PassesOnlyWhenEveryLevelCompletedWithNothingLost) {
  Report report = TwoLevels();
  EXPECT_FALSE(AllPassed(report));
  report.levels[1].completed = true;
  EXPECT_FALSE(AllPassed(report)) << "two particles were lost";
  report.levels[1].lost = 0;
  EXPECT_TRUE(AllPassed(report));
  EXPECT_FALSE(AllPassed(Report{})) << "nothing played is no pass";
}

TEST(AutoplayReport, MarkdownNamesTheCommandAndMarksFailures) {
  const std::string page = ReportMarkdown(TwoLevels(), "Levels", "autoplay --all", "Played in one game.");
  EXPECT_THAT(page, HasSubstr("autoplay --all"));
  EXPECT_THAT(page, HasSubstr("Played in one game."));
  EXPECT_THAT(page, HasSubstr("1 of 2 levels completed"));
  // Pins the column order and the formats: seconds with two decimals, progress with a percent
  // sign, a missed completion in bold.
  EXPECT_THAT(page, HasSubstr("| vatu11 | **no** | 10800 | 180.00 | 97% | 2 | 3 | 0 | 1 |"));
}

TEST(AutoplayReport, WritingReplacesTheFileWhole) {
  const auto file = std::filesystem::temp_directory_path() / "fm_autoplay_report_test.json";
  ASSERT_TRUE(WriteTextFile(file, "first").IsOk());
  ASSERT_TRUE(WriteTextFile(file, "second").IsOk());
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  EXPECT_EQ(text.str(), "second");
  // The temporary file is expected under the target's name plus .tmp, and must be gone after a
  // successful write.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  std::filesystem::remove(file);
  EXPECT_FALSE(WriteTextFile(std::filesystem::path("/nonexistent-folder") / "r.json", "x").IsOk());
}

}  // namespace
}  // namespace fm::autoplay
