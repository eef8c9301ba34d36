/*
 * Tracks one held pointer from press to release and converts its smoothed world travel into
 * degrees. A press must come first, since it sets the anchor that later moves are measured from.
 */
#include "tools/autoplay/harness/touch_input_replica.h"

#include <glm/geometric.hpp>

namespace fm::autoplay::harness {

float TouchInputReplica::Apply(const PointerCommand& command, const ScreenView& view) {
  using Kind = PointerCommand::Kind;
  switch (command.kind) {
    case Kind::None:
      return 0.0f;
    case Kind::Release:
      held_ = false;
      return 0.0f;
    case Kind::Press:
      held_ = true;
      pointer_ = command.position;
      lastProcessedMousePos_ = pointer_;
      dragStartPos_ = view.ScreenToWorld(pointer_);
      return 0.0f;
    case Kind::Move:
      break;
  }
  if (!held_) return 0.0f;
  pointer_ = command.position;
  lastProcessedMousePos_ = lastProcessedMousePos_ + (pointer_ - lastProcessedMousePos_) * 0.3f;
  const Vector2 w = view.ScreenToWorld(lastProcessedMousePos_);
  const Vector2 d = w - dragStartPos_;
  const float length = glm::length(d);
  // Below the threshold the anchor stays put, so slow motion adds up over frames until it counts.
  if (!(length > 0.1f)) return 0.0f;
  const Vector2 a = dragStartPos_ - center_;
  const Vector2 b = w - center_;
  // The sign comes from the cross product about the centre; zero counts as positive.
  const float direction = a.x * b.y - a.y * b.x < 0.0f ? -1.0f : 1.0f;
  dragStartPos_ = w;
  return direction * length;
}

}  // namespace fm::autoplay::harness
