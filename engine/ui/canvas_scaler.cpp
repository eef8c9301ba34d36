/*
 * Turns a screen size into the canvas scale factor, either the fixed one or a blend of the two
 * screen-to-reference ratios.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

namespace fm {

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f ||
      referenceResolution.y <= 0.0f) {
    return 1.0f;
  }
  // Opposite ratios cancel in log space: 2 and 0.5 give logs 1 and -1, so match 0.5 yields factor
  // 1.
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  const float match = Clamp01(matchWidthOrHeight);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace fm
