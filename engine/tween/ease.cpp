/*
 * Evaluates the curve formulas directly, without clamping t or the result.
 */
#include "engine/tween/ease.h"

#include <cassert>
#include <cmath>

namespace fm {

namespace {

// Constants of the back curve: 1.70158 is the overshoot amount s, 2.70158 is s + 1.
constexpr float kBackOvershoot = 1.70158f;
// Must stay kBackOvershoot + 1: at t = 0, u is -1 and the curve gives 1 - 2.70158 + 1.70158 = 0.
constexpr float kBackOvershootPlusOne = 2.70158f;
constexpr float kExpoSteepness = 10.0f;

}  // namespace

float EaseCurve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutExpo:
      return 1.0f - std::exp2(-kExpoSteepness * t);
    case Ease::InExpo:
      return std::exp2(kExpoSteepness * (t - 1.0f));
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + u * u * (kBackOvershootPlusOne * u + kBackOvershoot);
    }
    case Ease::InPower:
      return std::pow(t, kPowerEaseExponent);
  }
  // Reached only by a value outside the enum; with asserts disabled it acts as Linear.
  assert(false && "unknown ease");
  return t;
}

}  // namespace fm
