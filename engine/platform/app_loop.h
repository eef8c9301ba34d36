// The application loop: runs engine frames until a frame limit or a quit request,
// turning SDL's quit and background/foreground events into engine calls.
// Headless runs step a fixed 1/60 s per frame as fast as they can; a paced run
// also waits out each frame in real time at the target frame rate.
// (The window and the GL context join this loop later.)
#pragma once

#include <cstdint>

namespace fm {

class Engine;

/// How the loop runs.
struct LoopConfig {
  std::int64_t frames = -1;  // frames to run; -1 runs until the engine is asked to quit
  bool paced = false;        // wait for real time between frames (at Time::targetFrameRate, else 60)
};

/// Runs frames as `config` says, then sends OnApplicationQuit; returns the frames run.
std::int64_t RunApplicationLoop(Engine& engine, const LoopConfig& config);

}  // namespace fm
