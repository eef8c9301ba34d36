/*
 * Exercises the data folder, the local clock, the address check and the application loop against
 * the real file system, environment, clock and SDL event queue. The data folder, the URL opener
 * and the environment variables are shared by the whole process, so tests set what they need
 * first, and those that replace the opener or HOME put the earlier value back.
 */
#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/core_test_support.h"
#include "engine/core/time.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/local_time.h"
#include "engine/platform/open_url.h"

namespace fm {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  // The process id keeps test programs running side by side apart. Only leftovers are removed
  // here; the folder itself is not created, so a test that writes directly into it must create it
  // first. Two of these objects alive in one process would share a path.
  TempFolder() : path_(fs::temp_directory_path() / ("fm_platform_" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(DataFolderTest, OverrideIsCreatedAndHasNoTrailingSeparator) {
  TempFolder temp;
  const std::string folder = (temp.path() / "nested" / "data").string();
  // None of the levels below the temporary folder exist yet, so creation has to make the parents
  // too. The added slash must be gone from the stored path.
  ASSERT_TRUE(InitPersistentDataPath(folder + "/"));
  EXPECT_EQ(PersistentDataPath(), folder);
  EXPECT_TRUE(fs::is_directory(folder));
  ASSERT_TRUE(InitPersistentDataPath(folder));  // existing folder is fine
}

TEST(DataFolderTest, AFileInThePlaceOfTheFolderIsAnError) {
  TempFolder temp;
  fs::create_directories(temp.path());
  const fs::path file = temp.path() / "taken";
  // The unnamed stream closes at the end of this statement, so the file is on disk before the next
  // call looks at it.
  std::ofstream(file) << "x";
  const Status status = InitPersistentDataPath(file.string());
  ASSERT_FALSE(status);
  EXPECT_NE(status.message().find(file.string()), std::string::npos);
}

TEST(DataFolderTest, DefaultFolderIgnoresARelativeXdgDataHome) {
  TempFolder temp;
  const std::string home = temp.path().string();
  const char* oldHome = std::getenv("HOME");
  // Copied at once, because setenv can invalidate the pointer that getenv returned.
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", "", 1);
  // The result is kept and checked only after the environment is put back: a failing ASSERT leaves
  // the test at once and would skip those lines.
  const Status status = InitPersistentDataPath();
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", savedHome.c_str(), 1);
  ASSERT_TRUE(status) << status.message();
  EXPECT_EQ(PersistentDataPath(), home + "/.local/share/fluidmaze");
  EXPECT_TRUE(fs::is_directory(PersistentDataPath()));
}

TEST(LocalTimeTest, TicksCountFromTheFirstDayOfYearOne) {
  EXPECT_EQ(TicksFromUnixTime(0, 0, 0), 621355968000000000);
  EXPECT_EQ(TicksFromUnixTime(946684800, 0, 0), 630822816000000000);  // 2000-01-01
  // The nanoseconds may exceed one second: 1'234'567'800 / 100 adds 12'345'678 ticks, on top of
  // 3600 seconds of offset.
  EXPECT_EQ(TicksFromUnixTime(946684800, 1'234'567'800, 3600),
            630822816000000000 + 3600 * kTicksPerSecond + 12'345'678);
  EXPECT_EQ(TicksFromUnixTime(86'400, 0, 0) - TicksFromUnixTime(0, 0, 0), kTicksPerDay);
}

TEST(LocalTimeTest, NowIsTheLocalClock) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::int64_t expected = TicksFromUnixTime(now, 0, local.tm_gmtoff);
  // std::time drops the fraction, so the ticks can be almost a second ahead even with no delay
  // between the two readings; two seconds leave room for both.
  EXPECT_NEAR(static_cast<double>(LocalTimeTicks() - expected), 0.0, 2.0 * kTicksPerSecond);
  const int millisecond = LocalTimeMillisecond();
  EXPECT_GE(millisecond, 0);
  EXPECT_LT(millisecond, 1000);
}

TEST(OpenUrlTest, OnlyPlainHttpsAddressesAreSafe) {
  const std::pair<const char*, bool> cases[] = {
      {"https://play.example.com/store/apps/details?id=com.example.game", true},
      {"https://example.com", true},
      {"https://example.com:8443/a%20b#top", true},
      {"http://example.com/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.com/", false},
      {"https://example.com/\"; rm -rf ~", false},
      {"https://example.com/'x'", false},
      {"https://example.com/\n", false},
      {"https://ex\xc3\xa4mple.com/", false},
      {"https://user@example.com/", false},
      {"https://example.com:/", false},
      {"https://-example.com/", false},
      {" https://example.com/", false},
  };
  // Streaming the address names the failing case, as the loop goes on after a mismatch.
  for (auto [url, safe] : cases) EXPECT_EQ(IsSafeHttpsUrl(url), safe) << url;
}

TEST(OpenUrlTest, RefusedAddressesNeverReachTheOpener) {
  testing::LogCapture log;
  std::vector<std::string> opened;
  // The lambda refers to the local vector, so it must be taken out again before the test ends. The
  // EXPECT checks below do not return early, which guarantees that the restoring call is reached.
  auto previous = SetUrlOpener([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  EXPECT_FALSE(OpenURL("ftp://example.com/"));
  EXPECT_TRUE(OpenURL("https://example.com/store/apps/details?id=x"));
  SetUrlOpener(std::move(previous));
  EXPECT_THAT(opened, ElementsAre("https://example.com/store/apps/details?id=x"));
  // The one line comes from the refused ftp address; the accepted one logs nothing.
  EXPECT_EQ(log.lines.size(), 1u);
}

using AppLoopTest = testing::EngineTest;

TEST_F(AppLoopTest, RunsTheRequestedFramesThenSendsQuit) {
  GameObject::Create("app").AddComponent<testing::Recorder>(journal, "app");
  EXPECT_EQ(RunApplicationLoop(engine, {.frames = 3}), 3);
  EXPECT_EQ(Time::frameCount(), 3);
  // Being last in the journal shows that the recorder noted nothing after quitting.
  EXPECT_EQ(journal.back(), "app.Quit");
}

TEST_F(AppLoopTest, SdlEventsPauseResumeAndQuit) {
  GameObject::Create("app").AddComponent<testing::Recorder>(journal, "app");
  // SDL copies the event into its queue, so a local variable is enough.
  auto push = [](Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
  };
  // Events are pushed from inside running frames: pause in frame 2, resume in frame 3, quit in
  // frame 5. The quit ends the loop before a sixth frame, so the result is 5 and the limit of 100
  // only stops a loop that misses it.
  FrameHook input = engine.AddFrameStage(FrameStage::Input, [&] {
    if (Time::frameCount() == 2) push(SDL_APP_WILLENTERBACKGROUND);
    if (Time::frameCount() == 3) push(SDL_APP_DIDENTERFOREGROUND);
    if (Time::frameCount() == 5) push(SDL_QUIT);
  });
  EXPECT_EQ(RunApplicationLoop(engine, {.frames = 100}), 5);
  std::vector<std::string> events;
  for (const auto& line : journal) {
    // Other recorder lines are left out, so only the order of these three matters.
    if (line == "app.Pause" || line == "app.Resume" || line == "app.Quit") events.push_back(line);
  }
  EXPECT_THAT(events, ElementsAre("app.Pause", "app.Resume", "app.Quit"));
}

}  // namespace
}  // namespace fm
