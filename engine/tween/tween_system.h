// TweenSystem: the pool of tween records behind Tween, Sequence and Tweens. Records are
// preallocated (Tweens::Init) and reused, so starting a tween allocates nothing; the
// system advances every top-level tween once a frame at the engine's tween stage.
// Internal to engine/tween: game code uses tween.h and tweens.h.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "engine/core/engine_bound_hook.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace fm::detail {

/// What a record plays.
enum class TweenKind : std::uint8_t { Value, Callback, Sequence };

/// Marks "no record" in the links between records.
inline constexpr std::uint32_t kNoTween = std::numeric_limits<std::uint32_t>::max();

/// One tween, delayed call or sequence in the pool.
struct TweenRecord {
  std::uint32_t generation = 1;  // rises each time the record is freed
  bool inUse = false;
  TweenKind kind = TweenKind::Value;
  TweenValueKind valueKind = TweenValueKind::Float;
  Ease ease = Ease::Linear;
  bool started = false;    // the start value has been read
  bool completed = false;  // inside a sequence: has reached its end
  bool linked = false;     // has a target that must stay alive
  Ref<Object> target;
  float delay = 0.0f;
  float duration = 0.0f;         // a sequence: the length of its timeline
  float startTime = 0.0f;        // position in the parent sequence
  float lastAppendStart = 0.0f;  // a sequence: where its last appended tween starts (for Join)
  double elapsed = 0.0;          // a top-level record: seconds played so far
  std::uint32_t parent = kNoTween;
  std::uint32_t firstChild = kNoTween;
  std::uint32_t lastChild = kNoTween;
  std::uint32_t nextSibling = kNoTween;
  Vector4 from{0.0f};
  Vector4 to{0.0f};
  TweenGetter getter;
  TweenSetter setter;
  TweenCallback onComplete;
};

/// The process-wide pool of tween records, bound to the running engine.
class TweenSystem {
 public:
  /// The one system.
  static TweenSystem& Get();

  /// Binds to the running engine, if any, dropping the tweens of an earlier engine.
  void Sync();
  /// Makes room for `capacity` records at once (never shrinks).
  void Reserve(int capacity);
  /// A record just taken from the pool, and its id.
  struct NewRecord {
    TweenId id;
    TweenRecord& record;
  };
  /// A fresh top-level record of `kind`; grows the pool (with a warning) when it is full.
  NewRecord Allocate(TweenKind kind);
  /// The live record `id` names, or null.
  TweenRecord* Find(TweenId id);
  /// The record `id` names; it must be live.
  TweenRecord& Get(TweenId id);

  /// Adds `child` to `sequence` at `at` seconds; false (nothing changed) when either has
  /// ended, or `child` has started or already belongs to a sequence.
  bool Insert(TweenId sequence, TweenId child, float at);
  /// Stops `id` (the whole sequence, for a nested tween); with `complete`, first plays it to its end.
  void Kill(TweenId id, bool complete);
  /// Stops every tween whose target is `target`; returns how many.
  int KillTarget(const Object& target, bool complete);
  /// Stops every tween.
  void KillAll(bool complete);

  /// Records the pool holds.
  int capacity() const { return static_cast<int>(records_.size()); }
  /// Records in use (each tween, delayed call, sequence and sequence callback takes one).
  int activeCount() const { return inUse_; }

  /// Advances every top-level tween by `seconds`.
  void Tick(float seconds);

 private:
  enum class Outcome { Running, Completed, TargetLost, Killed };

  TweenSystem();
  void BindToEngine();
  void Grow(int capacity);
  Outcome Advance(std::uint32_t index, double position, TweenId root);
  void Finish(TweenId id);
  void Free(std::uint32_t index);
  void FreeAll();
  TweenId RootOf(TweenId id);

  std::deque<TweenRecord> records_;   // stable addresses while callbacks add records
  std::vector<std::uint32_t> free_;   // free record indices, next to use at the back
  std::vector<TweenId> active_;       // top-level records in start order (stale entries dropped each tick)
  int inUse_ = 0;
  TweenId advancing_;                 // the top-level record being advanced, if any
  EngineBoundHook hook_;
};

}  // namespace fm::detail
