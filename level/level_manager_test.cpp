// LevelManager: the catalogue, the next-level rules (fresh game, wrap-around, skip list, stale
// stored values), the roles (quest, gift, coins, key), the records a completion leaves in the
// progress store, and the level-selection records. Each test has its own data folder and its
// own remote configuration.
#include "level/level_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/random.h"
#include "kit/kit.h"
#include "kit/test_temp_dir.h"
#include "meta/user_progress.h"

namespace fm {
namespace {

using LevelInfo = LevelManager::LevelInfo;

class LevelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserProgress::SetDataFolder(dir_.Path() / "save");
    Random::InitState(7);
  }
  void TearDown() override {
    kit::Kit::Shutdown();
    UserProgress::SetDataFolder({});
  }

  // Starts the kit with `remote` as its remote values and makes a catalogue reading them. Key
  // levels are off unless `remote` asks for them, so that roles do not depend on the draws.
  LevelManager& Configure(nlohmann::json remote = nlohmann::json::object()) {
    if (!remote.contains("key_level_probability")) remote["key_level_probability"] = 0;
    dir_.Write("assets/config/remote.json", remote.dump());
    dir_.Write("assets/strings/en.json", "{}");
    kit::MorunaConfig config;
    config.appKey = "test";
    kit::KitSettings settings;
    settings.init_seconds = 0.0f;
    kit::Kit::Start(config, settings, {dir_.Path() / "assets", dir_.Path() / "data"}).Log().SetSink({});
    manager_.emplace();
    return *manager_;
  }

  // Plays `count` levels in sequence: each is chosen, then completed.
  std::vector<LevelInfo> Play(LevelManager& manager, int count) {
    std::vector<LevelInfo> played;
    for (int i = 0; i < count; ++i) {
      played.push_back(manager.GetNextLevelToPlay());
      manager.LevelCompleted(played.back());
    }
    return played;
  }

  // Stands for a restart of the game: the store is read back from the save file.
  void Restart() { UserProgress::SetDataFolder(dir_.Path() / "save"); }

  kit::TestTempDir dir_;
  std::optional<LevelManager> manager_;
};

// Flags of a record as one string, for readable comparisons: "coins key quest gift".
std::string Roles(const LevelInfo& info) {
  std::string roles;
  if (info.CoinsLevel) roles += "coins ";
  if (info.KeyLevel) roles += "key ";
  if (info.QuestLevel) roles += "quest ";
  if (info.GiftLevel) roles += "gift ";
  return roles.empty() ? "ordinary" : roles.substr(0, roles.size() - 1);
}

TEST_F(LevelManagerTest, CatalogueHoldsTheLevelsInPlayOrder) {
  const auto levels = LevelManager::Levels();
  ASSERT_EQ(levels.size(), 151u);
  EXPECT_EQ(LevelManager::GetTotalLevelsCount(), 151);
  EXPECT_EQ(levels[0], "vatu06");
  EXPECT_EQ(levels[9], "vatu09");
  EXPECT_EQ(levels[77], "vatu0132");
  EXPECT_EQ(levels[149], "vatu78");
  EXPECT_EQ(levels[150], "vatu0151");
  std::set<std::string_view> distinct(levels.begin(), levels.end());
  EXPECT_EQ(distinct.size(), 151u);

  // Names ignore case; two and four digits are different levels.
  EXPECT_EQ(LevelManager::FindLevelIndex("VATU10"), 142);
  EXPECT_EQ(LevelManager::FindLevelIndex("vatu0110"), 108);
  EXPECT_EQ(LevelManager::FindLevelIndex("vatu6"), -1);
  EXPECT_EQ(LevelManager::FindLevelIndex(""), -1);
}

