/*
 * Drives the engine one frame at a time: pending SDL events are turned into engine calls, the
 * engine steps, and a paced run then sleeps out the rest of the frame. Events come first so that a
 * quit or pause takes effect before the step.
 */
#include "engine/platform/app_loop.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace fm {

namespace {

// Frame rate of a paced loop when the game sets none.
constexpr int kDefaultFrameRate = 60;

// SDL's event subsystem for the loop's lifetime (also turns Ctrl-C into a quit event).
class SdlEvents {
 public:
  SdlEvents() : ready_(SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    if (!ready_) Debug::LogWarning(std::string("no SDL events (quit and pause are not reported): ") + SDL_GetError());
  }
  ~SdlEvents() {
    if (ready_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  // A copy would shut the event subsystem down a second time.
  SdlEvents(const SdlEvents&) = delete;
  SdlEvents& operator=(const SdlEvents&) = delete;

  void Dispatch(Engine& engine) const {
    if (!ready_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_QUIT:
          engine.Quit();
          break;
        case SDL_APP_WILLENTERBACKGROUND:
          engine.SetApplicationPaused(true);
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          engine.SetApplicationPaused(false);
          break;
        default:
          break;
      }
    }
  }

 private:
  bool ready_;
};

// Sleeps until `frameStart` + one frame at the target rate.
void WaitForFrameEnd(Uint64 frameStart) {
  // A target rate of zero or less means none is set.
  const int rate = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : kDefaultFrameRate;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 frameEnd = frameStart + frequency / static_cast<Uint64>(rate);
  for (Uint64 now = SDL_GetPerformanceCounter(); now < frameEnd; now = SDL_GetPerformanceCounter()) {
    // Sleeps one millisecond short because SDL_Delay may overshoot: with 9.4 ms left it asks for
    // 8, and the last stretch is polled with zero delays. A frame already past its end does not
    // wait.
    const Uint64 remainingMs = (frameEnd - now) * 1000 / frequency;
    SDL_Delay(remainingMs > 1 ? static_cast<Uint32>(remainingMs - 1) : 0);
  }
}

}  // namespace

std::int64_t RunApplicationLoop(Engine& engine, const LoopConfig& config) {
  const SdlEvents events;
  std::int64_t frames = 0;
  while (!engine.quitRequested() && (config.frames < 0 || frames < config.frames)) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    events.Dispatch(engine);
    // A quit event ends the loop before the step, so that frame is not counted.
    if (engine.quitRequested()) break;
    engine.Step();
    ++frames;
    if (config.paced) WaitForFrameEnd(frameStart);
  }
  // Reached after the frame limit too; following a quit event this is a repeated call.
  engine.Quit();
  return frames;
}

}  // namespace fm
