// ParticleEffect: a burst or stream of particles at its object's position (coin shower,
// confetti, gift opening). This holds its settings and its play state; drawing and the
// particles themselves belong to the graphics backend.
//
// Play() starts (or restarts) it; a looping effect plays until Stop(), a one-shot one
// stops by itself once its duration and the lifetime of its last particles have passed.
// An effect that plays on awake starts each time its object becomes active, and stops
// and clears when the object is deactivated.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/gfx/color.h"

namespace fm {

/// Authored settings of a particle effect.
struct ParticleEffectSettings {
  float duration = 5.0f;       // seconds of emission per cycle
  bool looping = true;         // emits again after each cycle
  bool playOnAwake = true;     // starts whenever its object becomes active
  float startLifetime = 5.0f;  // seconds each particle lives
  float startSpeed = 5.0f;     // world units per second at birth
  float startSize = 1.0f;      // world units
  Color startColor = kColorWhite;
  float gravityModifier = 0.0f;  // share of the downward gravity applied
  float emissionRate = 10.0f;    // particles per second
  int burstCount = 0;            // particles emitted at once when a cycle starts
  int maxParticles = 1000;       // particles alive at once at most
};

/// A particle effect with its play state.
class ParticleEffect final : public Behaviour {
 public:
  ParticleEffect() = default;
  /// An effect with the given settings.
  explicit ParticleEffect(const ParticleEffectSettings& settings) : settings_(settings) {}
  ParticleEffect(const ParticleEffect& other) = default;

  /// The authored settings.
  const ParticleEffectSettings& settings() const { return settings_; }
  /// Replaces the settings.
  void SetSettings(const ParticleEffectSettings& settings) { settings_ = settings; }

  /// Starts playing from the beginning.
  void Play();
  /// Stops emitting; live particles fade out.
  void Stop();
  /// Removes every live particle.
  void Clear() { cleared_ += 1; }
  /// True from Play until stopped (for a one-shot effect, until its last particle has died).
  bool isPlaying() const { return playing_; }
  /// True when not playing.
  bool isStopped() const { return !playing_; }
  /// Seconds since the effect last started playing.
  float time() const { return static_cast<float>(time_); }
  /// Rises with each Clear, so the backend knows to drop its particles.
  int clearCount() const { return cleared_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  ParticleEffectSettings settings_;
  double time_ = 0.0;  // summed in double so that whole seconds end on the expected frame
  int cleared_ = 0;
  bool playing_ = false;
};

}  // namespace fm
