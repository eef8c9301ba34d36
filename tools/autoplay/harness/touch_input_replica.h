// TouchInputReplica: the drag area's rule for turning pointer motion into level rotation, as the
// game states it, for the development harness and the planner's tests. Not used by the bot.
//
//   press:        smoothed = pointer; dragStart = world(pointer)
//   each frame held after the press:
//                 smoothed += (pointer − smoothed) × 0.3; w = world(smoothed); d = w − dragStart
//                 if |d| > 0.1: turn by ±|d| degrees (− when the signed angle from
//                 dragStart − centre to w − centre is negative), dragStart = w
#pragma once

#include "engine/core/math.h"
#include "level/autoplay/drag_planner.h"
#include "level/autoplay/screen_view.h"

namespace fm::autoplay::harness {

/// The drag area's state and rule.
class TouchInputReplica {
 public:
  /// A drag area whose screen centre is the world point `centerOfScreen`.
  explicit TouchInputReplica(Vector2 centerOfScreen) : center_(centerOfScreen) {}

  /// Feeds one pointer frame seen through `view`; returns the degrees the level turns.
  float Apply(const PointerCommand& command, const ScreenView& view);

 private:
  Vector2 center_;
  bool held_ = false;
  Vector2 pointer_{0.0f};
  Vector2 lastProcessedMousePos_{0.0f};
  Vector2 dragStartPos_{0.0f};
};

}  // namespace fm::autoplay::harness
