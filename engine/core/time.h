// Time: the frame clock. Headless runs step it by a fixed 1/60 s per frame, so a run
// is reproducible; a windowed run measures real frame times.
#pragma once

#include <cstdint>

namespace fm {

/// The clock state an Engine keeps (read through Time).
struct TimeState {
  double time = 0.0;           // scaled seconds since the start, including this frame
  double unscaledTime = 0.0;   // real seconds since the start, including this frame
  float deltaTime = 0.0f;      // scaled length of this frame
  float unscaledDeltaTime = 0.0f;
  std::int64_t frameCount = 0;  // frames begun so far (1 during the first frame)
  float timeScale = 1.0f;
  int targetFrameRate = -1;    // -1: platform default
};

/// Read access to the clock of the running engine (zeros when none runs).
class Time {
 public:
  /// Length of the current frame in seconds, scaled by timeScale.
  static float deltaTime();
  /// Length of the current frame in seconds, unscaled.
  static float unscaledDeltaTime();
  /// Scaled seconds since the start, up to the end of the current frame.
  static float time();
  /// time() in double precision.
  static double timeAsDouble();
  /// Unscaled seconds since the start.
  static float unscaledTime();
  /// Number of frames begun so far (1 during the first frame).
  static int frameCount();
  /// Factor applied to deltaTime and time (1 = real speed, 0 = paused).
  static float timeScale();
  /// Sets the time scale (>= 0).
  static void SetTimeScale(float scale);
  /// Frame rate the windowed loop aims for (-1: the display's).
  static int targetFrameRate();
  /// Sets the frame rate the windowed loop aims for.
  static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace fm