TEST_F(LevelManagerTest, FreshGameStartsWithAnOrdinaryFirstLevel) {
  LevelManager& manager = Configure({{"quest_levels", "vatu06"},
                                     {"gift_levels", "vatu06"},
                                     {"coin_level_after", 0},
                                     {"key_level_probability", 100}});
  const Random::State before = Random::state();
  EXPECT_EQ(manager.GetNextLevelToPlay(), (LevelInfo{.name = "vatu06", .numberInGame = 1}));
  EXPECT_EQ(Random::state(), before) << "the first level of a fresh game draws nothing";
}

TEST_F(LevelManagerTest, SequenceWrapsAroundAfterTheLastLevel) {
  LevelManager& manager = Configure({{"quest_levels", "vatu06"}, {"gift_levels", "vatu0151"}});
  manager.LevelCompleted(manager.GetLevelInfo("vatu06"));  // the quest is done
  manager.LevelCompleted(manager.GetLevelInfo("vatu78"));

  const LevelInfo last = manager.GetNextLevelToPlay();
  EXPECT_EQ(last.name, "vatu0151");
  EXPECT_EQ(last.numberInGame, 151);
  EXPECT_EQ(Roles(last), "gift");
  manager.LevelCompleted(last);

  const LevelInfo again = manager.GetNextLevelToPlay();
  EXPECT_EQ(again.name, "vatu06");
  EXPECT_EQ(again.numberInGame, 1);
  EXPECT_EQ(Roles(again), "ordinary") << "a completed quest level is played as an ordinary one";
}

TEST_F(LevelManagerTest, CoinsLevelComesAfterCoinLevelAfterOtherLevels) {
  LevelManager& manager = Configure({{"coin_level_after", 5}});
  const std::vector<LevelInfo> played = Play(manager, 18);
  std::vector<int> coinsLevels;
  for (std::size_t i = 0; i < played.size(); ++i) {
    if (played[i].CoinsLevel) coinsLevels.push_back(static_cast<int>(i) + 1);
    EXPECT_EQ(played[i].numberInGame, static_cast<int>(i) + 1);
  }
  EXPECT_THAT(coinsLevels, ::testing::ElementsAre(6, 12, 18));
  EXPECT_EQ(manager.LevelsWithoutCoins(), 0);
  EXPECT_EQ(manager.LevelsWithoutQuest(), 18);
  EXPECT_EQ(manager.LevelsWithoutKeys(), 18);
}

TEST_F(LevelManagerTest, RolesFollowTheListsAndTheCompletedFlags) {
  LevelManager& manager = Configure({{"quest_levels", "vatu11,VATU15, vatu02"},
                                     {"gift_levels", "vatu11,vatu07"},
                                     {"coin_level_after", 3}});
  manager.LevelCompleted(manager.GetLevelInfo("vatu15"));
  manager.SetLevelsWithoutCoins(0);

  struct Case {
    const char* name;
    const char* roles;
  };
  const Case cases[] = {
      {"vatu11", "quest"},     // a quest wins over a gift
      {"vatu15", "ordinary"},  // a quest already completed
      {"vatu02", "ordinary"},  // " vatu02" (space after the comma) names no level
      {"VATU07", "gift"},
      {"vatu06", "ordinary"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Roles(manager.GetLevelInfo(c.name)), c.roles) << c.name;
  }

  manager.SetLevelsWithoutCoins(3);
  EXPECT_EQ(Roles(manager.GetLevelInfo("vatu11")), "quest") << "quest before coins";
  EXPECT_EQ(Roles(manager.GetLevelInfo("vatu07")), "gift") << "gift before coins";
  EXPECT_EQ(Roles(manager.GetLevelInfo("vatu06")), "coins");
}

TEST_F(LevelManagerTest, KeyLevelsComeFromOneDrawOnEveryCall) {
  LevelManager& manager = Configure({{"quest_levels", "vatu11"}, {"key_level_probability", 100}});
  EXPECT_EQ(Roles(manager.GetLevelInfo("vatu06")), "key");

  // A quest level still draws, so the draws that follow do not depend on the level's role.
  Random::InitState(99);
  Random::Range(0, 100);
  const Random::State afterOneDraw = Random::state();
  Random::InitState(99);
  EXPECT_EQ(Roles(manager.GetLevelInfo("vatu11")), "quest");
  EXPECT_EQ(Random::state(), afterOneDraw);

  Configure({{"key_level_probability", 0}});
  EXPECT_EQ(Roles(manager_->GetLevelInfo("vatu06")), "ordinary");
}

