/*
 * Owns every started routine and drives it from wait to wait. Start runs a routine at once; each
 * co_await stores its wait through Suspend, and the two frame steps scan the list and resume the
 * entries whose wait is met. Ending happens in two stages: End frees the coroutine frames, while
 * Compact later erases the list entry. The depth counter holds Compact back while a routine or
 * step is active, so references and indexes into the list stay usable.
 */
#include "engine/core/coroutine_scheduler.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace fm {

namespace {

// Lets a wait of whole frames (0.5 s at 1/60 s) end on time despite float rounding.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

using detail::RoutineState;
using detail::WaitKind;

CoroutineScheduler::CoroutineScheduler(const TimeState& time) : time_(time) {}

CoroutineScheduler::~CoroutineScheduler() { StopEverything(); }

CoroutineHandle CoroutineScheduler::Start(Coroutine routine, Behaviour* owner) {
  if (routine.done()) return {};
  if (owner != nullptr && !World::CanRunRoutines(*owner)) {
    Debug::LogWarning("StartCoroutine: '" + owner->name() +
                      "' is inactive or being destroyed; the routine does not start");
    return {};
  }
  auto owned = std::make_unique<RoutineState>();
  RoutineState& state = *owned;
  state.scheduler = this;
  state.id = nextId_++;
  state.owner = owner;
  state.hasOwner = owner != nullptr;
  state.root = routine.Release();
  state.leaf = state.root;
  // This must precede the first resume, because the awaitables reach the scheduler through this
  // pointer.
  state.root.promise().state = &state;
  if (owner != nullptr) ++owner->routineCount_;
  routines_.push_back(std::move(owned));
  Resume(state);
  // The entry outlives End, so its id is readable even if the routine has already finished; the
  // caller then gets a non-zero handle that is no longer running.
  return {state.id};
}

void CoroutineScheduler::Resume(RoutineState& state) {
  ++depth_;
  state.running = true;
  state.wait = WaitKind::None;
  state.leaf.resume();
  state.running = false;
  // Only the root decides: an inner routine that ends hands control to its awaiter within the same
  // resume().
  if (state.root.done()) state.over = true;
  // Also true when the routine was stopped while it ran; its frames could not be destroyed until
  // it suspended.
  if (state.over) End(state);
  --depth_;
}

void CoroutineScheduler::End(RoutineState& state) {
  state.over = true;
  // An empty root means the frames are already gone. This keeps the owner's count from dropping
  // twice, also when a destructor inside the frame stops the same routine again.
  if (!state.root) return;
  // Destroying the outer frame destroys the inner routines it awaits.
  std::exchange(state.root, {}).destroy();
  state.leaf = {};
  if (Behaviour* owner = state.owner.get()) --owner->routineCount_;
}

RoutineState* CoroutineScheduler::FindRunning(CoroutineHandle routine) const {
  for (const auto& state : routines_) {
    if (state->id == routine.id) return state->over ? nullptr : state.get();
  }
  return nullptr;
}

void CoroutineScheduler::Stop(CoroutineHandle routine, const Behaviour* owner) {
  RoutineState* state = FindRunning(routine);
  if (state == nullptr) return;
  if (owner != nullptr && state->owner.get() != owner) return;
  state->over = true;
  // A routine that stops itself ends when it next waits, back in Resume.
  if (!state->running) End(*state);
}

void CoroutineScheduler::StopAll(const Behaviour& owner) {
  // An index is used because End runs destructors of frame locals, which may start routines and
  // reallocate the vector.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& state = *routines_[i];
    if (state.over || state.owner.get() != &owner) continue;
    state.over = true;
    if (!state.running) End(state);
  }
}

void CoroutineScheduler::StopEverything() {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& state = *routines_[i];
    state.over = true;
    if (!state.running) End(state);
  }
  Compact();
}

bool CoroutineScheduler::IsRunning(CoroutineHandle routine) const { return FindRunning(routine) != nullptr; }

std::size_t CoroutineScheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& state) { return !state->over; }));
}

void CoroutineScheduler::Suspend(Coroutine::Handle routine, WaitKind kind, double seconds,
                                 bool (*condition)(const void*), const void* context) {
  RoutineState& state = *routine.promise().state;
  state.leaf = routine;
  state.wait = kind;
  state.waitFrame = time_.frameCount;
  // Lets a later step tell whether this wait began before it or during it.
  state.waitSerial = stepSerial_;
  state.wakeTime = time_.time + seconds;
  state.condition = condition;
  state.conditionContext = context;
}

template <class IsReady>
void CoroutineScheduler::ResumeReady(IsReady isReady) {
  // If this step raises the serial from 4 to 5, a wait made during it stores 5 and fails the test
  // 5 < 5; the next step has 6 and accepts it.
  const std::uint64_t serial = ++stepSerial_;
  ++depth_;
  // Routines started during the step have already run; they wait for the next one.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState& state = *routines_[i];
    if (state.over || state.running) continue;
    // hasOwner separates a routine whose owner has since been destroyed from an engine routine,
    // which never had one.
    if (state.hasOwner && !state.owner) {
      End(state);
    } else if (isReady(state, serial)) {
      Resume(state);
    }
  }
  --depth_;
  Compact();
}

void CoroutineScheduler::ResumeFrameWaits() {
  ResumeReady([this](const RoutineState& state, std::uint64_t serial) {
    switch (state.wait) {
      case WaitKind::NextFrame:
        return state.waitFrame < time_.frameCount;
      case WaitKind::Seconds:
        // The frame test makes even Seconds{0} wait for a later frame.
        return state.waitFrame < time_.frameCount && time_.time + kTimeTolerance >= state.wakeTime;
      case WaitKind::Condition:
        // The serial is tested first, so a predicate is not called again in the step in which its
        // wait began.
        return state.waitSerial < serial && state.condition(state.conditionContext);
      case WaitKind::None:
      case WaitKind::EndOfFrame:
        break;
    }
    return false;
  });
}

void CoroutineScheduler::ResumeEndOfFrameWaits() {
  ResumeReady([](const RoutineState& state, std::uint64_t serial) {
    return state.wait == WaitKind::EndOfFrame && state.waitSerial < serial;
  });
}

void CoroutineScheduler::Compact() {
  if (depth_ > 0) return;
  std::erase_if(routines_, [](const auto& state) { return state->over && !state->running && !state->root; });
}

}  // namespace fm
