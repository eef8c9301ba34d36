// fluidmaze: the game executable. Parses the command line, prepares the data folder,
// builds the master scene and runs the frame loop.
#include <cstdio>
#include <string>

#include "app/master_scene.h"
#include "app/options.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/local_time.h"

namespace {

// Exit code for a command line that cannot be used.
constexpr int kUsageError = 2;

#ifdef FM_DEBUG_BUILD
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif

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

  fm::Debug::SetDevelopment(options.dev || kDebugBuild);
  if (fm::Status folder = fm::InitPersistentDataPath(options.dataDir); !folder) {
    std::fprintf(stderr, "fluidmaze: %s\n", folder.message().c_str());
    return 1;
  }
  if (!options.headless) std::fputs("no window yet: running headless\n", stderr);

  // Without --seed the run differs each time, like the game on a device.
  const std::uint32_t seed = options.seed ? *options.seed : static_cast<std::uint32_t>(fm::LocalTimeTicks());
  fm::Engine engine({.seed = seed});
  fm::BuildMasterScene(fm::SceneManager::CreateScene("MasterScene"));

  const std::int64_t frames =
      fm::RunApplicationLoop(engine, {.frames = options.frames.value_or(-1), .paced = !options.headless});
  std::printf("frames: %lld\n", static_cast<long long>(frames));
  return 0;
}
