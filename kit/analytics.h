// Analytics events, appended one JSON object per line to analytics.jsonl in the data folder:
// {"seq":3,"time":"2024-05-01T12:00:00.250Z","event":"level_completed","level":12,"score":0}.
// The file is opened at the first event, stays open and is flushed after each event. A folder that cannot be
// written is reported once and the events are dropped; the game never stops for them.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "kit/kit_log.h"

namespace kit {

/// Event names written to the log.
namespace analytics_event {
/// A level started (field "level").
inline constexpr std::string_view kLevelStarted = "level_started";
/// A level was completed (fields "level", "score").
inline constexpr std::string_view kLevelCompleted = "level_completed";
/// A level was given up by skipping it (fields "level", "score").
inline constexpr std::string_view kLevelFailed = "level_failed";
/// The first level after the start of the application is ready.
inline constexpr std::string_view kApplicationLoaded = "application_loaded";
/// The player clicked the cross-promotion panel.
inline constexpr std::string_view kCrossPromoClicked = "cross_promo_clicked";
}  // namespace analytics_event

/// The analytics event log.
class Analytics {
 public:
  /// Name of the log file inside the data folder.
  static constexpr std::string_view kFileName = "analytics.jsonl";
  /// Gives the time stamped on each event.
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  /// A log that reports its problems to `log`; it writes nothing until a folder is set.
  explicit Analytics(KitLog& log);

  /// Appends from now on to the log file in `folder` (created at the first event); an empty
  /// path stops writing.
  void SetFolder(const std::filesystem::path& folder);
  /// Path of the log file; empty while no folder is set.
  const std::filesystem::path& FilePath() const { return path_; }
  /// Stops (false) or resumes (true) recording; while stopped, events are dropped.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  /// True while events are recorded.
  bool IsEnabled() const { return enabled_; }
  /// Replaces the clock (the system clock by default); tests fix it.
  void SetClock(Clock clock);
  /// Adds "segment" to every event from now on; -1 leaves it out.
  void SetSegment(std::int32_t segment) { segment_ = segment; }

  /// A level started; `level` is the number shown to the player.
  void LevelStarted(std::int32_t level);
  /// A level was completed with `score`.
  void LevelCompleted(std::int32_t level, std::int32_t score);
  /// A level was given up (skipped) with `score`.
  void LevelFailed(std::int32_t level, std::int32_t score);
  /// The first level after the start of the application is ready.
  void ApplicationLoaded();
  /// Records `event` with the fields of the JSON object `fields` (may be empty).
  void Track(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());

  /// Closes and deletes the log file; a later event, when enabled, starts a fresh one.
  void Erase();

 private:
  void Open();

  KitLog& log_;
  Clock clock_;
  std::filesystem::path path_;
  std::ofstream out_;
  bool enabled_ = true;
  bool reportedFailure_ = false;
  std::int32_t segment_ = -1;
  std::int64_t sequence_ = 0;
};

}  // namespace kit
