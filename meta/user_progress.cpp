/*
 * Keeps the player's progress in one store in memory, backed by a save file in the data folder.
 * The first Instance() call loads the file, the named getters and setters read and write entries
 * by key, and nothing reaches the disk until SaveToDisk or Clear is called. The folder, the flags
 * and the instance share one state object. SetDataFolder belongs before the first use, because
 * without a folder the store starts empty.
 */
#include "meta/user_progress.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <system_error>

#include "meta/atomic_file.h"
#include "meta/meta_log.h"
#include "meta/save_file.h"

namespace fm {
namespace {

constexpr std::string_view kSaveFileName = "game.gd";
constexpr std::int32_t kMaxKeys = 3;

struct StoreState {
  // Null until first use, and again after SetDataFolder.
  std::unique_ptr<UserProgress> instance;
  std::filesystem::path folder;
  bool development = false;
  bool warnedNoFolder = false;
};

// A function-local static is built on the first call, so the store can be used while other static
// objects are still being initialised.
StoreState& State() {
  static StoreState state;
  return state;
}

std::string LocalTimeStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// A free name "game.gd.<time>.unreadable" (with "-2", "-3", ... if taken) beside the file.
std::filesystem::path UnreadableName(const std::filesystem::path& path) {
  const std::string base = path.string() + "." + LocalTimeStamp();
  // The suffix is added last so that a counter can go before it: game.gd.<time>.unreadable, then
  // game.gd.<time>-2.unreadable.
  std::filesystem::path candidate = base + ".unreadable";
  std::error_code ignored;
  // When the lookup itself fails, exists returns false and the loop ends with the current
  // candidate.
  for (int n = 2; std::filesystem::exists(candidate, ignored); ++n) {
    candidate = base + "-" + std::to_string(n) + ".unreadable";
  }
  return candidate;
}

// Keeps an unreadable save file for inspection instead of letting the next save replace it.
void SetAside(const std::filesystem::path& path, const ReadError& error) {
  const std::filesystem::path aside = UnreadableName(path);
  std::error_code renameError;
  std::filesystem::rename(path, aside, renameError);
  std::string message = "UserProgress: the save file " + path.string() + " cannot be read (" + error.Describe() + "); ";
  if (renameError) {
    message += "it could not be moved aside (" + renameError.message() + ")";
  } else {
    message += "it was kept as " + aside.string();
  }
  MetaLog(message + ". Progress starts empty.");
}

// A missing folder setting or a missing file is the normal first start and gives empty progress
// silently. An unreadable file also gives empty progress, but is moved aside and logged first.
UserProgressData LoadStore() {
  const std::filesystem::path path = UserProgress::SaveFilePath();
  std::error_code ignored;
  if (path.empty() || !std::filesystem::exists(path, ignored)) return {};
  auto loaded = ReadSaveFile(path);
  if (loaded) return std::move(loaded.value());
  SetAside(path, loaded.error());
  return {};
}

}  // namespace

UserProgress& UserProgress::Instance() {
  StoreState& state = State();
  if (!state.instance) {
    auto store = std::make_unique<UserProgress>(CreationKey{});
    // The data is loaded before the store is published, so an exception while loading leaves no
    // half-built instance behind.
    store->data_ = LoadStore();
    state.instance = std::move(store);
  }
  return *state.instance;
}

void UserProgress::SetDataFolder(std::filesystem::path folder) {
  std::string text = folder.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // The loop above strips trailing slashes but stops at one character, so the root folder "/"
  // survives.
  State().folder = text;
  // Discards changes not yet saved and leaves references from earlier Instance() calls dangling.
  // Callers have to fetch the store again.
  State().instance.reset();
}

std::filesystem::path UserProgress::SaveFilePath() {
  const std::filesystem::path& folder = State().folder;
  return folder.empty() ? std::filesystem::path() : folder / kSaveFileName;
}

void UserProgress::SetDevelopment(bool development) { State().development = development; }

std::int32_t UserProgress::GetInt(std::string_view key, std::int32_t defValue) const {
  const std::int32_t* value = data_.IntValues.Find(key);
  // The default applies only to a missing key. A stored 0 is returned as 0.
  return value ? *value : defValue;
}

void UserProgress::SetInt(std::string_view key, std::int32_t value) { data_.IntValues.Set(key, value); }

std::string UserProgress::GetString(std::string_view key) const {
  const std::string* value = data_.StringValues.Find(key);
  return value ? *value : std::string();
}

void UserProgress::SetString(std::string_view key, std::string_view value) {
  data_.StringValues.Set(key, std::string(value));
}

std::int32_t UserProgress::Coins() const { return GetInt("Coins", 0); }
void UserProgress::SetCoins(std::int32_t value) { SetInt("Coins", value); }

std::int32_t UserProgress::KeysCount() const { return GetInt("KeysCount", 0); }
// Clamped on writing only, so 5 is stored as 3 and -1 as 0. A count read from a file is returned
// as it stands, and TopKeys clamps it again.
void UserProgress::SetKeysCount(std::int32_t value) { SetInt("KeysCount", std::clamp(value, 0, kMaxKeys)); }

std::int32_t UserProgress::GiftOpenCount() const { return GetInt("GiftOpenCount", 0); }
void UserProgress::SetGiftOpenCount(std::int32_t value) { SetInt("GiftOpenCount", value); }

// The default of 1 turns the effect on for a player who has never touched the setting.
bool UserProgress::EnableBloom() const { return GetInt("EnableBloom", 1) > 0; }
void UserProgress::SetEnableBloom(bool enabled) { SetInt("EnableBloom", enabled ? 1 : 0); }

bool UserProgress::EnableRetroCamera() const { return GetInt("EnableRetroCamera", 1) > 0; }
void UserProgress::SetEnableRetroCamera(bool enabled) { SetInt("EnableRetroCamera", enabled ? 1 : 0); }

// The level name is the bare key, in the same map as "Coins" and "KeysCount", so a level must not
// carry one of those names.
void UserProgress::SetLevelStars(std::string_view levelName, std::int32_t stars) { SetInt(levelName, stars); }
std::int32_t UserProgress::GetLevelStars(std::string_view levelName) const { return GetInt(levelName, 0); }

bool UserProgress::SaveToDisk() {
  StoreState& state = State();
  if (state.development) MetaLog("Saved!");
  const std::filesystem::path path = SaveFilePath();
  if (path.empty()) {
    // Logged once per process; later saves without a folder just return false.
    if (!state.warnedNoFolder) MetaLog("UserProgress: no data folder is set; progress is kept in memory only");
    state.warnedNoFolder = true;
    return false;
  }
  // Checked before anything is serialised or written, so a refused save leaves the existing file
  // as it was.
  if (const auto problem = FindUnsavableText(data_)) {
    MetaLog("UserProgress: progress not saved: " + *problem);
    return false;
  }
  const std::vector<std::uint8_t> bytes = SerializeSaveFile(data_);
  if (const auto error = WriteFileAtomically(path, bytes)) {
    MetaLog("UserProgress: progress not saved to " + path.string() + ": " + *error);
    return false;
  }
  return true;
}

// The settings live in the same maps, so bloom and the retro camera return to their default of on.
// The emptied store is written at once.
void UserProgress::Clear() {
  data_.IntValues.Clear();
  data_.FloatValues.Clear();
  data_.StringValues.Clear();
  SaveToDisk();
}

}  // namespace fm
