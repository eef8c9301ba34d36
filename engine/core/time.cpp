/*
 * Reads and writes the clock state held by the current engine; nothing is stored here except a
 * constant fallback for reads.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace fm {

namespace {

const TimeState& Clock() {
  // Without an engine, reads give the defaults: zero times and frame count, but time scale 1 and
  // target frame rate -1.
  static const TimeState stopped;
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr ? engine->time() : stopped;
}

}  // namespace

float Time::deltaTime() { return Clock().deltaTime; }

float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime; }

float Time::time() { return static_cast<float>(Clock().time); }

double Time::timeAsDouble() { return Clock().time; }

float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }

int Time::frameCount() { return static_cast<int>(Clock().frameCount); }

float Time::timeScale() { return Clock().timeScale; }

// Negative scales become 0, so -2 pauses the clock. Unlike the getters, the setters need a current
// engine.
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = std::max(0.0f, scale); }

int Time::targetFrameRate() { return Clock().targetFrameRate; }

void Time::SetTargetFrameRate(int framesPerSecond) { Engine::Current().time().targetFrameRate = framesPerSecond; }

}  // namespace fm
