// Tests only: a master scene with a game controller (its start-up sequence held back) and the
// liquid, small mazes built in code, and helpers that play the special-collider protocol.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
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

/// An engine with the project's layers, a game controller whose start-up sequence does not run
/// (its behaviour is disabled; Awake has published it) and the liquid.
class LevelPiecesTest : public ::testing::Test {
 protected:
  LevelPiecesTest() {
    NameFluidLayers();
    GameObject& fluidObject = GameObject::Create("Fluid");
    fluid = &fluidObject.AddComponent<Fluid>();
    GameObject& gameObject = GameObject::Create("Game");
    gameObject.SetActive(false);
    game = &gameObject.AddComponent<Game>();
    game->SetEnabled(false);
    game->fluid = fluid;
    gameObject.SetActive(true);
  }
  ~LevelPiecesTest() override { LayerMask::ResetLayerNames(); }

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

  /// Adds a resting particle of colour `color` at `pos`; its index.
  std::int32_t AddParticle(Vector2 pos, std::uint16_t color = 0) { return fluid->AddParticle(pos, Vector2(0.0f), color); }

  Engine engine{EngineConfig{.seed = 1}};
  Fluid* fluid = nullptr;
  Game* game = nullptr;
};

}  // namespace fm::testing
