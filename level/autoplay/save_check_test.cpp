// The save check of a bot run: a run recorded through the game's own catalogue and store agrees
// with its save file; each kind of disagreement (a lost completion, a last level or counter the
// file does not hold, coins or keys that differ, a damaged or missing file) is named.
#include "level/autoplay/save_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/test_temp_dir.h"
#include "level/game_test_support.h"
#include "meta/user_progress.h"

namespace fm::autoplay {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using LevelInfo = LevelManager::LevelInfo;

class SaveCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("assets/config/remote.json", "{}");
    dir_.Write("assets/strings/en.json", "{}");
    kit::MorunaConfig config;
    config.appKey = "test";
    kit::Kit::Start(config, testing::TestKitSettings(), {dir_.Path() / "assets", dir_.Path() / "data"}).Log().SetSink({});
    UserProgress::SetDataFolder(save());
    LevelManager::ResetInstance();
  }
  void TearDown() override {
    LevelManager::ResetInstance();
    UserProgress::SetDataFolder({});
    kit::Kit::Shutdown();
  }

  std::filesystem::path save() const { return dir_.Path() / "save"; }

  // A run that started with 5 coins and completed vatu06, then vatu11 as a coins level and
  // vatu15, holding 9 coins and a key at the end, saved as the game saves it.
  RunRecord PlayedRun() {
    UserProgress& progress = UserProgress::Instance();
    progress.SetCoins(5);
    RunRecord record{.completed = {},
                     .levelsWithoutCoinsAtStart = LevelManager::Instance().LevelsWithoutCoins(),
                     .coinsAtStart = progress.Coins()};
    for (LevelInfo level : {LevelInfo{.name = "vatu06", .numberInGame = 1},
                            LevelInfo{.name = "vatu11", .CoinsLevel = true, .numberInGame = 2},
                            LevelInfo{.name = "vatu15", .numberInGame = 3}}) {
      LevelManager::Instance().LevelCompleted(level);
      record.completed.push_back(level);
    }
    progress.SetCoins(9);
    progress.SetKeysCount(1);
    progress.SaveToDisk();
    record.coins = progress.Coins();
    record.keys = progress.KeysCount();
    return record;
  }

  kit::TestTempDir dir_;
};

TEST_F(SaveCheckTest, ARunAgreesWithTheSaveItLeft) {
  const RunRecord record = PlayedRun();
  EXPECT_THAT(CheckSaveFile(save(), record), IsEmpty());
  // The check reads the file as a restart does: the store now holds what the file holds.
  EXPECT_EQ(UserProgress::Instance().Coins(), 9);
}

struct Disagreement {
  const char* what;
  std::function<void(RunRecord&)> change;  // what the run saw differently from its save
  std::vector<std::string> problems;       // a part of each problem reported, in order
};

class SaveDisagreementTest : public SaveCheckTest, public ::testing::WithParamInterface<Disagreement> {};

TEST_P(SaveDisagreementTest, EachFactTheSaveContradictsIsNamed) {
  RunRecord record = PlayedRun();
  GetParam().change(record);
  const std::vector<std::string> problems = CheckSaveFile(save(), record);
  ASSERT_EQ(problems.size(), GetParam().problems.size()) << ::testing::PrintToString(problems);
  for (std::size_t i = 0; i < problems.size(); ++i) EXPECT_THAT(problems[i], HasSubstr(GetParam().problems[i]));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveDisagreementTest,
    ::testing::Values(
        Disagreement{"a level completed after the last save",
                     [](RunRecord& r) { r.completed.push_back({.name = "vatu02", .numberInGame = 4}); },
                     {"'vatu02' is not marked completed",
                      "last completed level: saved 'vatu15', the run completed 'vatu02'",
                      "position of the last completed level: saved 2, the run saw 3",
                      "levels since the last coins level: saved 1, the run saw 2"}},
        Disagreement{"a coins level the save counted as another",
                     [](RunRecord& r) { r.completed.back().CoinsLevel = true; },
                     {"levels since the last coins level: saved 1, the run saw 0"}},
        Disagreement{"coins credited but not saved", [](RunRecord& r) { r.coins = 12; },
                     {"coins: saved 9, the run saw 12"}},
        Disagreement{"a balance that fell", [](RunRecord& r) { r.coinsAtStart = 10; },
                     {"the coin balance fell from 10 to 9"}},
        Disagreement{"a key not saved", [](RunRecord& r) { r.keys = 2; }, {"keys: saved 1, the run saw 2"}}));

TEST_F(SaveCheckTest, ALostCompletionIsNamed) {
  const RunRecord record = PlayedRun();
  UserProgress::Instance().SetInt("vatu11_completed", 0);
  UserProgress::Instance().SaveToDisk();
  EXPECT_THAT(CheckSaveFile(save(), record), ElementsAre("'vatu11' is not marked completed"));
}

TEST_F(SaveCheckTest, ADamagedSaveIsReportedAndLeftInPlace) {
  const RunRecord record = PlayedRun();
  const std::filesystem::path file = UserProgress::SaveFilePath();
  dir_.Write("save/game.gd", "not a save file");
  const std::vector<std::string> problems = CheckSaveFile(save(), record);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], HasSubstr("the save file cannot be read"));
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(SaveCheckTest, AMissingSaveIsReportedUnlessThereWasNothingToSave) {
  const RunRecord record = PlayedRun();
  EXPECT_THAT(CheckSaveFile(dir_.Path() / "elsewhere", record), ElementsAre(HasSubstr("there is no save file")));
  EXPECT_THAT(CheckSaveFile(dir_.Path() / "elsewhere", RunRecord{}), IsEmpty());
}

}  // namespace
}  // namespace fm::autoplay
