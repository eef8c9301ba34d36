/*
 * Drives an object's subtree from keyframe clips. Play rewinds the clock, poses the start and
 * fires the events at time zero; Update then feeds frame time to Advance, which moves the clock,
 * poses the tracks and fires the events in the interval just crossed. The current state is kept by
 * name and looked up again on each advance, so a state replaced through AddState takes effect
 * while it is playing.
 */
#include "engine/ui/animator.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace fm {

namespace {

constexpr float kActiveThreshold = 0.5f;

void Apply(Transform& target, AnimatedProperty property, Vector3 value) {
  switch (property) {
    case AnimatedProperty::Scale:
      target.SetLocalScale(value);
      break;
    case AnimatedProperty::LocalPosition:
      target.SetLocalPosition(value);
      break;
    case AnimatedProperty::AnchoredPosition:
      if (auto* rect = dynamic_cast<RectTransform*>(&target)) rect->SetAnchoredPosition(Vector2(value));
      break;
    case AnimatedProperty::LocalRotationZ:
      target.SetLocalEulerAngles(Vector3(0.0f, 0.0f, value.x));
      break;
    case AnimatedProperty::Alpha:
      if (auto* group = target.gameObject().GetComponent<CanvasGroup>()) {
        group->alpha = value.x;
      } else if (auto* graphic = target.gameObject().GetComponent<Graphic>()) {
        Color color = graphic->color();
        color.a = value.x;
        graphic->SetColor(color);
      }
      break;
    case AnimatedProperty::Active:
      target.gameObject().SetActive(value.x > kActiveThreshold);
      break;
  }
}

}  // namespace

// Listeners and playback are left out: a copy starts stopped, with no current state and nobody to
// notify.
Animator::Animator(const Animator& other)
    : Behaviour(other), defaultState(other.defaultState), states_(other.states_) {}

void Animator::AddState(AnimatorState state) {
  for (AnimatorState& existing : states_) {
    if (existing.name == state.name) {
      existing = std::move(state);
      return;
    }
  }
  states_.push_back(std::move(state));
}

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

const AnimatorState* Animator::Find(std::string_view name) const {
  for (const AnimatorState& state : states_) {
    if (state.name == name) return &state;
  }
  return nullptr;
}

bool Animator::Play(std::string_view name) {
  const AnimatorState* state = Find(name);
  if (state == nullptr) return false;
  current_ = state->name;
  time_ = 0.0f;
  playing_ = true;
  Pose(*state, 0.0f);
  // The lower bound of an interval is exclusive, so -1 is passed to let an event at exactly 0
  // fire.
  FireEvents(*state, -1.0f, 0.0f);
  return true;
}

void Animator::OnEnable() {
  if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update() { Advance(Time::deltaTime()); }

void Animator::Advance(float seconds) {
  if (!playing_ || seconds <= 0.0f) return;
  const AnimatorState* state = Find(current_);
  if (state == nullptr) {
    playing_ = false;
    return;
  }
  const float length = state->clip.length;
  const float from = time_;
  float to = time_ + seconds * state->speed;
  if (to < length) {
    time_ = to;
    Pose(*state, time_);
    FireEvents(*state, from, to);
    return;
  }
  if (state->clip.loop && length > 0.0f) {
    FireEvents(*state, from, length);
    // Whole extra cycles (a long frame) fire their events once each.
    while (to >= length) {
      // With length 1, moving from 0.2 to 3.5 fires (0.2, 1] above, then a full cycle at 2.5 and
      // at 1.5, and leaves 0.5 for the final pose and partial interval.
      to -= length;
      if (to >= length) FireEvents(*state, -1.0f, length);
    }
    time_ = to;
    Pose(*state, time_);
    FireEvents(*state, -1.0f, to);
    return;
  }
  time_ = length;
  playing_ = false;
  Pose(*state, length);
  // A copy is needed because a listener's Play overwrites current_. Since playing_ is cleared
  // before the events fire, a listener that restarts this same state is noticed too.
  const std::string name = current_;
  FireEvents(*state, from, length);
  // A listener may have started another state; follow on only from this one.
  if (current_ == name && !playing_ && !state->next.empty()) Play(state->next);
}

void Animator::Pose(const AnimatorState& state, float time) {
  for (const AnimationTrack& track : state.clip.tracks) {
    // Paths are resolved on every pose; a track whose child is not found is skipped.
    Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
    if (target != nullptr) Apply(*target, track.property, track.Sample(time));
  }
}

void Animator::FireEvents(const AnimatorState& state, float from, float to) {
  for (const AnimationEventKey& event : state.clip.events) {
    // Half-open intervals make an event on a frame boundary fire once: one at 0.5 belongs to (0.4,
    // 0.5] and not to (0.5, 0.6].
    if (event.time > from && event.time <= to) {
      for (const EventListener& listener : listeners_) listener(event.name);
    }
  }
}

}  // namespace fm
