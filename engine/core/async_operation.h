// AsyncOperation: the progress of a scene load or unload. It can be polled
// (progress, isDone), given completion callbacks, or awaited by a routine:
//   co_await SceneManager::LoadSceneAsync("vatu06");
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/status.h"

namespace fm {

/// Handle to an operation that finishes over one or more frames.
class AsyncOperation {
 public:
  /// An operation that is already done (used for requests with nothing to do).
  AsyncOperation();

  /// Progress from 0 to 1; 1 once done.
  float progress() const { return state_->progress; }
  /// True once the operation has finished, successfully or not.
  bool isDone() const { return state_->done; }
  /// The outcome; meaningful once done.
  const Status& status() const { return state_->status; }
  /// Runs `callback` when the operation finishes (at once if it already has).
  void OnCompleted(std::function<void()> callback);

  /// Awaiting an operation waits until it is done.
  bool await_ready() const noexcept { return isDone(); }
  void await_suspend(Coroutine::Handle routine) const noexcept;
  void await_resume() const noexcept {}

  /// A new pending operation at progress 0 (engine side).
  static AsyncOperation Pending();
  /// Reports progress (engine side).
  void SetProgress(float progress) { state_->progress = progress; }
  /// Finishes the operation with `status` and runs the completion callbacks (engine side).
  void Complete(Status status);

 private:
  struct State {
    float progress = 0.0f;
    bool done = false;
    Status status = Status::Ok();
    std::vector<std::function<void()>> callbacks;
  };
  static bool IsDone(const void* state);

  std::shared_ptr<State> state_;
};

}  // namespace fm
