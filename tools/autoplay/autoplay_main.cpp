// autoplay: plays levels of the game headless the way a player does, through pointer drags on
// the drag area, and reports how each went.
//
//   autoplay --level vatu06 --level vatu11 [--max-seconds 180] [--report out.json]
//   autoplay --all --report out.json --markdown assets/levels/REPORT.md
//
// The levels are played one after another in one fresh game (a new save in a temporary data
// folder unless --data-dir names one), so they take the roles a player meets: quests on their
// first play, coins levels every few levels, keys by chance. Exit code 0 only when every level
// played completed with no particle lost; 1 otherwise; 2 for a command line that cannot be used.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_startup.h"
#include "kit/result.h"
#include "level/autoplay/autoplay_report.h"
#include "level/autoplay/game_driver.h"
#include "level/game.h"
#include "level/level_manager.h"

namespace {

using namespace fm;
using autoplay::LevelResult;

constexpr int kUsageError = 2;

const std::filesystem::path kAssets = FM_ASSETS_DIR;

const char* const kReportNotes =
    "The levels are played one after another in one fresh game on a 1080 x 1920 screen, only through "
    "pointer drags on the drag area, so they take the roles a player meets: quests on their first play, "
    "a coins level after every five others, keys by chance. Seconds are game seconds (60 frames each) from "
    "the frame the level waits for its first drag to its completion; coins count coins and hidden coins "
    "collected; lost counts particles outside the maze or inside solid ground when play ended.";

struct Options {
  std::vector<std::string> levels;
  bool all = false;
  float maxSeconds = 180.0f;
  std::string report;
  std::string markdown;
  std::uint32_t seed = 1;
  std::string dataDir;
  std::string command = "build/release/tools/autoplay/autoplay";
};

const char* const kUsage =
    "usage: autoplay (--level NAME)... | --all [--max-seconds S] [--report FILE.json]\n"
    "                [--markdown FILE.md] [--seed N] [--data-dir DIR]\n";

// Reads the command line; the error message, or empty.
std::string ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    options.command += " " + arg;
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      options.command += " " + out;
      return true;
    };
    std::string text;
    if (arg == "--all") {
      options.all = true;
    } else if (arg == "--level" && value(text)) {
      if (LevelManager::FindLevelIndex(text) < 0) return "there is no level '" + text + "' in the catalogue";
      options.levels.push_back(text);
    } else if (arg == "--max-seconds" && value(text)) {
      char* end = nullptr;
      options.maxSeconds = std::strtof(text.c_str(), &end);
      if (end == text.c_str() || *end != '\0' || !(options.maxSeconds > 0.0f)) return "--max-seconds needs a positive number";
    } else if (arg == "--seed" && value(text)) {
      char* end = nullptr;
      options.seed = static_cast<std::uint32_t>(std::strtoul(text.c_str(), &end, 10));
      if (end == text.c_str() || *end != '\0') return "--seed needs a whole number";
    } else if (arg == "--report" && value(options.report)) {
    } else if (arg == "--markdown" && value(options.markdown)) {
    } else if (arg == "--data-dir" && value(options.dataDir)) {
    } else {
      return "cannot use '" + arg + "'";
    }
  }
  if (options.all) {
    options.levels.clear();
    for (const std::string_view name : LevelManager::Levels()) options.levels.emplace_back(name);
  }
  if (options.levels.empty()) return "name the levels to play (--level NAME) or --all";
  return {};
}

// A data folder of its own for a run, removed afterwards.
class TemporaryFolder {
 public:
  TemporaryFolder()
      : path_(std::filesystem::temp_directory_path() / ("fluidmaze-autoplay-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Plays every level of `options` in one game; the results in play order.
autoplay::Report PlayLevels(const Options& options) {
  GameStartup startup({.seed = options.seed, .firstLevel = options.levels.front(), .loadingPause = false});
  autoplay::Report report;
  if (Status loading = startup.OpenLoadingScene(); !loading) {
    std::fprintf(stderr, "autoplay: the game cannot start: %s\n", loading.message().c_str());
    return report;
  }
  autoplay::GameDriver driver(startup.engine(), kAssets / "levels", options.maxSeconds);
  for (std::size_t i = 0; i < options.levels.size(); ++i) {
    const std::string& name = options.levels[i];
    if (i > 0 && Game::Instance() != nullptr) Game::Instance()->LoadLevel(name);
    const kit::Result<LevelResult> played = driver.Play(name);
    if (!played.IsOk()) std::fprintf(stderr, "autoplay: %s\n", played.Error().c_str());
    const LevelResult result = played.IsOk() ? played.Value() : LevelResult{name};
    report.levels.push_back(result);
    std::printf("%s\n", autoplay::ResultLine(result).c_str());
    std::fflush(stdout);
    // Like a player, wait for the level-completed screen before going on.
    if (result.completed) driver.WaitForCompletedScreen();
  }
  if (!startup.startStatus()) std::fprintf(stderr, "autoplay: %s\n", startup.startStatus().message().c_str());
  return report;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::string error = ParseArguments(argc, argv, options); !error.empty()) {
    std::fprintf(stderr, "autoplay: %s\n%s", error.c_str(), kUsage);
    return kUsageError;
  }
  std::optional<TemporaryFolder> temporary;
  std::filesystem::path data = options.dataDir;
  if (data.empty()) data = temporary.emplace().path();
  if (Status folder = PrepareDataFolder(data.string(), false); !folder) {
    std::fprintf(stderr, "autoplay: %s\n", folder.message().c_str());
    return kUsageError;
  }
  const autoplay::Report report = PlayLevels(options);
  int failures = 0;
  if (!options.report.empty()) {
    const kit::Status written = autoplay::WriteTextFile(options.report, autoplay::ReportJson(report));
    if (!written.IsOk()) std::fprintf(stderr, "autoplay: %s\n", written.Error().c_str());
    failures += written.IsOk() ? 0 : 1;
  }
  if (!options.markdown.empty()) {
    const kit::Status written = autoplay::WriteTextFile(
        options.markdown, autoplay::ReportMarkdown(report, "Autoplay report", options.command, kReportNotes));
    if (!written.IsOk()) std::fprintf(stderr, "autoplay: %s\n", written.Error().c_str());
    failures += written.IsOk() ? 0 : 1;
  }
  int passed = 0;
  for (const LevelResult& r : report.levels) passed += r.passed() ? 1 : 0;
  std::printf("%d of %zu levels completed with nothing lost\n", passed, report.levels.size());
  return autoplay::AllPassed(report) && failures == 0 ? 0 : 1;
}
