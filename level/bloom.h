// Bloom: a glow post effect on the game camera, as the game switches and tunes it. The game
// camera carries three of them: a configurable one whose blur radius the game sets (1 tight,
// 2 wider, 3 widest) and two mobile ones that are only ever switched. What the effect draws
// comes with the camera's post-effect chain; here it is its switch and its settings.
#pragma once

#include "engine/core/behaviour.h"

namespace fm {

/// A bloom post effect: enabled flag (the behaviour's) and blur radius.
class Bloom final : public Behaviour {
 public:
  Bloom() = default;
  Bloom(const Bloom& other) = default;

  /// Blur radius of the glow: 1, 2 and 3 go from tight to wide.
  float blurSize = 1.0f;
  /// Brightness threshold above which pixels glow (0 to 1).
  float threshold = 0.25f;
  /// Strength of the glow added back.
  float intensity = 1.0f;
};

}  // namespace fm