TEST_F(LevelManagerTest, SkipListIsPassedOverButLevelsStaySelectable) {
  LevelManager& manager = Configure({{"skip_levels", "vatu11,VATU15"}});
  manager.LevelCompleted(manager.GetLevelInfo("vatu06"));
  const LevelInfo next = manager.GetNextLevelToPlay();
  EXPECT_EQ(next.name, "vatu02");
  EXPECT_EQ(next.numberInGame, 4);

  const LevelInfo chosen = manager.GetLevelInfo("vatu11");
  EXPECT_EQ(chosen.name, "vatu11");
  EXPECT_EQ(chosen.numberInGame, 2);

  // The skip list is read at every use.
  dir_.Write("data/remote.json", R"({"skip_levels": ""})");
  kit::Kit::Instance()->ReloadRemoteSettings();
  EXPECT_EQ(manager.GetNextLevelToPlay().name, "vatu11");
}

TEST_F(LevelManagerTest, EveryLevelSkippedPlaysTheLevelAfterTheLastCompletedOne) {
  std::string all;
  for (std::string_view name : LevelManager::Levels()) all += std::string(name) + ",";
  LevelManager& manager = Configure({{"skip_levels", all}});
  EXPECT_EQ(manager.GetNextLevelToPlay().name, "vatu06") << "a fresh game";

  manager.LevelCompleted(manager.GetLevelInfo("vatu12"));
  const LevelInfo next = manager.GetNextLevelToPlay();
  EXPECT_EQ(next.name, "vatu09");
  EXPECT_EQ(next.numberInGame, 10);

  manager.LevelCompleted(manager.GetLevelInfo("vatu0151"));
  EXPECT_EQ(manager.GetNextLevelToPlay().name, "vatu06");
}

TEST_F(LevelManagerTest, StaleStoredValuesContinueAfterTheStoredPosition) {
  LevelManager& manager = Configure();
  struct Case {
    const char* storedName;
    std::optional<int> storedIndex;  // nothing: the key is absent
    const char* next;
  };
  const Case cases[] = {
      {"vatu_removed", 9, "vatu16"},       // after position 9
      {"vatu_removed", 151 + 4, "vatu03"},  // the position wraps
      {"vatu_removed", 150, "vatu06"},
      {"vatu_removed", -1, "vatu06"},       // nothing known: the first level again
      {"vatu_removed", std::nullopt, "vatu06"},
      {"vatu_removed", -7, "vatu06"},       // a damaged position, too
      {"VATU11", 140, "vatu15"},            // a known name wins over the position
  };
  for (const Case& c : cases) {
    UserProgress::Instance().Clear();
    manager.SetLastCompletedLevel(c.storedName);
    if (c.storedIndex) manager.SetLastCompletedLevelIndex(*c.storedIndex);
    EXPECT_EQ(manager.GetNextLevelToPlay().name, c.next) << c.storedName << " " << c.storedIndex.value_or(-99);
  }
}

