/*
 * Picks the next level from a fixed play order, decides its role and records the outcome.
 * GetNextLevelToPlay() resumes after the stored last level, passes over configured skips and gives
 * the chosen position to GetLevelInfo(); the caller hands the resulting record back to
 * LevelCompleted(). That call writes the name, position, completed flag and three counters to
 * UserProgress, where the next selection reads them, so choosing and completing must alternate for
 * play to advance. The object itself holds only the quest and gift lists and the game-state
 * functions.
 */
#include "level/level_manager.h"

#include <array>
#include <cassert>
#include <memory>

#include "engine/core/random.h"
#include "level/level_names.h"
#include "meta/moruna_game_config.h"
#include "meta/user_progress.h"

namespace fm {

namespace {

// The play order; not the order of the numbers in the names.
constexpr std::array<std::string_view, 151> kLevels = {
    "vatu06",   "vatu11",   "vatu15",   "vatu02",   "vatu07",   "vatu03",   "vatu13",   "vatu04",
    "vatu12",   "vatu09",   "vatu16",   "vatu17",   "vatu01",   "vatu24",   "vatu26",   "vatu27",
    "vatu29",   "vatu34",   "vatu35",   "vatu36",   "vatu37",   "vatu38",   "vatu40",   "vatu39",
    "vatu42",   "vatu21",   "vatu22",   "vatu14",   "vatu53",   "vatu05",   "vatu58",   "vatu66",
    "vatu85",   "vatu82",   "vatu91",   "vatu74",   "vatu86",   "vatu92",   "vatu63",   "vatu59",
    "vatu60",   "vatu44",   "vatu95",   "vatu50",   "vatu57",   "vatu89",   "vatu61",   "vatu64",
    "vatu71",   "vatu72",   "vatu97",   "vatu75",   "vatu08",   "vatu65",   "vatu56",   "vatu96",
    "vatu90",   "vatu80",   "vatu84",   "vatu87",   "vatu83",   "vatu48",   "vatu62",   "vatu79",
    "vatu49",   "vatu94",   "vatu76",   "vatu73",   "vatu68",   "vatu31",   "vatu28",   "vatu81",
    "vatu69",   "vatu67",   "vatu55",   "vatu88",   "vatu54",   "vatu0132", "vatu0104", "vatu0131",
    "vatu0106", "vatu0114", "vatu0129", "vatu0145", "vatu20",   "vatu0148", "vatu0113", "vatu0149",
    "vatu19",   "vatu0124", "vatu0117", "vatu0111", "vatu0107", "vatu0118", "vatu0140", "vatu0143",
    "vatu0102", "vatu0144", "vatu0119", "vatu0108", "vatu0123", "vatu18",   "vatu0138", "vatu0126",
    "vatu0121", "vatu0116", "vatu47",   "vatu0109", "vatu0110", "vatu30",   "vatu0147", "vatu0120",
    "vatu99",   "vatu0146", "vatu0139", "vatu93",   "vatu0130", "vatu0135", "vatu0127", "vatu0134",
    "vatu46",   "vatu0115", "vatu0150", "vatu0136", "vatu0141", "vatu41",   "vatu0105", "vatu0122",
    "vatu0125", "vatu98",   "vatu45",   "vatu0128", "vatu0112", "vatu0100", "vatu0103", "vatu0142",
    "vatu0133", "vatu0101", "vatu23",   "vatu25",   "vatu32",   "vatu33",   "vatu10",   "vatu43",
    "vatu0137", "vatu77",   "vatu51",   "vatu70",   "vatu52",   "vatu78",   "vatu0151",
};

constexpr int kLevelCount = static_cast<int>(kLevels.size());

// These spellings are the save format: changing one makes the value in existing saves unreachable.
// The last level is stored twice, by name and by position, so that play can continue when the name
// is no longer found.
constexpr std::string_view kLastCompletedLevelKey = "last_completed_level";
constexpr std::string_view kLastCompletedLevelIndexKey = "last_completed_level_index";
constexpr std::string_view kLevelsWithoutCoinsKey = "levels_without_coins";
constexpr std::string_view kLevelsWithoutQuestKey = "levels_without_quest";
constexpr std::string_view kLevelsWithoutKeysKey = "levels_without_keys";

// The key of a level's completed flag: "<name>_completed". A catalogue level is keyed by its
// catalogue spelling, so that "VATU06" and "vatu06" share one flag.
std::string CompletedKey(std::string_view level) {
  // A name outside the catalogue keeps its own spelling, so there letter case does make different
  // keys.
  const int index = LevelManager::FindLevelIndex(level);
  std::string key(index >= 0 ? kLevels[static_cast<std::size_t>(index)] : level);
  key += "_completed";
  return key;
}

// Entries are compared whole, without trimming: " vatu02" does not match "vatu02".
bool ListHolds(const std::vector<std::string>& list, std::string_view name) {
  for (const std::string& entry : list) {
    if (NamesEqual(entry, name)) return true;
  }
  return false;
}

std::unique_ptr<LevelManager>& InstanceSlot() {
  static std::unique_ptr<LevelManager> instance;
  return instance;
}

}  // namespace

LevelManager& LevelManager::Instance() {
  std::unique_ptr<LevelManager>& instance = InstanceSlot();
  if (!instance) instance = std::make_unique<LevelManager>();
  return *instance;
}

// References obtained from Instance() dangle after this call; fetch the instance again.
void LevelManager::ResetInstance() { InstanceSlot().reset(); }

LevelManager::LevelManager()
    : questLevels_(SplitConfigList(MorunaGameConfig::Current().quest_levels)),
      giftLevels_(SplitConfigList(MorunaGameConfig::Current().gift_levels)) {}

std::span<const std::string_view> LevelManager::Levels() { return kLevels; }

int LevelManager::GetTotalLevelsCount() { return kLevelCount; }

int LevelManager::FindLevelIndex(std::string_view level) {
  for (int i = 0; i < kLevelCount; ++i) {
    if (NamesEqual(kLevels[static_cast<std::size_t>(i)], level)) return i;
  }
  return -1;
}

bool LevelManager::ShouldSkipLevel(std::string_view level, std::span<const std::string> skipLevels) {
  for (const std::string& entry : skipLevels) {
    if (NamesEqual(entry, level)) return true;
  }
  return false;
}

LevelManager::LevelInfo LevelManager::GetNextLevelToPlay() {
  const std::string last = LastCompletedLevel();
  // Returning here comes before the skip list and the random draw, so the first level is played
  // even when it is listed as skipped.
  if (last.empty()) {
    // A fresh game starts with the first level, never with a special role.
    return LevelInfo{.name = std::string(kLevels.front()), .numberInGame = 1};
  }

  const std::vector<std::string> skip = SplitConfigList(MorunaGameConfig::Current().skip_levels);
  // The name takes precedence over the stored position: "VATU11" stored with position 140 gives
  // start 1, and the search begins at "vatu15".
  int start = FindLevelIndex(last);
  if (start < 0) {
    // The stored name left the catalogue: go on after the stored position. A negative position
    // (none stored, or a damaged value) starts again at the first level.
    start = LastCompletedLevelIndex() % kLevelCount;
    // The remainder keeps the sign of the stored value: -7 % 151 is -7, which becomes -1 so that
    // the next position is 0. A stored 155 gives 4 and play goes on at position 5.
    if (start < 0) start = -1;
  }
  // At most one full cycle: when every level is to be skipped, the skip list is ignored and the
  // level after the last completed one is played.
  const int following = (start + 1) % kLevelCount;
  for (int step = 0; step < kLevelCount; ++step) {
    // The wrap lets the search run past the end of the catalogue. With "vatu06" completed and
    // "vatu11" and "vatu15" skipped, it tries positions 1 and 2, then returns position 3,
    // "vatu02", as number 4.
    const int i = (following + step) % kLevelCount;
    if (!ShouldSkipLevel(kLevels[static_cast<std::size_t>(i)], skip)) {
      return GetLevelInfo(kLevels[static_cast<std::size_t>(i)], i);
    }
  }
  return GetLevelInfo(kLevels[static_cast<std::size_t>(following)], following);
}

// Roles are ranked quest, gift, coins, key, and each test excludes the ones before it. A
// non-negative index is used as given, without comparing it with the name.
LevelManager::LevelInfo LevelManager::GetLevelInfo(std::string_view levelName, int levelIndex) {
  assert(levelIndex < kLevelCount && "a level index lies inside the catalogue");
  if (levelIndex < 0) levelIndex = FindLevelIndex(levelName);
  LevelInfo info{.name = std::string(levelName), .numberInGame = levelIndex + 1};

  const MorunaGameConfig& config = MorunaGameConfig::Current();
  // A completed level loses its quest or gift role, so a replay can become a coins, key or
  // ordinary level.
  const bool completed = WasCompleted(levelName);
  const bool quest = IsQuestLevel(levelName) && !completed;
  const bool gift = !quest && IsGiftLevel(levelName) && !completed;
  // With coin_level_after at 5, five completions bring the counter to 5 and the sixth level gets
  // coins; completing it resets the counter. If a quest or gift takes precedence, the counter
  // keeps growing and coins wait for the next level without those roles.
  const bool coins = !quest && !gift && LevelsWithoutCoins() >= config.coin_level_after;
  // Drawn on every call, whatever the other flags, so that the sequence of draws does not
  // depend on the level's role.
  const int draw = Random::Range(0, 100);
  // The comparison is strict, so that a draw of 0 gives no key level at probability 0.
  const bool key = !quest && !gift && !coins && draw < config.key_level_probability;

  info.QuestLevel = quest;
  info.GiftLevel = gift;
  info.CoinsLevel = coins;
  info.KeyLevel = key;
  return info;
}

// Builds the record without GetLevelInfo(), so listing levels for selection consumes no random
// draws.
LevelManager::LevelInfo LevelManager::CreateLevelInfoForEditorLevel(std::string_view name) const {
  const int index = FindLevelIndex(name);
  LevelInfo info{.name = std::string(name), .GiftLevel = true, .numberInGame = index + 1};

  // Calling an empty std::function throws, hence the test before the call.
  const bool unlockedBuild = gameState_.unlockedBuild && gameState_.unlockedBuild();
  // An index below 1 means the first level or a name outside the catalogue; both count as open,
  // and the test also keeps index - 1 from going negative.
  const bool previousOpen = index < 1 || WasCompleted(kLevels[static_cast<std::size_t>(index - 1)]);
  info.lockedLevel = !previousOpen && !unlockedBuild;
  const std::string current = gameState_.currentLevelName ? gameState_.currentLevelName() : std::string();
  info.currentLevel = NamesEqual(name, current);
  return info;
}

// The counters follow the flags in the record passed in, so pass the one made before play: once
// the completed flag is set, GetLevelInfo() no longer reports a quest or gift. Saving comes last
// so that one write covers all the values.
void LevelManager::LevelCompleted(const LevelInfo& level) {
  UserProgress& progress = UserProgress::Instance();
  SetLastCompletedLevel(level.name);
  SetLastCompletedLevelIndex(FindLevelIndex(level.name));
  progress.SetInt(CompletedKey(level.name), 1);
  SetLevelsWithoutCoins(level.CoinsLevel ? 0 : LevelsWithoutCoins() + 1);
  SetLevelsWithoutQuest(level.QuestLevel ? 0 : LevelsWithoutQuest() + 1);
  SetLevelsWithoutKeys(level.KeyLevel ? 0 : LevelsWithoutKeys() + 1);
  progress.SaveToDisk();
}

// A skipped coins level therefore also resets the coins counter, and a skipped quest level gives
// up its quest role.
void LevelManager::LevelSkipped(const LevelInfo& level) { LevelCompleted(level); }

bool LevelManager::WasCompleted(std::string_view level) const {
  return UserProgress::Instance().GetInt(CompletedKey(level), 0) > 0;
}

bool LevelManager::IsQuestLevel(std::string_view name) const { return ListHolds(questLevels_, name); }

bool LevelManager::IsGiftLevel(std::string_view name) const { return ListHolds(giftLevels_, name); }

int LevelManager::LevelsWithoutCoins() const { return UserProgress::Instance().GetInt(kLevelsWithoutCoinsKey, 0); }

void LevelManager::SetLevelsWithoutCoins(int value) { UserProgress::Instance().SetInt(kLevelsWithoutCoinsKey, value); }

int LevelManager::LevelsWithoutQuest() const { return UserProgress::Instance().GetInt(kLevelsWithoutQuestKey, 0); }

void LevelManager::SetLevelsWithoutQuest(int value) { UserProgress::Instance().SetInt(kLevelsWithoutQuestKey, value); }

int LevelManager::LevelsWithoutKeys() const { return UserProgress::Instance().GetInt(kLevelsWithoutKeysKey, 0); }

void LevelManager::SetLevelsWithoutKeys(int value) { UserProgress::Instance().SetInt(kLevelsWithoutKeysKey, value); }

std::string LevelManager::LastCompletedLevel() const { return UserProgress::Instance().GetString(kLastCompletedLevelKey); }

void LevelManager::SetLastCompletedLevel(std::string_view name) {
  UserProgress::Instance().SetString(kLastCompletedLevelKey, name);
}

// The default is -1 because 0 is a real position: it would make play continue at the second level.
int LevelManager::LastCompletedLevelIndex() const {
  return UserProgress::Instance().GetInt(kLastCompletedLevelIndexKey, -1);
}

void LevelManager::SetLastCompletedLevelIndex(int index) {
  UserProgress::Instance().SetInt(kLastCompletedLevelIndexKey, index);
}

}  // namespace fm
