// UiEvent: a list of actions run in order when the event is raised (a button's onClick).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace fm {

/// A multicast action without arguments.
class UiEvent {
 public:
  /// Adds `action` to run on every Invoke.
  void AddListener(std::function<void()> action) { listeners_.push_back(std::move(action)); }
  /// Forgets every action.
  void RemoveAllListeners() { listeners_.clear(); }
  /// Number of actions.
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  /// Runs every action in the order added (a copy, so actions may change the list).
  void Invoke() const {
    const std::vector<std::function<void()>> actions = listeners_;
    for (const auto& action : actions) action();
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace fm
