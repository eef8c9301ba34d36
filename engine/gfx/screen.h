// Screen: the size of the game's drawing surface in pixels. The windowed loop sets it
// from the window; headless runs keep the default portrait phone size or set their own.
#pragma once

namespace fm {

/// The drawing surface's size in pixels.
class Screen {
 public:
  /// Width in pixels (1080 until set).
  static int width();
  /// Height in pixels (1920 until set).
  static int height();
  /// Sets the size (both above 0).
  static void SetResolution(int width, int height);
};

}  // namespace fm
