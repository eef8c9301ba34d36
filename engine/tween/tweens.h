// Tweens: the tweening facility as a whole. Size it once at start-up; each tween,
// delayed call, sequence and sequence callback takes one preallocated record.
//
//   Tweens::Init(2000);
//
// Tweens advance at the engine's tween stage (after routines, before LateUpdate).
// Starting a tween when every record is taken still works: the pool doubles, with a
// warning in the log, so that no animation and no completion callback is ever lost.
#pragma once

#include "engine/core/object.h"

namespace fm {

/// The tweening facility.
class Tweens {
 public:
  /// Preallocates `capacity` tween records (an engine must be running).
  static void Init(int capacity);
  /// Records the pool holds.
  static int capacity();
  /// Records in use now.
  static int activeCount();
  /// Stops every tween whose target is `target`; with `complete`, plays each to its end first.
  /// Returns how many were stopped.
  static int Kill(const Object& target, bool complete = false);
  /// Stops every tween; with `complete`, plays each to its end first.
  static void KillAll(bool complete = false);
};

/// Stops the tweens animating `target` (shorthand for Tweens::Kill).
inline int DOKill(const Object& target, bool complete = false) { return Tweens::Kill(target, complete); }

}  // namespace fm
