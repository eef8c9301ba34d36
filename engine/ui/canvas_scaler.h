// CanvasScaler: how many screen pixels one canvas unit covers. With ScaleWithScreenSize the
// canvas keeps the proportions of a reference resolution: the scale factor is interpolated
// in log space between the width ratio (match 0) and the height ratio (match 1):
//
//   factor = 2 ^ lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), match)
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace fm {

/// Scaling of the canvas on the same object.
class CanvasScaler final : public Behaviour {
 public:
  /// How the scale factor is chosen.
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  CanvasScaler() = default;
  CanvasScaler(const CanvasScaler& other) = default;

  /// How the scale factor is chosen.
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  /// The factor used with ConstantPixelSize.
  float scaleFactor = 1.0f;
  /// The resolution the layouts are authored for (canvas units).
  Vector2 referenceResolution{640.0f, 1136.0f};
  /// 0 matches the width to the reference, 1 the height; values between blend in log space.
  float matchWidthOrHeight = 0.0f;

  /// Screen pixels per canvas unit on a screen of `screenSize` pixels.
  float ComputeScaleFactor(Vector2 screenSize) const;
};

}  // namespace fm
