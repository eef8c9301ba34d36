/*
 * Plays tweens from a pool of reusable records addressed by index and generation. Starting one
 * takes a free record and lists its id in active_; each tick adds the frame's time to the
 * top-level records and advances them, and a sequence passes its position down to its children.
 * Advance only reports an outcome, and its callers Tick and Kill then finish or free the record.
 * User callbacks may start or kill tweens in the middle of a pass, so ids are looked up again
 * after them and active_ is walked by index.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/time.h"

namespace fm::detail {

namespace {

// Position that lies past the end of any timeline: advancing there completes a tween.
constexpr double kEndOfTime = 1e30;
// Pool size when a tween is started before Tweens::Init.
constexpr int kDefaultCapacity = 200;

Vector4 Interpolate(const TweenRecord& record, float f) {
  if (record.valueKind == TweenValueKind::Rotation) {
    const Quaternion from = TweenValue<Quaternion>::Unpack(record.from);
    const Quaternion to = TweenValue<Quaternion>::Unpack(record.to);
    // glm::slerp takes the shorter arc and extrapolates past 1 for overshooting curves.
    return TweenValue<Quaternion>::Pack(glm::slerp(from, to, f));
  }
  return record.from + (record.to - record.from) * f;
}

}  // namespace

TweenSystem& TweenSystem::Get() {
  static TweenSystem system;
  return system;
}

TweenSystem::TweenSystem() : hook_(FrameStage::Tweens, [this] { Tick(Time::deltaTime()); }) {}

void TweenSystem::BindToEngine() {
  // Tweens of an earlier engine animate objects that no longer exist: drop them unplayed.
  if (hook_.Bind()) {
    FreeAll();
    active_.clear();
  }
}

void TweenSystem::Sync() {
  if (Engine::TryCurrent() != nullptr) BindToEngine();
}

void TweenSystem::Reserve(int capacity) {
  assert(capacity >= 0);
  BindToEngine();
  if (capacity > this->capacity()) Grow(capacity);
}

void TweenSystem::Grow(int capacity) {
  const auto first = static_cast<std::uint32_t>(records_.size());
  // Growing the deque at its end leaves references to existing records valid. Going from 200 to
  // 400 pushes 399 down to 200, so 200 is taken next.
  records_.resize(static_cast<std::size_t>(capacity));
  free_.reserve(records_.size());
  active_.reserve(records_.size());
  // Lower indices are handed out first.
  for (auto index = static_cast<std::uint32_t>(records_.size()); index > first; --index) free_.push_back(index - 1);
}

TweenSystem::NewRecord TweenSystem::Allocate(TweenKind kind) {
  BindToEngine();
  if (free_.empty()) {
    const int grown = capacity() == 0 ? kDefaultCapacity : capacity() * 2;
    if (capacity() > 0) {
      Debug::LogWarning("Tweens: more than " + std::to_string(capacity()) + " tweens at once; capacity raised to " +
                        std::to_string(grown));
    }
    Grow(grown);
  }
  const std::uint32_t index = free_.back();
  free_.pop_back();
  TweenRecord& record = records_[index];
  record.inUse = true;
  record.kind = kind;
  ++inUse_;
  const TweenId id{index, record.generation};
  // A tween starts out top-level even if it will join a sequence; Tick drops the entry once it has
  // a parent.
  active_.push_back(id);
  return NewRecord{id, record};
}

TweenRecord* TweenSystem::Find(TweenId id) {
  // A default id has the largest index and fails here. A reused slot fails on the generation, so
  // an old handle cannot reach the new tween.
  if (id.index >= records_.size()) return nullptr;
  TweenRecord& record = records_[id.index];
  return record.inUse && record.generation == id.generation ? &record : nullptr;
}

TweenRecord& TweenSystem::Get(TweenId id) {
  TweenRecord* record = Find(id);
  assert(record != nullptr && "tween handle is no longer active");
  return *record;
}

TweenId TweenSystem::RootOf(TweenId id) {
  // A stale id comes back unchanged, and the caller's Find then returns null. A live child's
  // parent is live too, because freeing a sequence frees its children.
  TweenRecord* record = Find(id);
  while (record != nullptr && record->parent != kNoTween) {
    id = TweenId{record->parent, records_[record->parent].generation};
    record = &records_[record->parent];
  }
  return id;
}

bool TweenSystem::Insert(TweenId sequence, TweenId child, float at) {
  TweenRecord* parent = Find(sequence);
  TweenRecord* record = Find(child);
  if (parent == nullptr || record == nullptr) return false;
  // A tween joins one sequence only, and before it has started playing.
  const bool joinable = parent->kind == TweenKind::Sequence && sequence.index != child.index &&
                        record->parent == kNoTween && record->elapsed == 0.0 && !record->started;
  assert(joinable && "a tween joins one sequence only, before it starts");
  if (!joinable) return false;
  record->parent = sequence.index;
  record->startTime = at;
  if (parent->lastChild == kNoTween) {
    parent->firstChild = child.index;
  } else {
    records_[parent->lastChild].nextSibling = child.index;
  }
  parent->lastChild = child.index;
  // The timeline reaches to the latest end: with 1 s so far, a child at 1 s with 0.5 s delay and
  // 0.5 s duration makes it 2 s, while one ending earlier leaves it alone.
  parent->duration = std::max(parent->duration, at + record->delay + record->duration);
  return true;
}

// `position` counts seconds from the record's own start, before its delay. `root` is the top-level
// record of the whole tree, needed to notice that a callback killed it.
TweenSystem::Outcome TweenSystem::Advance(std::uint32_t index, double position, TweenId root) {
  TweenRecord& record = records_[index];
  // Checked before the delay and before any accessor runs, so a waiting tween also stops and no
  // getter or setter touches a destroyed target.
  if (record.linked && record.target.get() == nullptr) return Outcome::TargetLost;
  const double played = position - record.delay;
  if (played < 0.0) return Outcome::Running;

  switch (record.kind) {
    case TweenKind::Callback:
      return Outcome::Completed;

    case TweenKind::Value:
      if (!record.started) {
        record.started = true;
        record.from = record.getter();
      }
      // The end value is written directly because a curve need not give exactly 1 at its end. The
      // zero test comes first and keeps the division below away from zero.
      if (record.duration <= 0.0f || played >= record.duration) {
        record.setter(record.to);
        return Outcome::Completed;
      }
      record.setter(Interpolate(record, EaseCurve(record.ease, static_cast<float>(played / record.duration))));
      return Outcome::Running;

    case TweenKind::Sequence: {
      record.started = true;
      bool running = false;
      // Children play in the order they were added, not by start time. With two 0.5 s steps and
      // 0.6 s played, the first completes and the second receives 0.1 s in the same pass.
      for (std::uint32_t c = record.firstChild; c != kNoTween; c = records_[c].nextSibling) {
        TweenRecord& child = records_[c];
        // A finished child keeps its record until the sequence is freed, but its setter, callback
        // and target check are not run again.
        if (child.completed) continue;
        const double childPosition = played - child.startTime;
        if (childPosition < 0.0) {
          // Not started yet, but its target may already be gone.
          if (child.linked && child.target.get() == nullptr) return Outcome::TargetLost;
          running = true;
          continue;
        }
        const Outcome outcome = Advance(c, childPosition, root);
        if (outcome == Outcome::TargetLost || outcome == Outcome::Killed) return outcome;
        if (outcome == Outcome::Running) {
          running = true;
          continue;
        }
        child.completed = true;
        if (child.onComplete) {
          // Moved out first: the callback may kill this sequence, which frees the record.
          TweenCallback callback = std::move(child.onComplete);
          callback();
          // The root is tested because killing a nested tween frees the whole sequence; `child`
          // and `record` have then been reset and must not be read.
          if (Find(root) == nullptr) return Outcome::Killed;
        }
      }
      // Both tests are needed: a trailing interval lasts past the last child, and a child still
      // running keeps the sequence open past its length.
      return !running && played >= record.duration ? Outcome::Completed : Outcome::Running;
    }
  }
  return Outcome::Running;
}

void TweenSystem::Finish(TweenId id) {
  TweenRecord& record = Get(id);
  // The record is freed before the callback runs, so the callback sees the handle as inactive and
  // may start a tween in the same slot.
  TweenCallback callback = std::move(record.onComplete);
  Free(id.index);
  if (callback) callback();
}

void TweenSystem::Free(std::uint32_t index) {
  TweenRecord& record = records_[index];
  assert(record.inUse);
  for (std::uint32_t c = record.firstChild; c != kNoTween;) {
    const std::uint32_t next = records_[c].nextSibling;
    Free(c);
    c = next;
  }
  // Raising the generation makes the old ids stale. The reset also destroys the stored callables
  // and their captures.
  const std::uint32_t generation = record.generation + 1;
  record = TweenRecord{};
  record.generation = generation;
  free_.push_back(index);
  --inUse_;
}

void TweenSystem::FreeAll() {
  for (std::uint32_t index = 0; index < records_.size(); ++index) {
    TweenRecord& record = records_[index];
    // Children are left to their parent's Free; freeing them here as well would put their index in
    // the free list twice.
    if (record.inUse && record.parent == kNoTween) Free(index);
  }
  // active_ keeps its stale entries until the next tick: a tick may be running now.
}

void TweenSystem::Kill(TweenId id, bool complete) {
  const TweenId root = RootOf(id);
  if (Find(root) == nullptr) return;
  if (complete && (root.index != advancing_.index || root.generation != advancing_.generation)) {
    // Completion can nest: a callback of tween A may complete B, so A's id is put back afterwards.
    const TweenId outer = std::exchange(advancing_, root);
    const Outcome outcome = Advance(root.index, kEndOfTime, root);
    advancing_ = outer;
    if (outcome == Outcome::Completed) {
      Finish(root);
      return;
    }
  }
  // Completing the tween whose callback is running now cannot replay it: it just stops.
  if (Find(root) != nullptr) Free(root.index);
}

int TweenSystem::KillTarget(const Object& target, bool complete) {
  int killed = 0;
  // The size is read again on each pass, so a tween for this target started by a completion
  // callback is stopped too. Nested tweens are passed over.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    const TweenId id = active_[i];
    TweenRecord* record = Find(id);
    if (record == nullptr || record->parent != kNoTween || !record->linked || record->target.get() != &target) {
      continue;
    }
    Kill(id, complete);
    ++killed;
  }
  return killed;
}

void TweenSystem::KillAll(bool complete) {
  if (!complete) {
    FreeAll();
    return;
  }
  // Completion callbacks may start new tweens; those are left running.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const TweenId id = active_[i];
    TweenRecord* record = Find(id);
    if (record != nullptr && record->parent == kNoTween) Kill(id, true);
  }
}

void TweenSystem::Tick(float seconds) {
  // Tweens started during this pass first advance in the next frame.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const TweenId id = active_[i];
    TweenRecord* record = Find(id);
    if (record == nullptr || record->parent != kNoTween) continue;
    record->elapsed += seconds;
    advancing_ = id;
    const Outcome outcome = Advance(id.index, record->elapsed, id);
    advancing_ = TweenId{};
    if (outcome == Outcome::Completed) {
      Finish(id);
    } else if (outcome == Outcome::TargetLost) {
      Free(id.index);
    }
  }
  std::size_t kept = 0;
  for (const TweenId id : active_) {
    const TweenRecord* record = Find(id);
    if (record != nullptr && record->parent == kNoTween) active_[kept++] = id;
  }
  active_.resize(kept);
}

// ---- entry points of the handles (tween.h) ----------------------------------------

TweenId StartValueTween(TweenValueKind kind, TweenGetter getter, TweenSetter setter, const Vector4& to,
                        float duration, const Object* target) {
  assert(duration >= 0.0f);
  auto [id, record] = TweenSystem::Get().Allocate(TweenKind::Value);
  record.valueKind = kind;
  record.getter = std::move(getter);
  record.setter = std::move(setter);
  record.to = to;
  record.duration = duration;
  if (target != nullptr) {
    // Stays set after the target dies, which tells a lost target from a tween that had none.
    record.linked = true;
    record.target.Retarget(target);
  }
  return id;
}

TweenId StartDelayedCall(float delay, TweenCallback callback) {
  assert(delay >= 0.0f);
  auto [id, record] = TweenSystem::Get().Allocate(TweenKind::Callback);
  record.delay = delay;
  // The action is the completion callback itself, so a later OnComplete on this handle replaces
  // it.
  record.onComplete = std::move(callback);
  return id;
}

TweenId StartSequence() { return TweenSystem::Get().Allocate(TweenKind::Sequence).id; }

bool IsTweenActive(TweenId id) { return TweenSystem::Get().Find(id) != nullptr; }

// Calls on a handle whose tween has ended change nothing.

void SetTweenDelay(TweenId id, float delay) {
  assert(delay >= 0.0f);
  TweenRecord* record = TweenSystem::Get().Find(id);
  if (record == nullptr) return;
  assert(record->parent == kNoTween && "set the delay before adding the tween to a sequence");
  if (record->parent == kNoTween) record->delay = delay;
}

void SetTweenEase(TweenId id, Ease ease) {
  if (TweenRecord* record = TweenSystem::Get().Find(id)) record->ease = ease;
}

void SetTweenCallback(TweenId id, TweenCallback callback) {
  if (TweenRecord* record = TweenSystem::Get().Find(id)) record->onComplete = std::move(callback);
}

void SetTweenTarget(TweenId id, const Object& target) {
  if (TweenRecord* record = TweenSystem::Get().Find(id)) {
    record->linked = true;
    record->target.Retarget(&target);
  }
}

void KillTween(TweenId id, bool complete) { TweenSystem::Get().Kill(id, complete); }

float TweenDuration(TweenId id) {
  const TweenRecord* record = TweenSystem::Get().Find(id);
  return record != nullptr ? record->delay + record->duration : 0.0f;
}

void SequenceInsert(TweenId sequence, TweenId child, float at) {
  assert(at >= 0.0f);
  TweenSystem::Get().Insert(sequence, child, at);
}

void SequenceAppend(TweenId sequence, TweenId child) {
  TweenSystem& system = TweenSystem::Get();
  TweenRecord* record = system.Find(sequence);
  if (record == nullptr) return;
  // Read before Insert lengthens the timeline: a 0.5 s tween appended at 1 s ends it at 1.5 s, and
  // Join then uses 1 s.
  const float at = record->duration;
  if (system.Insert(sequence, child, at)) record->lastAppendStart = at;
}

void SequenceJoin(TweenId sequence, TweenId child) {
  TweenSystem& system = TweenSystem::Get();
  if (const TweenRecord* record = system.Find(sequence)) system.Insert(sequence, child, record->lastAppendStart);
}

void SequenceAppendInterval(TweenId sequence, float seconds) {
  assert(seconds >= 0.0f);
  TweenRecord* record = TweenSystem::Get().Find(sequence);
  if (record == nullptr) return;
  assert(record->kind == TweenKind::Sequence);
  // An interval takes no record. It leaves lastAppendStart alone, so a Join after it still lines
  // up with the last appended tween.
  record->duration += seconds;
}

}  // namespace fm::detail
