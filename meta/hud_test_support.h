// Test helpers for the HUD and its screens: an engine with a main camera, a fresh progress
// store in a temporary folder, a started kit, the shipped HUD layout, and a stand-in for the
// game controller's answers.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/input/scripted_input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "kit/kit.h"
#include "kit/test_temp_dir.h"
#include "level/game.h"
#include "meta/hud.h"
#include "meta/hud_builder.h"
#include "meta/hud_game_link.h"
#include "meta/user_progress.h"

namespace fm::testing {

/// A master scene with the shipped HUD on a screen of the chosen size.
class HudTest : public ::testing::Test {
 protected:
  explicit HudTest(int width = 1080, int height = 1920) {
    Screen::SetResolution(width, height);
    UserProgress::SetDataFolder(data.Path());
    kit::KitSettings settings;
    settings.init_seconds = 0.0f;
    settings.rewarded_seconds = 1.0f;
    settings.store_app_id = "com.fluidmaze.game";
    kit::MorunaConfig config;
    config.appKey = "hud-test";
    kit::Kit::Start(std::move(config), settings, {.assets = FM_ASSETS_DIR, .data = data.Path()}).Log().SetSink({});
    kit::Kit::Instance()->SetUrlOpener([this](const std::string& url) {
      openedUrls.push_back(url);
      return true;
    });
    LevelManager::ResetInstance();
    GameLink::Set(Link());
    Tweens::Init(2000);
    camera.SetMainCamera(true);
    camera.SetOrthographicSize(5.0f);
    cameraObject.transform().SetPosition(Vector3(0.0f, 0.0f, -10.0f));
    level.name = "vatu01";
    level.numberInGame = 1;
  }

  ~HudTest() override {
    GameLink::Reset();
    kit::Kit::Shutdown();
    UserProgress::SetDataFolder({});
    LevelManager::ResetInstance();
    Game::UnlockedBuild = false;
    Screen::SetResolution(1080, 1920);
  }

  /// The stand-in controller: the fixture's level and percent, counted next-level loads.
  HudGameLink Link() {
    return {.currentLevelInfo = [this]() -> const LevelManager::LevelInfo& { return level; },
            .progressPercent = [this] { return percent; },
            .loadNextLevel = [this] { ++nextLevelLoads; }};
  }

  /// Builds the shipped HUD and runs its first frame (the hub starts then).
  HUD& BuildShippedHud() {
    kit::Result<HUD*> built = BuildHud({.parent = nullptr, .camera = &camera, .touchInput = &dragArea, .game = Link()});
    EXPECT_TRUE(built.IsOk()) << built.Error();
    HUD* hud = built.IsOk() ? built.Value() : nullptr;
    if (hud == nullptr) throw std::runtime_error(built.Error());
    engine.Step();
    return *hud;
  }

  /// Advances `seconds` of frames, feeding the kit as the app does.
  void RunSeconds(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) Step();
  }

  /// One frame, with the kit updated as the app's frame hook does.
  void Step() {
    engine.Step();
    if (kit::Kit* kit = kit::Kit::Instance()) kit->Update(Time::deltaTime());
  }

  /// Presses and releases at the screen centre of `element` through the input.
  void Tap(const RectTransform& element) {
    const Vector2 at = element.screenRect().center();
    input.PressAt(at).Wait().Release().Wait();
    while (!input.done()) Step();
  }

  kit::TestTempDir data;
  Engine engine;
  GameObject& cameraObject = GameObject::Create("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  GameObject& dragArea = [] () -> GameObject& {
    GameObject& area = GameObject::Create("TouchInput");
    area.SetActive(false);
    return area;
  }();
  ScriptedInput input;
  LevelManager::LevelInfo level;
  std::int32_t percent = 0;
  int nextLevelLoads = 0;
  std::vector<std::string> openedUrls;
};

}  // namespace fm::testing
