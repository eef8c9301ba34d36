/*
 * Runs the play clock, which advances by frame time only while playing.
 */
#include "engine/gfx/particle_effect.h"

#include "engine/core/time.h"

namespace fm {

void ParticleEffect::Play() {
  playing_ = true;
  time_ = 0.0;
}

void ParticleEffect::Stop() { playing_ = false; }

void ParticleEffect::OnEnable() {
  if (settings_.playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
  Stop();
  Clear();
}

void ParticleEffect::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime();
  // With a 5 s duration and 5 s lifetime, a one-shot effect ends at 10 s.
  if (!settings_.looping && time_ >= settings_.duration + settings_.startLifetime) playing_ = false;
}

}  // namespace fm
