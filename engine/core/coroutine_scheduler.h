// CoroutineScheduler: keeps the started routines and resumes them at the frame
// steps their waits ask for.
//
// When each wait resumes (frame N is the frame in which the routine waits):
//   NextFrame      routine step of frame N+1
//   Seconds{s}     routine step of the first frame after N whose time is at least
//                  the waiting time + s (with a tolerance of 1e-6 s, so 0.5 s at
//                  1/60 s per frame is exactly 30 frames)
//   Until / AsyncOperation   the first routine step, from the one of frame N on if the
//                  wait began before it, in which the condition holds; no wait at all
//                  if it already holds
//   EndOfFrame     end-of-frame step of frame N, or of N+1 if the routine waits
//                  during the end-of-frame step itself
// Routines resume in the order they were started.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/ref.h"

namespace fm {

class Behaviour;
class CoroutineScheduler;
struct TimeState;

namespace detail {

/// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Condition };

/// One started routine: its frames, its owner and its current wait.
struct RoutineState {
  CoroutineScheduler* scheduler = nullptr;
  std::uint64_t id = 0;
  Ref<Behaviour> owner;
  bool hasOwner = false;
  Coroutine::Handle root;
  Coroutine::Handle leaf;  // the innermost routine, the one to resume
  WaitKind wait = WaitKind::None;
  std::int64_t waitFrame = 0;
  std::uint64_t waitSerial = 0;
  double wakeTime = 0.0;
  bool (*condition)(const void*) = nullptr;
  const void* conditionContext = nullptr;
  bool running = false;
  bool over = false;  // finished or stopped; its frames are freed when not running
};

}  // namespace detail

/// Runs the started routines at the frame steps their waits ask for.
class CoroutineScheduler {
 public:
  explicit CoroutineScheduler(const TimeState& time);
  ~CoroutineScheduler();
  CoroutineScheduler(const CoroutineScheduler&) = delete;
  CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

  /// Starts `routine`, owned by `owner` (null: by the engine); runs it to its first wait.
  CoroutineHandle Start(Coroutine routine, Behaviour* owner);
  /// Stops one routine (only if `owner` started it, when given); ended or unknown handles are ignored.
  void Stop(CoroutineHandle routine, const Behaviour* owner = nullptr);
  /// Stops every routine owned by `owner`.
  void StopAll(const Behaviour& owner);
  /// Stops every routine.
  void StopEverything();
  /// True while the routine has neither ended nor been stopped.
  bool IsRunning(CoroutineHandle routine) const;
  /// Number of routines still running.
  std::size_t runningCount() const;

  /// The routine step of the frame: NextFrame, Seconds and condition waits.
  void ResumeFrameWaits();
  /// The end-of-frame step: EndOfFrame waits.
  void ResumeEndOfFrameWaits();

  /// Records that `routine` now waits for `kind` (called by the awaitables).
  void Suspend(Coroutine::Handle routine, detail::WaitKind kind, double seconds = 0.0,
               bool (*condition)(const void*) = nullptr, const void* context = nullptr);

 private:
  template <class IsReady>
  void ResumeReady(IsReady isReady);
  void Resume(detail::RoutineState& state);
  void End(detail::RoutineState& state);
  void Compact();
  detail::RoutineState* FindRunning(CoroutineHandle routine) const;

  const TimeState& time_;
  std::vector<std::unique_ptr<detail::RoutineState>> routines_;
  std::uint64_t nextId_ = 1;
  std::uint64_t stepSerial_ = 1;
  int depth_ = 0;  // nesting of resume loops; compaction waits for zero
};

}  // namespace fm
