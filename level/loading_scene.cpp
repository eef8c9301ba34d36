/*
 * Fills one progress bar from two waits in turn: the kit's initialisation, then the load of the
 * master scene. Update polls both each frame and starts the load once, when the kit is ready;
 * without a kit it leaves the bar alone and starts nothing.
 */
#include "level/loading_scene.h"

#include <thread>

#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"
#include "kit/kit.h"

namespace fm {
namespace {

// One value shared by all instances; a change takes effect only for scenes whose Awake has yet to
// run.
std::chrono::milliseconds& StartupBlock() {
  static std::chrono::milliseconds block = LoadingScene::kDefaultStartupBlock;
  return block;
}

// The bar's first half follows the kit, its second half the master scene's load.
constexpr float kHalf = 0.5f;

}  // namespace

void LoadingScene::SetStartupBlock(std::chrono::milliseconds block) { StartupBlock() = block; }

void LoadingScene::Awake() {
  if (StartupBlock().count() > 0) std::this_thread::sleep_for(StartupBlock());
}

void LoadingScene::Start() {
  if (kit::Kit* kit = kit::Kit::Instance()) kit->ShowBanner();
}

void LoadingScene::Update() {
  kit::Kit* kit = kit::Kit::Instance();
  if (kit == nullptr) return;
  SetFill(kit->InitProgress() * kHalf);
  // The check of `loading` keeps later frames from starting the load again. A load at 0.9 then
  // shows as 0.5 + 0.9 * 0.5 = 0.95.
  if (kit->IsInitialized() && !loading) GotoGame();
  if (loading) SetFill(kHalf + loading->progress() * kHalf);
}

void LoadingScene::GotoGame() {
  loading = SceneManager::LoadSceneAsync(std::string(kMasterSceneName), LoadSceneMode::Single);
}

void LoadingScene::SetFill(float fill) {
  _loadingBarFill = fill;
  if (LoadingBar) LoadingBar->SetFillAmount(fill);
}

}  // namespace fm
