// The report of an autoplay run: one record per level played, written as JSON
// ({"levels": [{"name", "completed", "frames", "seconds", "progress", "lost", "coins", "keys",
// "crystals"}]}) for tools and as a Markdown table for people.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kit/result.h"

namespace fm::autoplay {

/// How one level went.
struct LevelResult {
  std::string name;        ///< Level scene name.
  bool completed = false;  ///< Whether the level completed.
  int frames = 0;          ///< Frames played (to completion, or all of them).
  float seconds = 0.0f;    ///< Game seconds played.
  int progress = 0;        ///< Final progress in percent.
  int lost = 0;            ///< Particles that ended outside the maze or inside solid ground.
  int coins = 0;           ///< Coins and hidden coins collected.
  int keys = 0;            ///< Keys collected.
  int crystals = 0;        ///< Quest crystals collected.

  /// Completed with nothing lost.
  bool passed() const { return completed && lost == 0; }
};

/// The results of a run, in play order.
struct Report {
  std::vector<LevelResult> levels;
};

/// One level's result as the line a run prints while it plays: name, ok or FAIL, game seconds,
/// progress, lost particles, coins, keys and crystals (no line break).
std::string ResultLine(const LevelResult& result);
/// True when every level played passed (and at least one was played).
bool AllPassed(const Report& report);
/// The report as JSON text.
std::string ReportJson(const Report& report);
/// The report as a Markdown page headed `title`, naming the command that produced it, with a
/// paragraph `notes` on how the levels were played.
std::string ReportMarkdown(const Report& report, std::string_view title, std::string_view command,
                           std::string_view notes);
/// Writes text to a file through a temporary file beside it, so a failed write leaves any
/// previous file whole.
kit::Status WriteTextFile(const std::filesystem::path& file, std::string_view text);

}  // namespace fm::autoplay
