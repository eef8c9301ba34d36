// fluidmaze: the game executable. Parses the command line, prepares the data folder and the
// publisher kit, registers the level scenes, opens the loading scene (which hands over to the
// master scene) and runs the frame loop.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/master_scene.h"
#include "app/options.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/object_queries.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/gfx/screen.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/local_time.h"
#include "engine/platform/open_url.h"
#include "kit/kit.h"
#include "level/game.h"
#include "level/game_components.h"
#include "level/level_manager.h"
#include "level/level_scenes.h"
#include "level/loading_scene.h"
#include "level/moruna_app.h"
#include "meta/user_progress.h"

namespace {

// Exit code for a command line that cannot be used.
constexpr int kUsageError = 2;
// Exit code when the game cannot start.
constexpr int kStartError = 1;
// The screen of a headless run: a 1080 × 1920 portrait phone.
constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;

#ifdef FM_DEBUG_BUILD
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif

const std::filesystem::path kAssets = FM_ASSETS_DIR;

// Quits with an error when the master scene could not be built in place of the loading scene.
struct StartWatch {
  bool failed = false;
  void Check(fm::Engine& engine) {
    if (failed) return;
    const fm::LoadingScene* loading = fm::FindObjectOfType<fm::LoadingScene>();
    if (loading == nullptr || !loading->loading || !loading->loading->isDone()) return;
    if (loading->loading->status()) return;
    std::fprintf(stderr, "fluidmaze: the game cannot start: %s\n", loading->loading->status().message().c_str());
    failed = true;
    engine.Quit();
  }
};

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
  if (options.autoplay || options.levels) {
    std::fputs("fluidmaze: the bot's soak mode (--autoplay --levels K) is not available yet\n", stderr);
    return kUsageError;
  }
  if (!options.level.empty() && fm::LevelManager::FindLevelIndex(options.level) < 0) {
    std::fprintf(stderr, "fluidmaze: there is no level '%s' in the catalogue\n", options.level.c_str());
    return kUsageError;
  }

  const bool development = options.dev || kDebugBuild;
  fm::Debug::SetDevelopment(development);
  if (fm::Status folder = fm::InitPersistentDataPath(options.dataDir); !folder) {
    std::fprintf(stderr, "fluidmaze: %s\n", folder.message().c_str());
    return kStartError;
  }
  fm::UserProgress::SetDataFolder(fm::PersistentDataPath());
  fm::UserProgress::SetDevelopment(development);
  if (!options.headless) std::fputs("no window yet: running headless\n", stderr);
  fm::Screen::SetResolution(kHeadlessWidth, kHeadlessHeight);

  // Without --seed the run differs each time, like the game on a device.
  const std::uint32_t seed = options.seed ? *options.seed : static_cast<std::uint32_t>(fm::LocalTimeTicks());
  fm::Engine engine({.seed = seed});
  if (options.seed) fm::Game::SetRandomSeed(seed);
  fm::Game::SetFirstLevel(options.level);

  fm::MorunaApp::SetPaths(kAssets, fm::PersistentDataPath());
  fm::MorunaApp::init();
  kit::Kit::Instance()->SetUrlOpener([](const std::string& url) { return fm::OpenURL(url); });
  fm::FrameHook kitTick = engine.AddFrameStage(fm::FrameStage::Input, [] {
    if (kit::Kit* kit = kit::Kit::Instance()) kit->Update(fm::Time::unscaledDeltaTime());
  });

  fm::RegisterGameComponents();  // also names the physics layers "Colliders" and "Collectables"
  fm::RegisterLevelScenes(kAssets / "levels", fm::ResolveLevelAsset);
  fm::SceneManager::RegisterScene(std::string(fm::LoadingScene::kMasterSceneName), fm::BuildMasterScene);
  if (fm::Status loading = fm::BuildLoadingScene(fm::SceneManager::CreateScene("LoadingScene")); !loading) {
    std::fprintf(stderr, "fluidmaze: %s\n", loading.message().c_str());
    return kStartError;
  }
  StartWatch watch;
  fm::FrameHook startCheck = engine.AddFrameStage(fm::FrameStage::UI, [&] { watch.Check(engine); });

  const std::int64_t frames =
      fm::RunApplicationLoop(engine, {.frames = options.frames.value_or(-1), .paced = !options.headless});
  if (watch.failed) return kStartError;
  std::printf("frames: %lld\n", static_cast<long long>(frames));
  kit::Kit::Shutdown();
  return 0;
}
