// The whole game headless: the loading scene hands over to the master scene, the first level of a
// fresh game loads, and scripted drags on the screen turn the maze until the liquid has reached
// every channel; then the completion sequence runs and the level-completed screen shows. The
// test follows the states, the screens, the analytics log, the timing and the save file.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/master_scene.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/gfx/screen.h"
#include "engine/input/scripted_input.h"
#include "engine/physics2d/layer_mask.h"
#include "fluid/fluid.h"
#include "kit/kit.h"
#include "kit/test_temp_dir.h"
#include "level/game.h"
#include "level/game_components.h"
#include "level/game_test_support.h"
#include "level/level_manager.h"
#include "level/level_scenes.h"
#include "level/loading_scene.h"
#include "level/moruna_app.h"
#include "meta/home.h"
#include "meta/hud.h"
#include "meta/level_completed.h"
#include "meta/level_ui.h"
#include "meta/user_progress.h"

namespace fm {
namespace {

using ::testing::ElementsAre;
using GameState = Game::GameState;

const std::filesystem::path kAssets = FM_ASSETS_DIR;
// The screen centre of the 1080 × 1920 test screen, and the radius of the drag arcs.
const Vector2 kScreenCentre{540.0f, 960.0f};
constexpr float kArcRadiusPixels = 300.0f;

class GameFlowIntegrationTest : public ::testing::Test {
 protected:
  GameFlowIntegrationTest() {
    LayerMask::ResetLayerNames();
    LoadingScene::SetStartupBlock(std::chrono::milliseconds(0));
    Screen::SetResolution(1080, 1920);
    UserProgress::SetDataFolder(data.Path());
    LevelManager::ResetInstance();
    Game::SetRandomSeed(1);
    Game::SetFirstLevel("");
    MorunaApp::SetPaths(kAssets, data.Path());
    MorunaApp::init();
    RegisterGameComponents();
    RegisterLevelScenes(kAssets / "levels", ResolveLevelAsset);
    SceneManager::RegisterScene(std::string(LoadingScene::kMasterSceneName), BuildMasterScene);
    EXPECT_TRUE(BuildLoadingScene(SceneManager::CreateScene("LoadingScene")));
  }
  ~GameFlowIntegrationTest() override {
    kit::Kit::Shutdown();
    LevelManager::ResetInstance();
    UserProgress::SetDataFolder({});
    LoadingScene::SetStartupBlock(LoadingScene::kDefaultStartupBlock);
    LayerMask::ResetLayerNames();
  }

  int RunUntil(const std::function<bool()>& done, int maxFrames) {
    return testing::RunFramesUntil(engine, done, maxFrames);
  }

  Game& game() const { return *Game::Instance(); }

  // A drag along an arc around the screen centre that turns the maze by about `degrees`
  // (counter-clockwise positive): the pointer's world travel is the angle in degrees.
  void Turn(ScriptedInput& script, float degrees, int frames) {
    const float worldPerPixel = 2.0f * game().MainCamera->orthographicSize() / static_cast<float>(Screen::height());
    const float sweep = degrees / (kArcRadiusPixels * worldPerPixel);  // radians of arc
    auto at = [](float angle) { return kScreenCentre + kArcRadiusPixels * Vector2(std::cos(angle), std::sin(angle)); };
    script.PressAt(at(0.0f)).Wait();
    for (int i = 1; i <= frames; ++i) script.MoveTo(at(sweep * static_cast<float>(i) / static_cast<float>(frames))).Wait();
    script.Wait(20).Release().Wait();  // the smoothed pointer catches up before the release
  }

  // Plays `script`, then rests `restFrames`, stopping as soon as the level is completed.
  void PlayUntilCompleted(ScriptedInput& script, int restFrames) {
    auto completed = [this] { return game().CurrentState == GameState::LevelCompleted; };
    while (!script.done() && !completed()) engine.Step();
    RunUntil(completed, restFrames);
  }

