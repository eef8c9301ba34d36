// LevelCompleted: the level-completed screen with its rewards. This is its shell: the HUD and
// the level play show and hide it; the rewards come with the screen itself.
#pragma once

#include <cstdint>

#include "meta/simple_screen.h"

namespace fm {

/// The level-completed screen.
class LevelCompleted final : public SimpleScreen {
 public:
  LevelCompleted() = default;
  LevelCompleted(const LevelCompleted& other) = default;

  /// Coins collected in the level last shown.
  std::int32_t coinsCollected() const { return coinsCollected_; }
  /// Shows the screen for a completed level in which `coinsCollected` coins were collected.
  void Show(std::int32_t coinsCollected);
  /// Hides the screen.
  void Hide() { SimpleScreen::Hide(); }
  /// Next button: loads the next level.
  void OnNext();

 private:
  std::int32_t coinsCollected_ = 0;
};

}  // namespace fm
