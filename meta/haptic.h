// Haptic: haptic feedback requests. The requests are remembered as pending flags; no vibration
// is produced on this platform.
#pragma once

#include "engine/core/behaviour.h"

namespace fm {

/// Kinds of immediate haptic feedback.
enum class HapticFeedbackType { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

/// Haptic feedback requests.
class Haptic final : public Behaviour {
 public:
  /// The kinds of immediate feedback.
  using FeedbackType = HapticFeedbackType;

  Haptic() = default;
  Haptic(const Haptic& other) = default;

  /// Shortest time between two vibrations, in seconds.
  float hapticInterval = 0.1f;

  /// Asks for a light tap.
  void TriggerLightHaptic() { _triggerLight = true; }
  /// Asks for a medium tap.
  void TriggerMediumHaptic() { _triggerMedium = true; }
  /// Asks for a hard tap.
  void TriggerHardHaptic() { _triggerHard = true; }
  /// Immediate feedback of a kind (none is produced).
  void TriggerNow(HapticFeedbackType feedbackType) { (void)feedbackType; }

  /// True once a light tap was asked for.
  bool lightPending() const { return _triggerLight; }
  /// True once a medium tap was asked for.
  bool mediumPending() const { return _triggerMedium; }
  /// True once a hard tap was asked for.
  bool hardPending() const { return _triggerHard; }

 private:
  bool _triggerLight = false;
  bool _triggerMedium = false;
  bool _triggerHard = false;
  float _hapticTime = 0.0f;
};

}  // namespace fm
