// UserProgress: defaults, clamps and toggles, persistence across restarts, and the sound
// handling of unreadable files and failed saves. Each test runs in its own data folder;
// pointing the store at the folder again stands for a restart of the game.
#include "meta/user_progress.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include "meta/meta_log.h"
#include "meta/save_file.h"
#include "meta/testing/save_fixtures.h"

namespace fm {
namespace {

using testing::ReadBytes;

// The store is one process-wide object, so each test points it at its own folder, which also drops
// whatever an earlier test left in memory. Log lines are collected in log_ for the tests to
// search.
class UserProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserProgress::SetDevelopment(false);
    UserProgress::SetDataFolder(dir_.path());
    SetMetaLogSink([this](std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    // Drops the loaded store while dir_ still exists, so no values or save path carry over to the
    // next test.
    UserProgress::SetDataFolder({});
    UserProgress::SetDevelopment(false);
    // The sink set in SetUp() captures this fixture; left in place, a later log line would write
    // to a destroyed log_.
    SetMetaLogSink({});
  }

  // Asks Instance() on every call instead of keeping a reference, because SetDataFolder() drops
  // the store and a kept reference would dangle after Restart().
  static UserProgress& Store() { return UserProgress::Instance(); }
  // Loading is lazy: the file is not read here but at the next Store() call, so a test that looks
  // at the folder afterwards must call Store() first.
  void Restart() { UserProgress::SetDataFolder(dir_.path()); }
  std::filesystem::path SaveFile() const { return dir_.path() / "game.gd"; }
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting lets tests compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
  }
  bool Logged(std::string_view part) const {
    return std::any_of(log_.begin(), log_.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
  }

  testing::TempDir dir_;
  std::vector<std::string> log_;
};

// Asks for "last_completed_level_index" with -1 as the default, so a stored 0 would be told apart
// from an absent key.
void ExpectFirstStartValues(const UserProgress& store) {
  EXPECT_EQ(store.Coins(), 0);
  EXPECT_EQ(store.KeysCount(), 0);
  EXPECT_EQ(store.GiftOpenCount(), 0);
  EXPECT_TRUE(store.EnableBloom());
  EXPECT_TRUE(store.EnableRetroCamera());
  EXPECT_EQ(store.GetString("current_skin"), "");
  EXPECT_EQ(store.GetInt("last_completed_level_index", -1), -1);
  EXPECT_EQ(store.GetLevelStars("vatu06"), 0);
}

// The getters run first because they trigger the load; neither loading nor reading defaults may
// create the file.
TEST_F(UserProgressTest, FirstStartGivesTheDefaultsAndWritesNothing) {
  ExpectFirstStartValues(Store());
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(UserProgressTest, KeysCountIsClampedToThree) {
  const struct {
    std::int32_t set;
    std::int32_t stored;
  } cases[] = {{5, 3}, {-2, 0}, {2, 2}, {3, 3}, {INT32_MIN, 0}, {INT32_MAX, 3}};
  for (const auto& c : cases) {
    Store().SetKeysCount(c.set);
    // Reads the raw int, which shows that the clamp happens when the value is stored and not when
    // it is read; -99 would mean that nothing was stored.
    EXPECT_EQ(Store().GetInt("KeysCount", -99), c.stored) << c.set;
  }
  Store().SetKeysCount(3);
  // One key more than the limit: 3 + 1 = 4 is stored as 3.
  Store().SetKeysCount(Store().KeysCount() + 1);
  EXPECT_EQ(Store().KeysCount(), 3);
}

TEST_F(UserProgressTest, TogglesReadTrueWhenPositiveAndStoreOneOrZero) {
  const struct {
    std::int32_t stored;
    bool reads;
  } cases[] = {{2, true}, {1, true}, {0, false}, {-1, false}};
  for (const auto& c : cases) {
    // Goes past the toggle setters, which store just 1 or 0, to reach values such as 2 and -1.
    Store().SetInt("EnableBloom", c.stored);
    Store().SetInt("EnableRetroCamera", c.stored);
    EXPECT_EQ(Store().EnableBloom(), c.reads) << c.stored;
    EXPECT_EQ(Store().EnableRetroCamera(), c.reads) << c.stored;
  }
  Store().SetEnableBloom(true);
  Store().SetEnableRetroCamera(false);
  EXPECT_EQ(Store().GetInt("EnableBloom", -1), 1);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Store().GetInt("EnableRetroCamera", -1), 0);
}

TEST_F(UserProgressTest, AnAbsentKeyGivesEachCallerItsOwnDefault) {
  EXPECT_EQ(Store().GetInt("levels_without_coins", 0), 0);
  // Had the call above stored its default, this one would return 0 instead of 7.
  EXPECT_EQ(Store().GetInt("levels_without_coins", 7), 7);
  EXPECT_FALSE(Store().Data().IntValues.Contains("levels_without_coins"));
  EXPECT_EQ(Store().GetString("last_completed_level"), "");
  EXPECT_FALSE(Store().Data().StringValues.Contains("last_completed_level"));
}

TEST_F(UserProgressTest, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
  Store().SetCoins(1234);
  Store().SetKeysCount(2);
  Store().SetGiftOpenCount(1);
  Store().SetLevelStars("vatu06", 3);
  Store().SetString("current_skin", "coin_skin_3");
  // Key and value hold two-byte and three-byte UTF-8 sequences, spelled as escapes. A hex escape
  // takes in every hex digit that follows it, so the next plain character must not be one.
  Store().SetString("\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", "v\xC3\xA4rde\xE2\x9C\x93");
  ASSERT_TRUE(Store().SaveToDisk());
  Store().SetCoins(99);  // changed after the last save
  Restart();
  EXPECT_EQ(Store().Coins(), 1234);
  EXPECT_EQ(Store().KeysCount(), 2);
  EXPECT_EQ(Store().GiftOpenCount(), 1);
  EXPECT_EQ(Store().GetLevelStars("vatu06"), 3);
  EXPECT_EQ(Store().GetString("current_skin"), "coin_skin_3");
  EXPECT_EQ(Store().GetString("\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87"), "v\xC3\xA4rde\xE2\x9C\x93");
}

TEST_F(UserProgressTest, ClearThenRestartGivesTheFirstStartValues) {
  Store().SetCoins(50);
  Store().SetEnableBloom(false);
  Store().SetString("current_skin", "coin_skin_1");
  ASSERT_TRUE(Store().SaveToDisk());
  // Clear() saves by itself. Without that save, the restart would bring back 50 coins and the
  // bloom toggle switched off.
  Store().Clear();
  Restart();
  // Clearing writes an empty store; it does not delete the file.
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
  ExpectFirstStartValues(Store());
}

TEST_F(UserProgressTest, AnEmptyStoreSavesAndLoadsBackEmpty) {
  ASSERT_TRUE(Store().SaveToDisk());
  // Reads the file without going through the store, which starts empty when a file is unreadable
  // and would hide a bad save behind the right values.
  const auto loaded = ReadSaveFile(SaveFile());
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  EXPECT_EQ(loaded.value().IntValues.Count(), 0u);
  EXPECT_EQ(loaded.value().FloatValues.Count(), 0u);
  EXPECT_EQ(loaded.value().StringValues.Count(), 0u);
  Restart();
  EXPECT_EQ(Store().Data().FloatValues.Count(), 0u);
  ExpectFirstStartValues(Store());
}

TEST_F(UserProgressTest, SavedIsLoggedOnlyInDevelopment) {
  ASSERT_TRUE(Store().SaveToDisk());
  EXPECT_FALSE(Logged("Saved!"));
  UserProgress::SetDevelopment(true);
  ASSERT_TRUE(Store().SaveToDisk());
  // Comparing the whole log also proves that the first save added no line of another kind.
  EXPECT_EQ(log_, std::vector<std::string>{"Saved!"});
}

TEST_F(UserProgressTest, SavingReplacesTheFileAndLeavesNothingElse) {
  for (int coins = 1; coins <= 3; ++coins) {
    Store().SetCoins(coins);
    ASSERT_TRUE(Store().SaveToDisk());
  }
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"game.gd"});
  const auto bytes = ReadBytes(SaveFile());
  // Built from the byte range, so zero bytes in the file do not cut the text short before the
  // search.
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find(kGameLibraryName), std::string::npos);
  Restart();
  EXPECT_EQ(Store().Coins(), 3);
}

