// LevelsScreen: level selection. This is its shell: the HUD builds it once at start and the
// home screen opens it; the pages of levels come with the screen itself.
#pragma once

#include "meta/simple_screen.h"

namespace fm {

/// The level select screen.
class LevelsScreen final : public SimpleScreen {
 public:
  LevelsScreen() = default;
  LevelsScreen(const LevelsScreen& other) = default;

  /// Builds the pages and cells (once, at start).
  void Init() { initialized_ = true; }
  /// True once Init ran.
  bool initialized() const { return initialized_; }
  /// The back button: closes the screen.
  void OnBack() { Hide(); }

 private:
  bool initialized_ = false;
};

}  // namespace fm
