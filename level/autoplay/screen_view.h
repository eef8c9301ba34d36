// ScreenView: the main camera's orthographic view as the pointer sees it, with the camera's
// conversions between screen pixels (origin bottom-left, y up) and world positions.
#pragma once

#include "engine/core/math.h"

namespace fm::autoplay {

/// An unturned orthographic camera over a screen.
struct ScreenView {
  Vector2 cameraPosition{0.0f};   ///< World position of the camera.
  float orthographicSize = 1.0f;  ///< Half the view's height, world units.
  float pixelWidth = 1.0f;        ///< Screen width, pixels.
  float pixelHeight = 1.0f;       ///< Screen height, pixels.

  /// Half the view's width in world units.
  float halfWidth() const { return orthographicSize * (pixelWidth / pixelHeight); }
  /// The view's width in world units.
  float worldWidth() const { return 2.0f * halfWidth(); }
  /// World point under a screen point.
  Vector2 ScreenToWorld(Vector2 screen) const {
    const Vector2 viewport(screen.x / pixelWidth, screen.y / pixelHeight);
    return cameraPosition +
           Vector2((viewport.x * 2.0f - 1.0f) * halfWidth(), (viewport.y * 2.0f - 1.0f) * orthographicSize);
  }
  /// Screen point over a world point.
  Vector2 WorldToScreen(Vector2 world) const {
    const Vector2 local = world - cameraPosition;
    const Vector2 viewport(local.x / halfWidth() * 0.5f + 0.5f, local.y / orthographicSize * 0.5f + 0.5f);
    return {viewport.x * pixelWidth, viewport.y * pixelHeight};
  }
  /// Whether a screen point lies on the screen, at least `margin` pixels inside its edges.
  bool Contains(Vector2 screen, float margin) const {
    return screen.x >= margin && screen.y >= margin && screen.x <= pixelWidth - margin &&
           screen.y <= pixelHeight - margin;
  }
};

}  // namespace fm::autoplay
