/*
 * Keeps a list of events sorted by frame and hands each frame's share to Input::Enqueue when
 * PumpFrame runs. The writing methods all end in At, which takes an absolute frame: frames played
 * plus the cursor.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <cassert>

namespace fm {

ScriptedInput& ScriptedInput::At(int frame, const InputEvent& event) {
  // PumpFrame matches frames exactly, so an event for a frame already played would never match and
  // would block those after it.
  assert(frame >= played_);
  // After every event already written for that frame, so each frame keeps its order.
  const auto place = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), frame,
                                      [](int f, const Step& step) { return f < step.frame; });
  events_.insert(place, Step{frame, event});
  end_ = std::max(end_, frame + 1);
  // These events carry no pointer position, so `last_` keeps the place where Release will let go.
  if (event.type != InputEvent::Type::KeyDown && event.type != InputEvent::Type::KeyUp &&
      event.type != InputEvent::Type::ReleaseAll) {
    last_ = event.position;
  }
  return *this;
}

ScriptedInput& ScriptedInput::Add(const InputEvent& event) { return At(played_ + cursor_, event); }

ScriptedInput& ScriptedInput::PressAt(Vector2 position) { return Add(InputEvent::PointerDown(position)); }

ScriptedInput& ScriptedInput::MoveTo(Vector2 position) { return Add(InputEvent::PointerMove(position)); }

ScriptedInput& ScriptedInput::Release() { return Add(InputEvent::PointerUp(last_)); }

ScriptedInput& ScriptedInput::Key(KeyCode key) {
  Add(InputEvent::KeyDown(key));
  return At(played_ + cursor_ + 1, InputEvent::KeyUp(key));
}

ScriptedInput& ScriptedInput::Wait(int frames) {
  assert(frames >= 0);
  cursor_ += frames;
  return *this;
}

ScriptedInput& ScriptedInput::Drag(Vector2 from, Vector2 to, int frames) {
  assert(frames >= 1);
  PressAt(from);
  for (int i = 1; i <= frames; ++i) {
    Wait();
    // The last move uses `to` itself, so rounding cannot miss the end point.
    MoveTo(i == frames ? to : from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
  }
  return Wait().Release().Wait();
}

void ScriptedInput::Clear() {
  events_.clear();
  next_ = 0;
  cursor_ = 0;
  end_ = played_;
}

void ScriptedInput::PumpFrame() {
  while (next_ < events_.size() && events_[next_].frame == played_) Input::Enqueue(events_[next_++].event);
  ++played_;
  // The cursor counts from the next frame, so it shrinks as frames play and stops at 0.
  cursor_ = std::max(0, cursor_ - 1);
}

}  // namespace fm
