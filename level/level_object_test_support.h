// Tests only: a master scene with a game controller (its start-up sequence held back) and the
// liquid, small mazes built in code, and helpers that play the special-collider protocol.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/gfx/texture_2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/layer_mask.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "fluid/fluid.h"
#include "fluid/fluid_layers.h"
#include "fluid/special_fluid_collider.h"
#include "level/game.h"
#include "level/level_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "meta/hud.h"
#include "meta/level_ui.h"
#include "meta/top_keys.h"

namespace fm::testing {

/// Pixels per world unit of the test sprites: a texture of w pixels is 10 w units wide.
inline constexpr float kTestPixelsPerUnit = 0.1f;

/// A sprite of `size` world units (a multiple of 10), centred on its object.
inline std::shared_ptr<Sprite> TestSprite(Vector2 size) {
  auto texture = std::make_shared<Texture2D>(static_cast<int>(size.x * kTestPixelsPerUnit),
                                             static_cast<int>(size.y * kTestPixelsPerUnit));
  return Sprite::Create(std::move(texture), Vector2(0.5f), kTestPixelsPerUnit);
}

/// The closed rectangle path from `min` to `max`, counter-clockwise.
inline std::vector<Vector2> RectPath(Vector2 min, Vector2 max) {
  return {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
}

/// One pass of the special-collider protocol with `pids` touching `collider`.
inline void PlayPass(ISpecialFluidCollider& collider, const std::vector<std::int32_t>& pids) {
  collider.OnStartSpecialCollisions();
  for (std::int32_t pid : pids) collider.OnCollideWithParticle(pid, nullptr);
  collider.OnEndSpecialCollisions();
}

/// `count` particle indices 0, 1, ... (their particles need not exist unless read).
inline std::vector<std::int32_t> Pids(int count) {
  std::vector<std::int32_t> pids;
  for (int i = 0; i < count; ++i) pids.push_back(i);
  return pids;
}

/// An icon of `size` 40 at `anchored` from the corner `anchor` of `parent`.
inline Image& Icon(GameObject& parent, Vector2 anchor, Vector2 anchored) {
  GameObject& object = GameObject::CreateWith<RectTransform>("icon", &parent.transform());
  static_cast<RectTransform&>(object.transform()).SetLayout(anchor, anchor, Vector2(0.5f), anchored, {40, 40});
  return object.AddComponent<Image>();
}

/// An engine with the project's layers, a game controller whose start-up sequence does not run
/// (its behaviour is disabled; Awake has published it) and the liquid.
class LevelPiecesTest : public ::testing::Test {
 protected:
  LevelPiecesTest() {
    NameFluidLayers();
    GameObject& fluidObject = GameObject::Create("Fluid");
    fluid = &fluidObject.AddComponent<Fluid>();
    // The game seeds the random generator when it wakes: from the clock unless a seed is set,
    // which would make the emitter's placement differ from run to run.
    Game::SetRandomSeed(1);
    GameObject& gameObject = GameObject::Create("Game");
    gameObject.SetActive(false);
    game = &gameObject.AddComponent<Game>();
    game->SetEnabled(false);
    game->fluid = fluid;
    gameObject.SetActive(true);
  }
  ~LevelPiecesTest() override {
    Game::SetRandomSeed(std::nullopt);
    LayerMask::ResetLayerNames();
  }

  /// A level root with `paths` (path 0 the outline, later paths channels) and a sprite of
  /// `spriteSize`, placed as a level is when created; rotated by `degrees` and scaled by
  /// `scale` after creation.
  LevelObject& MakeLevel(const PolygonCollider2D::PathList& paths, Vector2 spriteSize = {300.0f, 300.0f},
                         float degrees = 0.0f, float scale = 1.0f) {
    GameObject& root = GameObject::Create("level");
    root.SetActive(false);
    root.SetLayer(kCollidersLayer);
    LevelObject& level = root.AddComponent<LevelObject>();
    auto& sprite = root.AddComponent<SpriteRenderer>();
    sprite.SetSprite(TestSprite(spriteSize));
    sprite.SetColor(Color(0.5f, 0.5f, 0.5f, 0.5f));
    root.AddComponent<PolygonCollider2D>().SetPaths(paths);
    root.SetActive(true);
    root.transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, degrees));
    root.transform().SetLocalScale(Vector3(scale));
    return level;
  }

  /// The main camera of the master scene, 284.44 units high, at (0, 20, 10).
  Camera& MakeCamera() {
    Screen::SetResolution(1080, 1920);
    GameObject& object = GameObject::Create("Camera");
    object.transform().SetPosition({0, 20, 10});
    Camera& camera = object.AddComponent<Camera>();
    camera.SetMainCamera(true);
    camera.SetOrthographicSize(160.0f * 1920.0f / 1080.0f);
    game->MainCamera = &camera;
    return camera;
  }

  /// A HUD on an overlay canvas with three key icons along the top left and three quest icons
  /// along the top right, turned by 10 degrees.
  HUD& MakeHud() {
    GameObject& root = GameObject::CreateWith<RectTransform>("HUD");
    root.SetActive(false);
    root.AddComponent<Canvas>();
    HUD& hud = root.AddComponent<HUD>();
    GameObject& keysObject = GameObject::CreateWith<RectTransform>("TopKeys", &root.transform());
    TopKeys& keys = keysObject.AddComponent<TopKeys>();
    GameObject& questObject = GameObject::CreateWith<RectTransform>("LevelUI", &root.transform());
    LevelUI& levelUI = questObject.AddComponent<LevelUI>();
    for (int i = 0; i < 3; ++i) {
      keys.keys.emplace_back(&Icon(keysObject, {0, 1}, {60.0f + 80.0f * i, -60.0f}));
      Image& quest = Icon(questObject, {1, 1}, {-60.0f - 80.0f * i, -60.0f});
      quest.transform().SetLocalEulerAngles({0, 0, 10});
      levelUI.questItems.emplace_back(&quest);
    }
    hud.keys = &keys;
    hud.levelUI = &levelUI;
    root.SetActive(true);
    return hud;
  }

  /// Adds a resting particle of colour `color` at `pos`; its index.
  std::int32_t AddParticle(Vector2 pos, std::uint16_t color = 0) { return fluid->AddParticle(pos, Vector2(0.0f), color); }

  Engine engine{EngineConfig{.seed = 1}};
  Fluid* fluid = nullptr;
  Game* game = nullptr;
};

}  // namespace fm::testing
