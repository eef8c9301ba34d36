// Tween and Sequence: handles to running tweens of the tweening facility (tweens.h).
//
//   DOScale(coin.transform(), 0.0f, 0.5f).OnComplete([&coin] { coin.SetActive(false); });
//   Sequence pulse = Sequence::Create();
//   pulse.Append(DOFade(sprite, 0.6f, 1.0f)).Append(DOFade(sprite, 1.0f, 1.0f));
//   Tween::DelayedCall(0.5f, [this] { ShowButton(); }).SetTarget(*this);
//
// Rules every tween follows:
//   - It advances in the frame's tween stage by the frame's scaled time, starting with
//     the frame in which it was created (a 0.5 s tween made in Update ends in the 30th
//     tween stage at 60 frames per second). One made during the tween stage (for
//     example in a completion callback) first advances in the next frame.
//   - Its start value is read when it starts, that is after its delay or when its turn
//     in a sequence comes, so chained tweens run on from where the previous one ended.
//     A sequence is a timeline: time left over when one step ends goes to the next.
//   - On completion it writes its end value exactly, then runs its completion callback.
//   - A tween with a target (the object it animates, or SetTarget) stops silently, without
//     its callback, once that object is destroyed; a sequence stops when the target of
//     any of its tweens is destroyed.
//   - Handles are weak: they read as inactive once the tween has ended or was killed,
//     and calls on them then change nothing.
//
// Callbacks and accessors are stored inline, never on the heap: a completion callback
// may capture up to 64 bytes, a getter or setter up to 48. Larger captures do not
// compile; capture a pointer, or wrap the callable in a std::function (which may then
// allocate). Getters and setters may capture raw pointers to their target: they are
// called only while the target lives.
//
// Generic tweens for any component (the UI writes its image and text tweens this way):
//   Tween DOFillAmount(Image& image, float to, float duration) {
//     return Tween::To(image, [&image] { return image.fillAmount(); },
//                      [&image](float v) { image.SetFillAmount(v); }, to, duration);
//   }
// property_tweens.h already covers any type with color()/SetColor, fillAmount()/
// SetFillAmount or anchoredPosition()/SetAnchoredPosition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/inplace_function.h"

namespace fm {

/// Bytes of captures a completion callback or delayed call may hold.
inline constexpr std::size_t kTweenCallbackCapacity = 64;
/// Bytes of captures a getter, setter or update function may hold.
inline constexpr std::size_t kTweenAccessorCapacity = 48;

/// Action run when a tween completes, or by a delayed call.
using TweenCallback = InplaceFunction<void(), kTweenCallbackCapacity>;
/// Receives the current value of a free float tween (up to 40 bytes of captures).
using TweenFloatUpdate = InplaceFunction<void(float), kTweenAccessorCapacity - sizeof(void*)>;

namespace detail {

/// Slot and generation of a tween record; stale once the record is freed.
struct TweenId {
  std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t generation = 0;
};

/// How a tween's four-float value is interpolated and unpacked.
enum class TweenValueKind : std::uint8_t { Float, Vector2, Vector3, Vector4, Rotation };

/// Reads a tween's current value as four floats.
using TweenGetter = InplaceFunction<Vector4(), kTweenAccessorCapacity>;
/// Writes a tween's value given as four floats.
using TweenSetter = InplaceFunction<void(const Vector4&), kTweenAccessorCapacity>;

/// The value type a getter returns.
template <class Getter>
using TweenValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

/// Packing of the value types a tween can animate.
template <class T>
struct TweenValue;
template <>
struct TweenValue<float> {
  static constexpr TweenValueKind kind = TweenValueKind::Float;
  static Vector4 Pack(float v) { return Vector4(v, 0.0f, 0.0f, 0.0f); }
  static float Unpack(const Vector4& v) { return v.x; }
};
template <>
struct TweenValue<Vector2> {
  static constexpr TweenValueKind kind = TweenValueKind::Vector2;
  static Vector4 Pack(Vector2 v) { return Vector4(v, 0.0f, 0.0f); }
  static Vector2 Unpack(const Vector4& v) { return Vector2(v); }
};
template <>
struct TweenValue<Vector3> {
  static constexpr TweenValueKind kind = TweenValueKind::Vector3;
  static Vector4 Pack(Vector3 v) { return Vector4(v, 0.0f); }
  static Vector3 Unpack(const Vector4& v) { return Vector3(v); }
};
template <>
struct TweenValue<Vector4> {
  static constexpr TweenValueKind kind = TweenValueKind::Vector4;
  static Vector4 Pack(const Vector4& v) { return v; }
  static Vector4 Unpack(const Vector4& v) { return v; }
};
template <>
struct TweenValue<Quaternion> {
  static constexpr TweenValueKind kind = TweenValueKind::Rotation;
  static Vector4 Pack(const Quaternion& q) { return Vector4(q.x, q.y, q.z, q.w); }
  static Quaternion Unpack(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }
};

// Entry points of the tween system (tween_system.cpp); handles forward to them.
TweenId StartValueTween(TweenValueKind kind, TweenGetter getter, TweenSetter setter, const Vector4& to,
                        float duration, const Object* target);
TweenId StartDelayedCall(float delay, TweenCallback callback);
TweenId StartSequence();
bool IsTweenActive(TweenId id);
void SetTweenDelay(TweenId id, float delay);
void SetTweenEase(TweenId id, Ease ease);
void SetTweenCallback(TweenId id, TweenCallback callback);
void SetTweenTarget(TweenId id, const Object& target);
void KillTween(TweenId id, bool complete);
float TweenDuration(TweenId id);
void SequenceInsert(TweenId sequence, TweenId child, float at);
void SequenceAppend(TweenId sequence, TweenId child);
void SequenceJoin(TweenId sequence, TweenId child);
void SequenceAppendInterval(TweenId sequence, float seconds);

/// Controls shared by Tween and Sequence; each returns the handle for chaining.
template <class Handle>
class TweenControls {
 public:
  /// True while the tween runs (not yet completed, killed or stopped with its target).
  bool IsActive() const { return IsTweenActive(id_); }
  /// Waits `seconds` before starting; set it before the tween starts or joins a sequence.
  Handle& SetDelay(float seconds) {
    SetTweenDelay(id_, seconds);
    return self();
  }
  /// Runs `callback` once the tween completes (never when killed or when its target dies).
  Handle& OnComplete(TweenCallback callback) {
    SetTweenCallback(id_, std::move(callback));
    return self();
  }
  /// Ties the tween to `target`: it stops silently once `target` is destroyed.
  Handle& SetTarget(const Object& target) {
    SetTweenTarget(id_, target);
    return self();
  }
  /// Stops the tween now; with `complete`, first jumps to its end and runs its callbacks.
  /// Inside a sequence, kills the whole sequence.
  void Kill(bool complete = false) { KillTween(id_, complete); }
  /// Jumps to the end now and runs the completion callbacks.
  void Complete() { KillTween(id_, true); }
  /// Delay plus duration in seconds (for a sequence: its whole timeline); 0 when inactive.
  float duration() const { return TweenDuration(id_); }
  /// The record this handle names.
  TweenId id() const { return id_; }

