// Tests only: a fixture with a running engine, a data folder, a started kit and a small master
// scene (the game controller, the liquid, the camera with its controller and the three blooms),
// with level files written into a temporary level folder from the fixtures of level/testdata.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_queries.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/shader.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/layer_mask.h"
#include "fluid/fluid.h"
#include "kit/kit.h"
#include "kit/test_temp_dir.h"
#include "level/bloom.h"
#include "level/camera_controller.h"
#include "level/crystal.h"
#include "level/game.h"
#include "level/game_components.h"
#include "level/hidden_coin.h"
#include "level/level_manager.h"
#include "level/level_layers.h"
#include "level/level_scenes.h"
#include "level/star.h"
#include "meta/user_progress.h"

namespace fm::testing {

/// The analytics events written so far, one JSON object each.
inline std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& dataFolder) {
  std::vector<nlohmann::json> events;
  std::ifstream file(dataFolder / kit::Analytics::kFileName);
  for (std::string line; std::getline(file, line);) {
    if (!line.empty()) events.push_back(nlohmann::json::parse(line));
  }
  return events;
}

/// The names of `events`, in order.
inline std::vector<std::string> EventNames(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> names;
  for (const nlohmann::json& event : events) names.push_back(event.at("event").get<std::string>());
  return names;
}

/// Runs `engine` until `done` holds, at most `maxFrames` frames; the frames run.
inline int RunFramesUntil(Engine& engine, const std::function<bool()>& done, int maxFrames) {
  int frames = 0;
  while (!done() && frames < maxFrames) {
    engine.Step();
    ++frames;
  }
  return frames;
}

/// Kit settings for tests: initialised at once; rate prompt never unless set.
inline kit::KitSettings TestKitSettings() {
  kit::KitSettings settings;
  settings.app_key = "test";
  settings.init_seconds = 0.0f;
  settings.rate_prompt_every = 0;
  settings.interstitial_cooldown_seconds = 0.0f;
  return settings;
}

/// A fresh engine, data folder, kit and level folder per test, and a small master scene.
class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    LayerMask::ResetLayerNames();
    UserProgress::SetDataFolder(data.Path());
    Game::SetRandomSeed(1);
    Game::UnlockedBuild = false;
    RegisterGameComponents();
    RegisterLevelScenes(levels.Path(), ResolveLevelAsset);
  }
  ~GameTest() override {
    kit::Kit::Shutdown();
    LevelManager::ResetInstance();
    UserProgress::SetDataFolder({});
    LayerMask::ResetLayerNames();
  }

  /// Starts the kit; `remote` (JSON object text) is the player's remote-values file.
  void StartKit(kit::KitSettings settings = TestKitSettings(), const std::string& remote = "") {
    if (!remote.empty()) data.Write("remote.json", remote);
    kit::MorunaConfig config;
    config.appKey = settings.app_key;
    kit::Kit::Start(std::move(config), std::move(settings), {.assets = FM_ASSETS_DIR, .data = data.Path()});
    kit::Kit::Instance()->Log().SetSink({});
    LevelManager::ResetInstance();
  }

  /// Writes the fixture `fixture` of level/testdata as the level `name`, leaving out the root's
  /// children named in `without`.
  void WriteLevel(const std::string& name, const std::string& fixture = "gamebox",
                  std::initializer_list<std::string> without = {}) {
    std::ifstream file(std::filesystem::path(FM_LEVEL_TESTDATA) / (fixture + ".json"));
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(file);
    level["name"] = name;
    level["root"]["name"] = name;
    auto& children = level["root"]["children"];
    for (const std::string& drop : without) {
      for (auto it = children.begin(); it != children.end(); ++it) {
        if ((*it)["name"] == drop) {
          children.erase(it);
          break;
        }
      }
    }
    levels.Write(name + ".json", level.dump(2));
  }

  /// Builds the master scene and runs until the first level waits for its first drag.
  void StartGame(int maxFrames = 30) {
    if (kit::Kit::Instance() == nullptr) StartKit();
    SceneManager::RegisterScene("MasterScene", [this](Scene& scene) { return BuildMaster(scene); });
    (void)SceneManager::LoadSceneAsync("MasterScene");
    RunUntil([this] { return game != nullptr && game->CurrentState == Game::GameState::LevelIsWaiting; }, maxFrames);
  }

  /// Runs frames until `done` holds (at most `maxFrames`); the frames run.
  int RunUntil(const std::function<bool()>& done, int maxFrames) { return RunFramesUntil(engine, done, maxFrames); }

  /// The root object of the loaded level.
  GameObject& LevelRoot() const { return game->LoadedLevel->gameObject(); }

  /// Adds a particle at each of `points` (world), colour id 0, at rest.
  void AddParticles(std::initializer_list<Vector2> points) {
    for (Vector2 p : points) fluid->AddParticle(p, Vector2(0.0f), 0);
  }

  Status BuildMaster(Scene& scene) {
    (void)scene;
    Fluid::SetPhysicsQualitySource(&Game::GetPhysicsQuality);
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.transform().SetPosition({0.0f, 0.0f, 10.0f});
    camera = &cameraObject.AddComponent<Camera>();
    camera->SetMainCamera(true);
    cameraController = &cameraObject.AddComponent<CameraController>();
    mainBloom = &cameraObject.AddComponent<Bloom>();
    lightBloom = &cameraObject.AddComponent<Bloom>();
    fastBloom = &cameraObject.AddComponent<Bloom>();
    fluid = &GameObject::Create("Fluid").AddComponent<Fluid>();
    game = &GameObject::Create("Game").AddComponent<Game>();
    game->fluid = fluid;
    game->MainCamera = camera;
    game->cameraController = cameraController;
    game->mainBloom = mainBloom;
    game->lightBloom = lightBloom;
    game->fastBloom = fastBloom;
    game->LevelSpriteMaterial = std::make_shared<Material>(std::make_shared<Shader>("Level"), "LevelSprite");
    game->coinPrefub = &MakeTemplate<Star>("CoinTemplate");
    game->coinPrefub->colorID = 0;
    game->hiddenCoinPrefub = &MakeTemplate<HiddenCoin>("HiddenCoinTemplate");
    game->crystalPrefub = &MakeTemplate<Crystal>("CrystalTemplate");
    return Status::Ok();
  }

  /// An inactive collectable template with a trigger disc.
  template <class T>
  static T& MakeTemplate(const char* name) {
    GameObject& object = GameObject::Create(name);
    object.SetActive(false);
    object.SetLayer(kCollectablesLayer);
    auto& trigger = object.AddComponent<CircleCollider2D>();
    trigger.SetRadius(8.0f);
    trigger.SetIsTrigger(true);
    return object.AddComponent<T>();
  }

  /// The level sprite material's float `property`.
  float LevelFloat(std::string_view property) const { return game->LevelSpriteMaterial->GetFloat(property); }

  kit::TestTempDir data;
  kit::TestTempDir levels;
  Engine engine{EngineConfig{.seed = 1}};
  Game* game = nullptr;
  Fluid* fluid = nullptr;
  Camera* camera = nullptr;
  CameraController* cameraController = nullptr;
  Bloom* mainBloom = nullptr;
  Bloom* lightBloom = nullptr;
  Bloom* fastBloom = nullptr;
};

}  // namespace fm::testing
