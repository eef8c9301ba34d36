/*
 * Turns calls on the handles into calls on the tween system's entry points, passing record ids and
 * keeping no other state. The sequence methods return the same handle, so a timeline is built by
 * chaining calls in order.
 */
#include "engine/tween/tween.h"

#include <utility>

namespace fm {

// The getter returns the captured `from`, so even a delayed tween starts from it.
Tween Tween::Float(float from, float to, float duration, TweenFloatUpdate onUpdate) {
  return Tween(detail::StartValueTween(
      detail::TweenValueKind::Float, [from] { return detail::TweenValue<float>::Pack(from); },
      [update = std::move(onUpdate)](const Vector4& v) mutable { update(v.x); }, detail::TweenValue<float>::Pack(to),
      duration, nullptr));
}

Tween Tween::DelayedCall(float delay, TweenCallback callback) {
  return Tween(detail::StartDelayedCall(delay, std::move(callback)));
}

Sequence Sequence::Create() { return Sequence(detail::StartSequence()); }

Sequence& Sequence::Append(Tween tween) {
  detail::SequenceAppend(id_, tween.id());
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  detail::SequenceJoin(id_, tween.id());
  return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
  detail::SequenceInsert(id_, tween.id(), seconds);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  detail::SequenceAppendInterval(id_, seconds);
  return *this;
}

// A callback step is a delayed call of zero delay, so it takes a record of its own and adds no
// length to the timeline.
Sequence& Sequence::AppendCallback(TweenCallback callback) {
  return Append(Tween::DelayedCall(0.0f, std::move(callback)));
}

Sequence& Sequence::InsertCallback(float seconds, TweenCallback callback) {
  return Insert(seconds, Tween::DelayedCall(0.0f, std::move(callback)));
}

}  // namespace fm
