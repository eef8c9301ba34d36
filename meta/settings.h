// Settings: the settings screen: the bloom and retro-TV toggles (stored in the progress store,
// saved with its next save) and withdrawal of the player's data-processing consent.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace fm {

class Text;

/// The settings screen.
class Settings final : public Behaviour {
 public:
  Settings() = default;
  Settings(const Settings& other) = default;

  /// Caption of the consent button.
  Ref<Text> consentText;
  /// "bloom: on" / "bloom: off".
  Ref<Text> bloomText;
  /// "retro tv: on" / "retro tv: off".
  Ref<Text> retroText;

  /// Shows the screen with the stored toggles.
  void Show();
  /// Back button: closes the screen.
  void OnBack();
  /// Consent button: withdraws the player's consent through the kit.
  void OnConsent();
  /// Bloom button: inverts the stored bloom toggle (not saved here).
  void OnToggleBloom();
  /// Retro-TV button: inverts the stored retro-TV toggle (not saved here).
  void OnToggleRetroCamera();
};

}  // namespace fm