TEST_F(UserProgressTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  ASSERT_TRUE(testing::WriteBytes(SaveFile(), garbage));
  // These reads trigger the load that renames the bad file, so they must come before the folder is
  // listed.
  ExpectFirstStartValues(Store());
  const auto files = FilesInFolder();
  // One file means that the original was moved, not copied. The check is fatal because files[0] is
  // used below.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].starts_with("game.gd.") && files[0].ends_with(".unreadable")) << files[0];
  EXPECT_EQ(ReadBytes(dir_.path() / files[0]), garbage);
  EXPECT_TRUE(Logged(SaveFile().string() + " cannot be read (at byte 0: this is not a save file"));
  EXPECT_TRUE(Logged("it was kept as " + (dir_.path() / files[0]).string()));

  // The game goes on with a working store; the kept file stays as it was.
  Store().SetCoins(5);
  ASSERT_TRUE(Store().SaveToDisk());
  Restart();
  EXPECT_EQ(Store().Coins(), 5);
  EXPECT_EQ(ReadBytes(dir_.path() / files[0]), garbage);

  // A second unreadable file in the same second gets a name of its own.
  ASSERT_TRUE(testing::WriteBytes(SaveFile(), garbage));
  Restart();
  // This call does the load and the second rename. The saved "game.gd" was overwritten with
  // garbage and then moved, so two kept files remain; a reused name would leave one.
  EXPECT_EQ(Store().Coins(), 0);
  EXPECT_EQ(FilesInFolder().size(), 2u);
}

