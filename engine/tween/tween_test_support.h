// Test helpers for the tweening facility: an engine with a sized pool, and a component
// with a colour, a fill amount and an anchored position, as UI widgets have.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"

namespace fm::testing {

/// A fresh engine (1/60 s frames) with a pool of 2000 tweens, and one object to animate.
class TweenTest : public ::testing::Test {
 protected:
  TweenTest() { Tweens::Init(2000); }

  /// Runs frames until `done` holds (at most `limit`); returns the frame count at that point.
  template <class Predicate>
  int RunUntil(Predicate done, int limit = 10000) {
    for (int i = 0; i < limit && !done(); ++i) engine.Step();
    return Time::frameCount();
  }

  Engine engine;
  GameObject& object = GameObject::Create("tweened");
};

/// A component with the accessors that property tweens look for.
class Widget : public Component {
 public:
  Vector4 color() const { return color_; }
  void SetColor(Vector4 color) { color_ = color; }
  float fillAmount() const { return fill_; }
  void SetFillAmount(float fill) { fill_ = fill; }
  Vector2 anchoredPosition() const { return anchored_; }
  void SetAnchoredPosition(Vector2 position) { anchored_ = position; }

 private:
  Vector4 color_{1.0f};
  float fill_ = 0.0f;
  Vector2 anchored_{0.0f};
};

}  // namespace fm::testing
