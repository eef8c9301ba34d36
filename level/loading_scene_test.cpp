// The start of the application: the kit is started with the key of its settings file, and the
// loading scene fills its bar while the kit initialises and the master scene loads in its place.
#include "level/loading_scene.h"

#include <gtest/gtest.h>

#include "engine/core/core_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "kit/kit.h"
#include "kit/test_temp_dir.h"
#include "level/moruna_app.h"

namespace fm {
namespace {

// The startup block and the kit are shared by the whole process, so the fixture sets the block to
// zero and afterwards restores it and shuts the kit down, leaving nothing to the next test.
class LoadingSceneTest : public testing::EngineTest {
 protected:
  LoadingSceneTest() { LoadingScene::SetStartupBlock(std::chrono::milliseconds(0)); }
  ~LoadingSceneTest() override {
    // Runs while the engine and the kit's frame hook still exist, since members and base are
    // destroyed after this body.
    kit::Kit::Shutdown();
    LoadingScene::SetStartupBlock(LoadingScene::kDefaultStartupBlock);
  }

  // `initSeconds` sets how long the kit takes to initialise, which lets a test choose the frame on
  // which the first half of the bar is full.
  void StartKit(float initSeconds) {
    kit::KitSettings settings;
    settings.init_seconds = initSeconds;
    kit::MorunaConfig config;
    config.appKey = "test";
    kit::Kit::Start(std::move(config), settings, {.assets = FM_ASSETS_DIR, .data = {}}).Log().SetSink({});
  }

  LoadingScene& MakeLoadingScene() {
    // Registered before any frame runs, because Update asks for this scene by name as soon as the
    // kit is ready. Its single "Game" object is what the test later looks for.
    SceneManager::RegisterScene(std::string(LoadingScene::kMasterSceneName), [](Scene&) {
      GameObject::Create("Game");
      return Status::Ok();
    });
    Scene& scene = SceneManager::CreateScene("LoadingScene");
    (void)scene;
    return GameObject::Create("Loading").AddComponent<LoadingScene>();
  }

  // Kit updates once a frame, as the app's frame hook does.
  FrameHook kitTick = engine.AddFrameStage(FrameStage::Input, [] {
    // There is no kit before StartKit or after Shutdown, so the hook has to cope with its absence.
    if (kit::Kit* kit = kit::Kit::Instance()) kit->Update(Time::deltaTime());
  });
};

TEST_F(LoadingSceneTest, TheBarFollowsTheKitThenTheMasterSceneWhichReplacesTheLoadingScene) {
  StartKit(0.5f);
  LoadingScene& loading = MakeLoadingScene();
  engine.RunFrames(15);  // a quarter of a second: half of the kit's initialisation
  EXPECT_NEAR(loading.loadingBarFill(), 0.25f, 1e-4f) << "half the kit's time: a quarter of the bar";
  EXPECT_TRUE(kit::Kit::Instance()->IsBannerShown());
  EXPECT_FALSE(loading.loading.has_value());

  engine.RunFrames(15);  // initialised: the master scene load starts
  ASSERT_TRUE(loading.loading.has_value());
  // The load starts in the same frame in which the kit finishes and has no progress yet, so the
  // bar stands exactly at the seam of its halves.
  EXPECT_NEAR(loading.loadingBarFill(), 0.5f, 1e-6f);
  engine.RunFrames(1);
  EXPECT_NEAR(loading.loadingBarFill(), 0.5f + 0.9f * 0.5f, 1e-6f) << "built, not yet loaded";
  // This frame replaces the loading scene, so `loading` must not be used from here on.
  engine.RunFrames(1);
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetSceneAt(0).name(), LoadingScene::kMasterSceneName);
  EXPECT_NE(GameObject::Find("Game"), nullptr);
}

TEST_F(LoadingSceneTest, AKitThatNeverFinishesKeepsTheBarAtItsProgressAndTheMasterSceneUnloaded) {
  StartKit(1000.0f);
  LoadingScene& loading = MakeLoadingScene();
  engine.RunFrames(600);
  // 600 frames are 10 seconds, or 0.01 of the kit's 1000, and half of that on the bar is 0.005.
  EXPECT_NEAR(loading.loadingBarFill(), 0.5f * 10.0f / 1000.0f, 1e-4f);
  EXPECT_FALSE(loading.loading.has_value());
  EXPECT_EQ(SceneManager::GetSceneByName(LoadingScene::kMasterSceneName), nullptr);
}

// Uses no fixture, so it has no engine and must shut the kit down itself.
TEST(MorunaAppTest, InitStartsTheKitWithTheApplicationKeyOfItsSettingsFile) {
  kit::TestTempDir assets;
  // With zero seconds to wait, the kit counts as initialised right after init, without a single
  // update. The file names no banner unit, so that setting is expected to be empty.
  assets.Write("config/kit.json", R"({"app_key": "from-settings", "init_seconds": 0})");
  kit::TestTempDir data;
  // The paths must be set before init, which looks for config/kit.json under the assets folder.
  MorunaApp::SetPaths(assets.Path(), data.Path());
  MorunaApp::init();
  ASSERT_NE(kit::Kit::Instance(), nullptr);
  EXPECT_EQ(kit::Kit::Instance()->Config().appKey, "from-settings");
  EXPECT_TRUE(kit::Kit::Instance()->Config().bannerAdUnitId.empty());
  EXPECT_TRUE(kit::Kit::Instance()->IsInitialized());
  // The first kit has to go before the second init, so that the next check sees the key of the
  // other settings file and not this one.
  kit::Kit::Shutdown();

  MorunaApp::SetPaths(FM_ASSETS_DIR, data.Path());
  MorunaApp::init();
  EXPECT_EQ(kit::Kit::Instance()->Config().appKey, "kemrota") << "the shipped settings";
  kit::Kit::Shutdown();
}

}  // namespace
}  // namespace fm
