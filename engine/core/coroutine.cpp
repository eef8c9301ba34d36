/*
 * Connects co_await expressions to the scheduler. A wait finds its scheduler through the
 * RoutineState in the promise and records there what it waits for. Awaiting another Coroutine
 * bypasses the scheduler: control passes straight into the inner frame and, when that ends,
 * straight back. Both moves update the state's leaf, so the scheduler can resume the innermost
 * frame.
 */
#include "engine/core/coroutine.h"

#include <cassert>

#include "engine/core/coroutine_scheduler.h"

namespace fm {

namespace {

CoroutineScheduler& SchedulerOf(Coroutine::Handle routine) {
  detail::RoutineState* state = routine.promise().state;
  assert(state != nullptr && "co_await inside a routine that was never started");
  return *state->scheduler;
}

}  // namespace

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Coroutine::~Coroutine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Coroutine::await_suspend(Handle awaiting) noexcept {
  detail::RoutineState* state = awaiting.promise().state;
  assert(state != nullptr && "co_await inside a routine that was never started");
  promise_type& inner = handle_.promise();
  // Sharing the outer routine's state lets a wait at any depth suspend the whole chain as one
  // routine.
  inner.state = state;
  inner.awaiting = awaiting;
  state->leaf = handle_;
  return handle_;
}

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  if (promise.awaiting) {
    promise.state->leaf = promise.awaiting;
    return promise.awaiting;
  }
  // A root routine has no awaiter, so control returns to the resume() call in the scheduler, which
  // then sees done() and frees the frame.
  return std::noop_coroutine();
}

void NextFrame::await_suspend(Coroutine::Handle routine) const noexcept {
  SchedulerOf(routine).Suspend(routine, detail::WaitKind::NextFrame);
}

void Seconds::await_suspend(Coroutine::Handle routine) const noexcept {
  SchedulerOf(routine).Suspend(routine, detail::WaitKind::Seconds, seconds);
}

void EndOfFrame::await_suspend(Coroutine::Handle routine) const noexcept {
  SchedulerOf(routine).Suspend(routine, detail::WaitKind::EndOfFrame);
}

namespace detail {

void WaitForCondition(Coroutine::Handle routine, bool (*condition)(const void*), const void* context) noexcept {
  SchedulerOf(routine).Suspend(routine, WaitKind::Condition, 0.0, condition, context);
}

}  // namespace detail

}  // namespace fm
