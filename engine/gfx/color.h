// Color: four floats from 0 to 1 (r, g, b, a). It is a Vector4, so colours and
// vectors mix freely (c.r == c.x, c.a == c.w) and tween like any four-float value.
#pragma once

#include "engine/core/math.h"

namespace fm {

/// A colour as four floats from 0 to 1: r, g, b, a.
using Color = Vector4;

/// Opaque white.
inline constexpr Color kColorWhite{1.0f, 1.0f, 1.0f, 1.0f};
/// Opaque black.
inline constexpr Color kColorBlack{0.0f, 0.0f, 0.0f, 1.0f};
/// Fully transparent black.
inline constexpr Color kColorClear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace fm