TEST_F(UserProgressTest, AFailedSaveKeepsThePreviousFile) {
  Store().SetCoins(1);
  ASSERT_TRUE(Store().SaveToDisk());
  const auto previous = ReadBytes(SaveFile());

  // Make the next save too large to write: the process may not write files beyond 4 KiB.
  Store().SetString("padding", std::string(20000, 'x'));
  Store().SetCoins(2);
  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
  // By default SIGXFSZ ends the process when a write passes the limit; ignored, the write fails
  // with an error that SaveToDisk() can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = original;
  // Lowers the soft limit alone: an unprivileged process could not raise a lowered hard limit
  // again.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked after the limit and the handler are restored, so a failing
  // check cannot leave later tests under the 4 KiB limit.
  const bool saved = Store().SaveToDisk();
  setrlimit(RLIMIT_FSIZE, &original);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  EXPECT_TRUE(Logged("progress not saved to " + SaveFile().string()));
  EXPECT_EQ(ReadBytes(SaveFile()), previous);
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"game.gd"});  // no temporary file left
  EXPECT_EQ(Store().Coins(), 2);  // the store in memory is unchanged
  ASSERT_TRUE(Store().SaveToDisk());  // and saves once writing works again
  Restart();
  EXPECT_EQ(Store().Coins(), 2);
}

TEST_F(UserProgressTest, WithoutADataFolderTheStoreLivesInMemory) {
  UserProgress::SetDataFolder({});
  Store().SetCoins(3);
  EXPECT_FALSE(Store().SaveToDisk());
  EXPECT_FALSE(Store().SaveToDisk());
  EXPECT_EQ(Store().Coins(), 3);
  // Two refused saves give one log line: the missing folder is reported once, not at every save.
  EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](const std::string& line) { return line.find("no data folder") != std::string::npos; }), 1);
}

TEST_F(UserProgressTest, TheSaveFileLiesInTheDataFolder) {
  // Just the path is asked for; no Store() call comes before the folder changes again, so nothing
  // is loaded from here.
  UserProgress::SetDataFolder("/home/player/.local/share/fluidmaze/");
  EXPECT_EQ(UserProgress::SaveFilePath(), "/home/player/.local/share/fluidmaze/game.gd");
  UserProgress::SetDataFolder(dir_.path() / "not-yet-there");
  Store().SetCoins(8);
  ASSERT_TRUE(Store().SaveToDisk());  // the folder is created on the first save
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "not-yet-there" / "game.gd"));
}

}  // namespace
}  // namespace fm
