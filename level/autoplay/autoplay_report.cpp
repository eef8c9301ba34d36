/*
 * Turns the results of an autoplay run into text: an aligned line for one level, a JSON document
 * and a Markdown page. The formatting functions return strings and touch no files; WriteTextFile
 * puts a finished text on disk and reports failure through a Status.
 */
#include "level/autoplay/autoplay_report.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fm::autoplay {

std::string ResultLine(const LevelResult& r) {
  char line[160];
  std::snprintf(line, sizeof line, "%-10s %s %6.1f s  progress %3d%%  lost %d  coins %d  keys %d  crystals %d",
                r.name.c_str(), r.passed() ? "ok  " : "FAIL", r.seconds, r.progress, r.lost, r.coins, r.keys,
                r.crystals);
  return line;
}

bool AllPassed(const Report& report) {
  // A run with no levels has proved nothing; without this line the loop would let it pass.
  if (report.levels.empty()) return false;
  for (const LevelResult& level : report.levels)
    if (!level.passed()) return false;
  return true;
}

std::string ReportJson(const Report& report) {
  // ordered_json keeps the fields in the order written here, where plain json would sort them by
  // name. Starting from array() makes an empty report give [] and not null.
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const LevelResult& level : report.levels) {
    levels.push_back({{"name", level.name},
                      {"completed", level.completed},
                      {"frames", level.frames},
                      {"seconds", level.seconds},
                      {"progress", level.progress},
                      {"lost", level.lost},
                      {"coins", level.coins},
                      {"keys", level.keys},
                      {"crystals", level.crystals}});
  }
  nlohmann::ordered_json root;
  root["levels"] = std::move(levels);
  return root.dump(2) + "\n";
}

std::string ReportMarkdown(const Report& report, std::string_view title, std::string_view command,
                           std::string_view notes) {
  std::ostringstream out;
  int passed = 0;
  float seconds = 0.0f;
  float longest = 0.0f;
  for (const LevelResult& level : report.levels) {
    // Counts by passed(), whereas the table below shows the completed flag.
    passed += level.passed() ? 1 : 0;
    seconds += level.seconds;
    longest = std::max(longest, level.seconds);
  }
  out << "# " << title << "\n\n";
  out << "Written by the autoplay bot with\n\n```sh\n" << command << "\n```\n\n";
  if (!notes.empty()) out << notes << "\n\n";
  char summary[160];
  std::snprintf(summary, sizeof summary, "%d of %zu levels completed with nothing lost; %.1f s of game time in all, %.1f s at most.\n\n",
                passed, report.levels.size(), seconds, longest);
  out << summary;
  out << "| level | completed | frames | seconds | progress | lost | coins | keys | crystals |\n";
  // The colons align the number columns to the right. Header, rule and rows must keep the same
  // nine columns in the same order.
  out << "|---|---|---:|---:|---:|---:|---:|---:|---:|\n";
  for (const LevelResult& level : report.levels) {
    char row[256];
    std::snprintf(row, sizeof row, "| %s | %s | %d | %.2f | %d%% | %d | %d | %d | %d |\n", level.name.c_str(),
                  level.completed ? "yes" : "**no**", level.frames, level.seconds, level.progress, level.lost,
                  level.coins, level.keys, level.crystals);
    out << row;
  }
  return out.str();
}

kit::Status WriteTextFile(const std::filesystem::path& file, std::string_view text) {
  // The text goes to a neighbouring file that is then renamed over the target, so a failed write
  // leaves the old contents in place. For report.json the neighbour is report.json.tmp, in the
  // same folder, since a rename cannot cross file systems.
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the test below, because buffered text may be written out only now, and a full
    // disk would otherwise go unnoticed.
    out.close();
    if (!out) return kit::Status::Failure(file.string() + ": cannot write " + temporary.string());
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return kit::Status::Failure(file.string() + ": cannot replace the file: " + error.message());
  }
  return kit::StatusOk();
}

}  // namespace fm::autoplay
