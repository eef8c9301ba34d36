// ScriptedInput: a timeline of pointer and key events played one frame at a time, for
// tests and the autoplay bot. Events are written at a cursor frame (0 = the next frame
// the engine runs) and the cursor moves on with Wait and Drag.
//
//   ScriptedInput script;
//   script.Drag(Vector2(540, 400), Vector2(900, 1200), 30);   // press, 30 moves, release
//   script.Wait(10).Key(KeyCode::RightArrow);
//   while (!script.done()) engine.Step();
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"

namespace fm {

/// Plays scripted input events, frame by frame, while it exists.
class ScriptedInput final : public InputSource {
 public:
  /// An empty script, fed from the next input stage on (an engine must be running).
  ScriptedInput() = default;

  /// Presses the primary button at `position` in the cursor frame.
  ScriptedInput& PressAt(Vector2 position);
  /// Moves the pointer to `position` in the cursor frame.
  ScriptedInput& MoveTo(Vector2 position);
  /// Releases the primary button where the pointer last was, in the cursor frame.
  ScriptedInput& Release();
  /// Presses `key` in the cursor frame and releases it in the next.
  ScriptedInput& Key(KeyCode key);
  /// Queues any event in the cursor frame.
  ScriptedInput& Add(const InputEvent& event);
  /// Moves the cursor `frames` frames on.
  ScriptedInput& Wait(int frames = 1);
  /// A drag: press at `from` in the cursor frame; in each of the next `frames` frames the
  /// pointer moves an equal step toward `to`, reaching it in the last; release in the
  /// frame after that. The cursor ends on the frame after the release.
  ScriptedInput& Drag(Vector2 from, Vector2 to, int frames);

  /// True once every scripted frame has been played.
  bool done() const { return next_ >= events_.size(); }
  /// Frames to run until the last scripted event has been played.
  int framesLeft() const { return end_ > played_ ? end_ - played_ : 0; }
  /// Drops everything not yet played; the cursor returns to the next frame.
  void Clear();

  /// Queues the events of the frame now starting (called by the input stage).
  void PumpFrame() override;

 private:
  struct Step {
    int frame = 0;  // in frames played since the script began
    InputEvent event;
  };
  ScriptedInput& At(int frame, const InputEvent& event);

  std::vector<Step> events_;  // in frame order, stable within a frame
  std::size_t next_ = 0;      // first event not yet played
  int played_ = 0;            // frames played
  int cursor_ = 0;            // frame that new events go to
  int end_ = 0;               // one past the last frame holding an event
  Vector2 last_{0.0f};        // where the scripted pointer last was
};

}  // namespace fm
