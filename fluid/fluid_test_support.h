// Test helpers for the liquid: a fixture with an engine, the project's layers and a Fluid; walls
// and triggers; a special collider that writes what it hears into a journal.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/layer_mask.h"
#include "fluid/fluid.h"
#include "fluid/fluid_layers.h"
#include "fluid/special_colliders.h"
#include "fluid/special_fluid_collider.h"

namespace fm::testing {

/// A fresh engine with the liquid's layers named and a Fluid of the default (Low) quality.
class FluidTest : public ::testing::Test {
 protected:
  FluidTest() { NameFluidLayers(); }
  ~FluidTest() override { LayerMask::ResetLayerNames(); }

  /// A solid box on the "Colliders" layer.
  static BoxCollider2D& AddWall(Vector2 center, Vector2 size) {
    GameObject& wall = GameObject::Create("wall");
    wall.SetLayer(kCollidersLayer);
    wall.transform().SetPosition({center.x, center.y, 0.0f});
    auto& box = wall.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    return box;
  }

  /// A trigger disc on `layer`.
  static CircleCollider2D& AddTrigger(Vector2 center, float radius, int layer) {
    GameObject& object = GameObject::Create("trigger");
    object.SetLayer(layer);
    object.transform().SetPosition({center.x, center.y, 0.0f});
    auto& circle = object.AddComponent<CircleCollider2D>();
    circle.SetRadius(radius);
    circle.SetIsTrigger(true);
    return circle;
  }

  Engine engine{EngineConfig{.seed = 7}};
  Fluid& fluid = GameObject::Create("Fluid").AddComponent<Fluid>();
};

/// The events a journal records, one string each.
using Journal = std::vector<std::string>;

/// A special collider that writes "label.start", "label.hit <pid>" and "label.end".
class JournalCollider : public Behaviour, public ISpecialFluidCollider {
 public:
  JournalCollider() = default;
  JournalCollider(Journal& journal, std::string label, bool oncePerStep = true)
      : journal_(&journal), label_(std::move(label)), oncePerStep_(oncePerStep) {}

  void OnStartSpecialCollisions() override { Note("start"); }
  void OnCollideWithParticle(std::int32_t pid, Collider2D* hit) override {
    Note("hit " + std::to_string(pid));
    lastHit = hit;
  }
  void OnEndSpecialCollisions() override { Note("end"); }
  bool CheckCollisionsOnlyOncePerStep() override { return oncePerStep_; }

  /// The collider of the last report.
  Collider2D* lastHit = nullptr;

 private:
  void Note(const std::string& what) {
    if (journal_ != nullptr) journal_->push_back(label_ + "." + what);
  }

  Journal* journal_ = nullptr;
  std::string label_;
  bool oncePerStep_ = true;
};

/// A controller standing in for the game's: the registry and nothing else.
class TestController : public SpecialColliders {};

}  // namespace fm::testing
