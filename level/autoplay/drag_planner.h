// DragPlanner: turns the rotation the bot wants each frame into the pointer a player's finger
// would give, for the drag area that turns the level.
//
// The drag area smooths the pointer (each frame its point moves 30% of the way toward the
// pointer), converts the smoothed point to world units and, once it has moved more than 0.1
// units from where the last turn was applied, turns the level by one degree per world unit,
// counter-clockwise when the point moves counter-clockwise around the screen centre (the world
// point taken once before the first frame). The planner keeps a copy of that state and works
// backwards: it puts the next smoothed point exactly the wanted number of units from the last
// applied point, moving round the screen centre (on a circle of about 0.3 view widths when the
// centre is on screen), and sets the pointer where the smoothing will carry it there. Because
// the smoothed point is steered directly, the rotation stops when asked to: no turn carries on
// after the finger has stopped. The pointer is pressed when a turn is first wanted, lifted
// after a while without turning, and lifted and pressed again elsewhere when it would leave
// the screen.
#pragma once

#include "engine/core/math.h"
#include "level/autoplay/screen_view.h"

namespace fm::autoplay {

/// What the pointer does in one frame.
struct PointerCommand {
  /// The kinds of pointer frame.
  enum class Kind {
    None,     ///< The pointer is up and stays up.
    Press,    ///< The pointer goes down at `position`.
    Move,     ///< The pointer, held, moves to `position` (or stays there).
    Release,  ///< The pointer comes up at `position`.
  };
  Kind kind = Kind::None;
  Vector2 position{0.0f};  ///< Screen pixels.
};

/// Tuning of the planner.
struct DragSettings {
  float homeRadius = 0.3f;        ///< Radius of the circle the finger keeps to, in view widths.
  float screenMargin = 0.03f;     ///< Room kept from the screen's edges, in screen widths.
  int releaseAfterIdleFrames = 45;///< Frames without turning before the finger is lifted.
};

/// Plans pointer frames that turn the level by wanted amounts.
class DragPlanner {
 public:
  /// Pointer travel (world units) below which the drag area does not turn the level.
  static constexpr float kDeadZone = 0.1f;
  /// Share of the way the drag area's smoothed point moves toward the pointer each frame.
  static constexpr float kSmoothing = 0.3f;

  /// A planner for a drag area whose screen centre is the world point `centerOfScreen`.
  explicit DragPlanner(Vector2 centerOfScreen, DragSettings settings = {});

  /// The pointer for the coming frame that turns the level by `degrees` (counter-clockwise
  /// positive), seen through `view` (the camera as the drag area will use it). Turns of at most
  /// the dead zone are not made; a press makes no turn in its own frame.
  PointerCommand Plan(float degrees, const ScreenView& view);

  /// Lifts the pointer now (when the drag area did not take the press, say): the release.
  PointerCommand Lift();
  /// Whether the pointer is held.
  bool held() const { return held_; }
  /// The drag area's smoothed point as the planner expects it, screen pixels.
  Vector2 smoothedPoint() const { return smoothed_; }

 private:
  PointerCommand Press(float sign, const ScreenView& view);

  Vector2 center_;
  DragSettings settings_;
  bool held_ = false;
  Vector2 pointer_{0.0f};    // where the pointer was put last
  Vector2 smoothed_{0.0f};   // the drag area's smoothed point (screen)
  Vector2 dragStart_{0.0f};  // the drag area's last applied point (world)
  int idleFrames_ = 0;
};

}  // namespace fm::autoplay
