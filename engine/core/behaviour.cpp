/*
 * Forwards enabling and routine calls to the current engine, naming this behaviour as the
 * routines' owner.
 */
#include "engine/core/behaviour.h"

#include "engine/core/engine.h"

namespace fm {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Unattached, only the flag changes; an unchanged flag never reaches the world.
  if (isAttached()) Engine::Current().world().Refresh(*this);
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
  return Engine::Current().routines().Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(CoroutineHandle routine) { Engine::Current().routines().Stop(routine, this); }

void Behaviour::StopAllCoroutines() { Engine::Current().routines().StopAll(*this); }

}  // namespace fm