TEST_F(LevelManagerTest, CompletionIsRecordedAndSavedAtOnce) {
  LevelManager& manager = Configure();
  manager.SetLevelsWithoutCoins(4);
  manager.SetLevelsWithoutQuest(2);
  manager.LevelCompleted(LevelInfo{.name = "vatu15", .CoinsLevel = true, .numberInGame = 3});

  Restart();
  const UserProgress& progress = UserProgress::Instance();
  EXPECT_EQ(progress.GetString("last_completed_level"), "vatu15");
  EXPECT_EQ(progress.GetInt("last_completed_level_index", -99), 2);
  EXPECT_EQ(progress.GetInt("vatu15_completed", 0), 1);
  EXPECT_EQ(progress.GetInt("levels_without_coins", -99), 0);
  EXPECT_EQ(progress.GetInt("levels_without_quest", -99), 3);
  EXPECT_EQ(progress.GetInt("levels_without_keys", -99), 1);

  // A name outside the catalogue is stored with position -1; letter case does not split flags.
  manager.LevelCompleted(LevelInfo{.name = "editor_level", .KeyLevel = true});
  EXPECT_EQ(manager.LastCompletedLevel(), "editor_level");
  EXPECT_EQ(manager.LastCompletedLevelIndex(), -1);
  EXPECT_EQ(manager.LevelsWithoutKeys(), 0);
  manager.LevelCompleted(LevelInfo{.name = "VATU06"});
  EXPECT_EQ(UserProgress::Instance().GetInt("vatu06_completed", 0), 1);
  EXPECT_TRUE(manager.WasCompleted("Vatu06"));
}

TEST_F(LevelManagerTest, SkippingCountsAsCompletingAndOpensTheNextLevel) {
  LevelManager& manager = Configure();
  EXPECT_TRUE(manager.CreateLevelInfoForEditorLevel("vatu11").lockedLevel);
  manager.LevelSkipped(manager.GetNextLevelToPlay());
  EXPECT_TRUE(manager.WasCompleted("vatu06"));
  EXPECT_FALSE(manager.CreateLevelInfoForEditorLevel("vatu11").lockedLevel);
  EXPECT_EQ(manager.LevelsWithoutCoins(), 1);
  Restart();
  EXPECT_EQ(manager.GetNextLevelToPlay().name, "vatu11");
}

TEST_F(LevelManagerTest, SelectionRecordsShowLockedAndCurrentLevels) {
  LevelManager& manager = Configure();
  manager.LevelCompleted(manager.GetLevelInfo("vatu06"));
  bool unlocked = false;
  manager.SetGameState({.unlockedBuild = [&] { return unlocked; },
                        .currentLevelName = [] { return std::string("VATU11"); }});

  struct Case {
    const char* name;
    bool unlockedBuild;
    int number;
    bool locked;
    bool current;
  };
  const Case cases[] = {
      {"vatu06", false, 1, false, false},  // the first level is always open
      {"vatu11", false, 2, false, true},   // open: vatu06 was completed; current, any case
      {"vatu15", false, 3, true, false},
      {"vatu15", true, 3, false, false},  // an unlocked build opens every level
      {"editor_level", false, 0, false, false},
  };
  for (const Case& c : cases) {
    unlocked = c.unlockedBuild;
    const LevelInfo info = manager.CreateLevelInfoForEditorLevel(c.name);
    EXPECT_EQ(info, (LevelInfo{.name = c.name, .GiftLevel = true, .numberInGame = c.number,
                               .lockedLevel = c.locked, .currentLevel = c.current}))
        << c.name;
  }

  manager.SetGameState({});
  EXPECT_FALSE(manager.CreateLevelInfoForEditorLevel("vatu11").currentLevel) << "no game state: no current level";
}

TEST_F(LevelManagerTest, QuestAndGiftListsAreReadOnlyAtConstruction) {
  Configure({{"quest_levels", "vatu11"}});
  LevelManager::ResetInstance();
  EXPECT_TRUE(LevelManager::Instance().IsQuestLevel("vatu11"));
  dir_.Write("data/remote.json", R"({"quest_levels": "vatu15"})");
  kit::Kit::Instance()->ReloadRemoteSettings();
  EXPECT_TRUE(LevelManager::Instance().IsQuestLevel("vatu11"));
  EXPECT_FALSE(LevelManager::Instance().IsQuestLevel("vatu15"));
  LevelManager::ResetInstance();
  EXPECT_TRUE(LevelManager::Instance().IsQuestLevel("vatu15"));
  LevelManager::ResetInstance();
}

}  // namespace
}  // namespace fm
