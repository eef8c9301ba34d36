// RateUs: the game's own rate screen. Its image is the dimming overlay and its child "Content"
// holds the panel; showing it pops the panel in, dims the screen and, after a second, fades in
// the No-thanks label. Rating opens the application's store page.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace fm {

class Text;

/// The rate screen.
class RateUs final : public Behaviour {
 public:
  /// Seconds the panel grows from nothing, overshooting.
  static constexpr float kContentDuration = 0.5f;
  /// Alpha of the black overlay when shown.
  static constexpr float kOverlayAlpha = 0.9f;
  /// Seconds the overlay darkens.
  static constexpr float kOverlayDuration = 0.2f;
  /// Seconds before the No-thanks label fades in...
  static constexpr float kNoThanksDelay = 1.0f;
  /// ...and seconds it fades.
  static constexpr float kNoThanksDuration = 1.0f;
  /// Seconds between the rate button and opening the store page.
  static constexpr float kOpenStoreDelay = 0.1f;

  RateUs() = default;
  RateUs(const RateUs& other) = default;

  /// The No-thanks label.
  Ref<Text> NoThanks;
  /// Caption of the rate button.
  Ref<Text> rateText;
  /// The title.
  Ref<Text> titleText;

  /// Opens the screen with its animation.
  void Show();
  /// No-thanks label: closes the screen.
  void OnNoThanks();
  /// Rate button: closes the screen and opens the store page.
  void OnRate();

 protected:
  void OnEnable() override;

 private:
  bool captioned_ = false;
};

}  // namespace fm
