/*
 * Copies of a handle share one state, so completing any copy finishes them all. Callbacks wait in
 * that state until completion, while an awaiting routine is given a condition that reads its done
 * flag.
 */
#include "engine/core/async_operation.h"

#include <utility>

namespace fm {

AsyncOperation::AsyncOperation() : state_(std::make_shared<State>()) {
  state_->progress = 1.0f;
  state_->done = true;
}

AsyncOperation AsyncOperation::Pending() {
  AsyncOperation operation;
  operation.state_->progress = 0.0f;
  operation.state_->done = false;
  return operation;
}

void AsyncOperation::OnCompleted(std::function<void()> callback) {
  if (state_->done) {
    callback();
    return;
  }
  state_->callbacks.push_back(std::move(callback));
}

void AsyncOperation::Complete(Status status) {
  // Done is set before the callbacks run, so one registered from inside a callback runs at once.
  state_->progress = 1.0f;
  state_->done = true;
  state_->status = std::move(status);
  // Keep the state alive while callbacks run; one of them may drop the last handle.
  std::shared_ptr<State> keep = state_;
  std::vector<std::function<void()>> callbacks = std::move(keep->callbacks);
  keep->callbacks.clear();
  for (auto& callback : callbacks) callback();
}

bool AsyncOperation::IsDone(const void* state) { return static_cast<const State*>(state)->done; }

void AsyncOperation::await_suspend(Coroutine::Handle routine) const noexcept {
  // The raw pointer owns nothing; a handle must outlive the wait.
  detail::WaitForCondition(routine, &IsDone, state_.get());
}

}  // namespace fm
