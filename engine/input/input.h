// Input: the pointer and the keys as game code reads them, once per frame.
//
//   if (Input::GetMouseButtonDown(0)) start = camera.ScreenToWorldPoint(Input::mousePosition());
//   if (Input::GetKeyDown(KeyCode::RightArrow)) SkipLevel();
//
// Positions are screen pixels, origin at the bottom-left corner, y up. Events reach the
// input from sources: the SDL feeder (sdl_input.h) in the windowed game, ScriptedInput
// (scripted_input.h) in tests and the bot. They are applied together at the start of
// each frame (the input stage), so "down" and "up" hold for exactly one frame; a press
// and release within one frame report both down and up, and the button is not held.
// After applying them the input sends pointer events to registered handlers
// (pointer_events.h).
#pragma once

#include "engine/core/math.h"
#include "engine/input/input_event.h"
#include "engine/input/key_code.h"

namespace fm {

/// Read access to this frame's pointer and keys, and the queue that sources feed.
class Input {
 public:
  /// Pointer position in screen pixels (z is 0).
  static Vector3 mousePosition();
  /// True while `button` (0 primary, 1 secondary, 2 middle) is held.
  static bool GetMouseButton(int button);
  /// True in the frame `button` went down.
  static bool GetMouseButtonDown(int button);
  /// True in the frame `button` came up.
  static bool GetMouseButtonUp(int button);
  /// True while `key` is held.
  static bool GetKey(KeyCode key);
  /// True in the frame `key` went down.
  static bool GetKeyDown(KeyCode key);
  /// True in the frame `key` came up.
  static bool GetKeyUp(KeyCode key);
  /// True in a frame in which any key went down.
  static bool anyKeyDown();

  /// Queues `event` for the next input stage (an engine must be running).
  static void Enqueue(const InputEvent& event);
  /// Forgets every queued event and everything held.
  static void Reset();
};

/// A producer of input events, asked once a frame at the input stage, before the
/// queued events are applied. Registers itself for its lifetime.
class InputSource {
 public:
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;
  virtual ~InputSource();

  /// Queues this frame's events with Input::Enqueue.
  virtual void PumpFrame() = 0;

 protected:
  /// Registers the source (an engine must be running).
  InputSource();
};

}  // namespace fm