  kit::TestTempDir data;
  Engine engine{EngineConfig{.seed = 1}};
  FrameHook kitTick = engine.AddFrameStage(FrameStage::Input, [] {
    if (kit::Kit* kit = kit::Kit::Instance()) kit->Update(Time::unscaledDeltaTime());
  });
};

TEST_F(GameFlowIntegrationTest, TheFirstLevelIsPlayedToCompletionByDragging) {
  // States as each frame leaves them, and the frames at which they were entered.
  std::vector<GameState> states;
  std::vector<int> stateFrames;
  int completedScreenFrame = -1;
  FrameHook watch = engine.AddFrameStage(FrameStage::UI, [&] {
    Game* g = Game::Instance();
    if (g == nullptr) return;
    if (states.empty() || states.back() != g->CurrentState) {
      states.push_back(g->CurrentState);
      stateFrames.push_back(Time::frameCount());
    }
    HUD* hud = HUD::Instance();
    if (completedScreenFrame < 0 && hud != nullptr && hud->levelCompleted &&
        hud->levelCompleted->gameObject().activeSelf()) {
      completedScreenFrame = Time::frameCount();
    }
  });

  RunUntil([] { return Game::Instance() != nullptr && Game::Instance()->CurrentState == GameState::LevelIsWaiting; },
           300);
  ASSERT_NE(Game::Instance(), nullptr) << "the master scene replaced the loading scene";
  ASSERT_EQ(game().CurrentState, GameState::LevelIsWaiting);
  EXPECT_EQ(game().CurrentLevelInfo.name, "vatu06");
  HUD& hud = *HUD::Instance();
  EXPECT_TRUE(hud.home->gameObject().activeSelf()) << "the home screen over the resting level";
  EXPECT_FALSE(hud.levelUI->gameObject().activeSelf());
  engine.RunFrames(60);  // the liquid settles in the upper channel

  // Along the upper channel to its far corner, then down the left channel.
  ScriptedInput script;
  Turn(script, 60.0f, 30);
  script.Wait(150);
  Turn(script, -60.0f, 30);
  PlayUntilCompleted(script, 180);
  EXPECT_EQ(states[states.size() - (game().CurrentState == GameState::LevelCompleted ? 2 : 1)],
            GameState::LevelIsPlaying);
  EXPECT_FALSE(hud.home->gameObject().activeSelf()) << "the first drag hid the home screen";
  if (game().CurrentState == GameState::LevelIsPlaying) {
    EXPECT_TRUE(hud.levelUI->gameObject().activeSelf()) << "and showed the level HUD";
  }
  // Then round clockwise in quarter turns: the liquid goes along the far wall of the left
  // channel and back along the ceilings to where it started.
  for (int quarter = 0; quarter < 8 && game().CurrentState != GameState::LevelCompleted; ++quarter) {
    ScriptedInput round;
    Turn(round, -90.0f, 30);
    PlayUntilCompleted(round, 120);
  }
  ASSERT_EQ(game().CurrentState, GameState::LevelCompleted) << "progress " << game().ProgressPercent();
  EXPECT_EQ(game().ProgressPercent(), 100);
  EXPECT_FALSE(hud.levelUI->skipLevel->activeSelf()) << "no skipping during the completion";

  RunUntil([&] { return completedScreenFrame >= 0; }, 400);
  ASSERT_GE(completedScreenFrame, 0) << "the level-completed screen shows at the end of the sequence";
  EXPECT_FALSE(hud.levelUI->gameObject().activeSelf());
  EXPECT_EQ(game().fluid->particlesCount, 0) << "the liquid goes after the flicker";

  EXPECT_THAT(states, ElementsAre(GameState::LevelIsLoading, GameState::LevelIsWaiting, GameState::LevelIsPlaying,
                                  GameState::LevelCompleted));
  // The spin (1.5 s) and the flicker (4 or 5 flicks of 8 frames, then 24) before the screen.
  const int completionFrames = completedScreenFrame - stateFrames[3];
  EXPECT_TRUE(std::abs(completionFrames - (89 + 56)) <= 1 || std::abs(completionFrames - (89 + 64)) <= 1)
      << completionFrames;

  const std::vector<nlohmann::json> events = testing::ReadEvents(data.Path());
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].at("event"), "level_started");
  EXPECT_EQ(events[0].at("level"), 1);
  EXPECT_EQ(events[1].at("event"), "application_loaded");
  EXPECT_EQ(events[2].at("event"), "level_completed");
  EXPECT_EQ(events[2].at("level"), 1);
  EXPECT_EQ(events[2].at("score"), 0);

  // The completion was saved at once: a fresh store reads it from the file.
  UserProgress::SetDataFolder(data.Path());
  EXPECT_EQ(UserProgress::Instance().GetString("last_completed_level"), "vatu06");
  EXPECT_EQ(UserProgress::Instance().GetInt("last_completed_level_index", -1), 0);
  EXPECT_EQ(UserProgress::Instance().GetInt("vatu06_completed", 0), 1);

  // The level-completed screen's way on: the next level of the catalogue.
  game().LoadNextLevel();
  RunUntil([&] { return game().CurrentState == GameState::LevelIsWaiting; }, 60);
  EXPECT_EQ(game().CurrentLevelInfo.name, "vatu11");
  EXPECT_TRUE(hud.home->gameObject().activeSelf());
  EXPECT_FALSE(hud.levelCompleted->gameObject().activeSelf());
}

}  // namespace
}  // namespace fm
