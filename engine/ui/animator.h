// Animator: plays named states, each a keyframe clip (animation_clip.h), on its object's
// subtree. Play(name) starts a state at once and poses the subtree at the clip's start; the
// clip then advances with the frame time in Update. At its end a looping clip starts again, a
// state with a `next` state goes on to it, and any other state holds its last pose.
//
//   animator.AddState({.name = "button_show", .clip = ShowClip(), .next = "button_idle"});
//   animator.Play("button_show");
//   animator.AddEventListener([](std::string_view e) { ... });
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/animation_clip.h"

namespace fm {

class Transform;

/// One state of an animator.
struct AnimatorState {
  std::string name;  ///< Name Play() takes.
  AnimationClip clip;  ///< What the state plays.
  std::string next;  ///< State that follows at the clip's end ("" holds the last pose).
  float speed = 1.0f;  ///< Playback speed (above 0).
};

/// Plays named keyframe states on its object's subtree.
class Animator final : public Behaviour {
 public:
  /// Receives the names of the events a playing clip reaches.
  using EventListener = std::function<void(std::string_view eventName)>;

  Animator() = default;
  Animator(const Animator& other);

  /// State played when the object becomes active ("" plays nothing).
  std::string defaultState;

  /// Adds a state, replacing a state of the same name.
  void AddState(AnimatorState state);
  /// True when a state named `name` exists.
  bool HasState(std::string_view name) const;
  /// The states in the order added.
  const std::vector<AnimatorState>& states() const { return states_; }

  /// Starts state `name` from its beginning (an unknown name is ignored and reported false).
  bool Play(std::string_view name);
  /// Name of the state playing or holding its last pose ("" before any Play).
  const std::string& currentState() const { return current_; }
  /// True while state `name` is the current one.
  bool IsInState(std::string_view name) const { return current_ == name; }
  /// Seconds into the current state's clip.
  float time() const { return time_; }
  /// True while the current clip is still running (not holding its last pose).
  bool isPlaying() const { return playing_; }
  /// Adds a listener for clip events; listeners run in the order added.
  void AddEventListener(EventListener listener) { listeners_.push_back(std::move(listener)); }
  /// Advances the current clip by `seconds` (Update does it with the frame time).
  void Advance(float seconds);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  const AnimatorState* Find(std::string_view name) const;
  void Pose(const AnimatorState& state, float time);
  void FireEvents(const AnimatorState& state, float from, float to);

  std::vector<AnimatorState> states_;
  std::vector<EventListener> listeners_;
  std::string current_;
  float time_ = 0.0f;
  bool playing_ = false;
};

}  // namespace fm
