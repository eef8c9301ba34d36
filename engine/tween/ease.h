// Ease curves of the tweens. A tween at elapsed fraction t (0 to 1) of its duration
// has the value from + (to - from) * EaseCurve(ease, t).
#pragma once

namespace fm {

/// The ease curves a tween can follow.
enum class Ease {
  Linear,   // t
  OutExpo,  // 1 - 2^(-10 t): fast start, slow end
  InExpo,   // 2^(10 (t - 1)): slow start, fast end
  OutBack,  // 1 + (t - 1)^2 (2.70158 (t - 1) + 1.70158): overshoots by about 10 % before settling
  InPower,  // t^(10/3): slow start, fast end
};

/// Exponent of the InPower curve: the float nearest to 10/3.
inline constexpr float kPowerEaseExponent = 10.0f / 3.0f;

/// The curve `ease` at fraction `t` (0 <= t <= 1), exactly as the formula gives it: the
/// exponential curves reach 0 and 1 only in the limit (a tween ends on its end value anyway).
float EaseCurve(Ease ease, float t);

}  // namespace fm
