// Random: the engine's random generator, a xorshift128 sequence seeded with
// InitState. The same seed gives the same draws on every machine and library
// version (no std:: distributions are involved).
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/math.h"

namespace fm {

/// The engine's global random generator.
class Random {
 public:
  /// The four words of generator state.
  using State = std::array<std::uint32_t, 4>;

  /// Seeds the generator; the same seed always yields the same sequence.
  static void InitState(std::uint32_t seed);
  /// The current state, to restore later with SetState.
  static State state();
  /// Restores a state from state() (it must not be all zero).
  static void SetState(const State& state);

  /// Integer in [min, maxExclusive); `min` when maxExclusive <= min.
  static int Range(int min, int maxExclusive);
  /// Float in [min, max], both ends included.
  static float Range(float min, float max);
  /// Float in [0, 1], both ends included.
  static float value();
  /// Uniform point inside the unit disc (radius <= 1).
  static Vector2 insideUnitCircle();
  /// The next raw 32-bit draw.
  static std::uint32_t NextUInt();
};

}  // namespace fm
