// fluidmaze: the game executable. Parses the command line, starts the game (game_startup.h)
// and runs the frame loop; with --autoplay the bot plays the game instead of a player (the soak
// mode, level/autoplay/soak.h).
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/game_startup.h"
#include "app/options.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/open_url.h"
#include "kit/kit.h"
#include "level/autoplay/soak.h"
#include "level/level_manager.h"

namespace {

// Exit code for a command line that cannot be used.
constexpr int kUsageError = 2;
// Exit code when the game cannot start, or a soak run fails.
constexpr int kStartError = 1;
// Game seconds the bot may take over a level in a soak run.
constexpr float kSoakSecondsPerLevel = 180.0f;

#ifdef FM_DEBUG_BUILD
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif

const std::filesystem::path kAssets = FM_ASSETS_DIR;

}  // namespace

int main(int argc, char** argv) {
  const fm::ParsedOptions parsed = fm::ParseOptions(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "fluidmaze: %s\nTry 'fluidmaze --help'.\n", parsed.error.c_str());
    return kUsageError;
  }
  const fm::Options& options = parsed.options;
  if (options.help) {
    std::fputs(fm::UsageText().c_str(), stdout);
    return 0;
  }
  if (!options.level.empty() && fm::LevelManager::FindLevelIndex(options.level) < 0) {
    std::fprintf(stderr, "fluidmaze: there is no level '%s' in the catalogue\n", options.level.c_str());
    return kUsageError;
  }

  const bool development = options.dev || kDebugBuild;
  if (fm::Status folder = fm::PrepareDataFolder(options.dataDir, development); !folder) {
    std::fprintf(stderr, "fluidmaze: %s\n", folder.message().c_str());
    return kStartError;
  }
  if (!options.headless) std::fputs("no window yet: running headless\n", stderr);

  fm::GameStartup game({.seed = options.seed, .firstLevel = options.level});
  kit::Kit::Instance()->SetUrlOpener([](const std::string& url) { return fm::OpenURL(url); });
  if (fm::Status loading = game.OpenLoadingScene(); !loading) {
    std::fprintf(stderr, "fluidmaze: %s\n", loading.message().c_str());
    return kStartError;
  }

  if (options.autoplay) {
    std::printf("soak: seed %u\n", game.seed());
    const bool passed = fm::autoplay::RunSoak(game.engine(), {.levels = options.levels.value_or(0),
                                                              .maxSeconds = kSoakSecondsPerLevel,
                                                              .levelsFolder = kAssets / "levels",
                                                              .dataFolder = fm::PersistentDataPath()});
    game.engine().Quit();
    if (!game.startStatus()) std::fprintf(stderr, "fluidmaze: %s\n", game.startStatus().message().c_str());
    return passed ? 0 : kStartError;
  }

  const std::int64_t frames =
      fm::RunApplicationLoop(game.engine(), {.frames = options.frames.value_or(-1), .paced = !options.headless});
  if (!game.startStatus()) {
    std::fprintf(stderr, "fluidmaze: %s\n", game.startStatus().message().c_str());
    return kStartError;
  }
  std::printf("frames: %lld\n", static_cast<long long>(frames));
  return 0;
}