 protected:
  TweenControls() = default;
  explicit TweenControls(TweenId id) : id_(id) {}
  TweenId id_;

 private:
  Handle& self() { return static_cast<Handle&>(*this); }
};

}  // namespace detail

/// Handle to one tween: a value tween, a delayed call or a sequence.
class Tween : public detail::TweenControls<Tween> {
 public:
  /// The inactive handle.
  Tween() = default;
  /// Wraps a record id (for the tween system and Sequence).
  explicit Tween(detail::TweenId id) : TweenControls(id) {}

  /// Tweens the value that `getter` reads and `setter` writes to `to` over `duration`
  /// seconds, on behalf of `target`: it stops silently once `target` is destroyed.
  /// The value type (float, Vector2, Vector3, Vector4 or Quaternion) is the getter's.
  template <class Getter, class Setter>
  static Tween To(const Object& target, Getter getter, Setter setter, detail::TweenValueOf<Getter> to,
                  float duration) {
    return Start(&target, std::move(getter), std::move(setter), to, duration);
  }
  /// As To, for a value no object owns (the accessors must stay valid until it ends).
  template <class Getter, class Setter>
  static Tween To(Getter getter, Setter setter, detail::TweenValueOf<Getter> to, float duration) {
    return Start(nullptr, std::move(getter), std::move(setter), to, duration);
  }
  /// Tweens a free float from `from` to `to`, passing each value to `onUpdate`.
  static Tween Float(float from, float to, float duration, TweenFloatUpdate onUpdate);
  /// Runs `callback` after `delay` seconds (use SetTarget to tie it to an object).
  static Tween DelayedCall(float delay, TweenCallback callback);

  /// Selects the ease curve (Ease::Linear unless set).
  Tween& SetEase(Ease ease) {
    detail::SetTweenEase(id_, ease);
    return *this;
  }

 private:
  template <class Getter, class Setter>
  static Tween Start(const Object* target, Getter getter, Setter setter, detail::TweenValueOf<Getter> to,
                     float duration) {
    using T = detail::TweenValueOf<Getter>;
    using Value = detail::TweenValue<T>;
    static_assert(std::is_invocable_v<Setter&, T>, "the setter must take the getter's value type");
    return Tween(detail::StartValueTween(
        Value::kind, [get = std::move(getter)]() mutable { return Value::Pack(get()); },
        [set = std::move(setter)](const Vector4& v) mutable { set(Value::Unpack(v)); }, Value::Pack(to), duration,
        target));
  }
};

/// A timeline of tweens, intervals and callbacks played as one tween.
class Sequence : public detail::TweenControls<Sequence> {
 public:
  /// The inactive handle.
  Sequence() = default;
  /// A new, empty sequence; it starts playing in the next tween stage.
  static Sequence Create();

  /// Adds `tween` at the end of the timeline (it must not have started or joined another sequence).
  Sequence& Append(Tween tween);
  /// Adds `tween` at the start of the last appended tween, to play alongside it.
  Sequence& Join(Tween tween);
  /// Adds `tween` at `seconds` from the start of the timeline.
  Sequence& Insert(float seconds, Tween tween);
  /// Adds a pause of `seconds` at the end of the timeline.
  Sequence& AppendInterval(float seconds);
  /// Adds `callback` at the end of the timeline.
  Sequence& AppendCallback(TweenCallback callback);
  /// Adds `callback` at `seconds` from the start of the timeline.
  Sequence& InsertCallback(float seconds, TweenCallback callback);

  /// The sequence as a Tween, to nest it in another sequence.
  operator Tween() const { return Tween(id_); }

 private:
  explicit Sequence(detail::TweenId id) : TweenControls(id) {}
};

}  // namespace fm
