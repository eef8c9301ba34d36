/*
 * Forwards each call to the object that TweenSystem::Get() returns and keeps no state here.
 */
#include "engine/tween/tweens.h"

#include "engine/tween/tween_system.h"

namespace fm {

void Tweens::Init(int capacity) { detail::TweenSystem::Get().Reserve(capacity); }

int Tweens::capacity() { return detail::TweenSystem::Get().capacity(); }

int Tweens::activeCount() {
  detail::TweenSystem& system = detail::TweenSystem::Get();
  // Sync must come before the read, so that the count reflects the system after synchronising.
  system.Sync();
  return system.activeCount();
}

int Tweens::Kill(const Object& target, bool complete) { return detail::TweenSystem::Get().KillTarget(target, complete); }

void Tweens::KillAll(bool complete) { detail::TweenSystem::Get().KillAll(complete); }

}  // namespace fm
