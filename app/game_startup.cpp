/*
 * Brings the game up around one engine, in a fixed order. PrepareDataFolder settles the data path,
 * which the constructor then passes on to MorunaApp; the constructor sets the static settings of
 * the other classes before any scene exists, and OpenLoadingScene builds the first scene. From
 * then on WatchHandOver looks at the scene load on the UI stage of the frames. A failed load is
 * kept in startStatus_ and ends the run through Quit, so callers read that status after their
 * loop.
 */
#include "app/game_startup.h"

#include <chrono>
#include <filesystem>

#include "app/master_scene.h"
#include "engine/core/debug.h"
#include "engine/core/object_queries.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/gfx/screen.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/local_time.h"
#include "kit/kit.h"
#include "level/game.h"
#include "level/game_components.h"
#include "level/level_scenes.h"
#include "level/loading_scene.h"
#include "level/moruna_app.h"
#include "meta/user_progress.h"

namespace fm {
namespace {

const std::filesystem::path kAssets = FM_ASSETS_DIR;

}  // namespace

Status PrepareDataFolder(std::string_view dataDir, bool development) {
  Debug::SetDevelopment(development);
  // On failure the progress store keeps the folder it had, because it is pointed at the new path
  // only afterwards.
  if (Status folder = InitPersistentDataPath(dataDir); !folder) return folder;
  UserProgress::SetDataFolder(PersistentDataPath());
  UserProgress::SetDevelopment(development);
  return Status::Ok();
}

// Without a seed the run differs each time, like the game on a device.
GameStartup::GameStartup(const StartupSettings& settings)
    : seed_(settings.seed ? *settings.seed : static_cast<std::uint32_t>(LocalTimeTicks())),
      engine_({.seed = seed_}) {
  Screen::SetResolution(kScreenWidth, kScreenHeight);
  if (!settings.loadingPause) LoadingScene::SetStartupBlock(std::chrono::milliseconds(0));
  // The optional itself is passed, not seed_: without a given seed, Game is told there is none,
  // while the engine still gets the clock value.
  Game::SetRandomSeed(settings.seed);
  Game::SetFirstLevel(settings.firstLevel);

  MorunaApp::SetPaths(kAssets, PersistentDataPath());
  MorunaApp::init();
  kitTick_ = engine_.AddFrameStage(FrameStage::Input, [] {
    if (kit::Kit* kit = kit::Kit::Instance()) kit->Update(Time::unscaledDeltaTime());
  });

  RegisterGameComponents();  // also names the physics layers "Colliders" and "Collectables"
  RegisterLevelScenes(kAssets / "levels", ResolveLevelAsset);
  SceneManager::RegisterScene(std::string(LoadingScene::kMasterSceneName), BuildMasterScene);
}

GameStartup::~GameStartup() { kit::Kit::Shutdown(); }

Status GameStartup::OpenLoadingScene() {
  if (Status loading = BuildLoadingScene(SceneManager::CreateScene("LoadingScene")); !loading) return loading;
  handOverCheck_ = engine_.AddFrameStage(FrameStage::UI, [this] { WatchHandOver(); });
  return Status::Ok();
}

// Quits when the master scene could not be built in place of the loading scene.
void GameStartup::WatchHandOver() {
  // The first failure is final: later frames neither replace the message nor ask to quit again.
  if (!startStatus_) return;
  const LoadingScene* loading = FindObjectOfType<LoadingScene>();
  // No LoadingScene is the normal state after a successful hand-over, and its load operation is
  // null until the load has begun.
  if (loading == nullptr || !loading->loading || !loading->loading->isDone()) return;
  if (loading->loading->status()) return;
  startStatus_ = Status::Error("the game cannot start: " + loading->loading->status().message());
  engine_.Quit();
}

}  // namespace fm
