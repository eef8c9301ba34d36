// DailySkins: the daily skin screen. This is its shell: the HUD asks it at start and on every
// return to the foreground whether a daily skin is due; the schedule comes with the screen.
#pragma once

#include "meta/simple_screen.h"

namespace fm {

class Skin;

/// The daily skins screen.
class DailySkins final : public SimpleScreen {
 public:
  DailySkins() = default;
  DailySkins(const DailySkins& other) = default;

  /// Opens the screen when a daily skin is due (none is, until the schedule exists).
  void ShowIfNeeded();
  /// Opens the screen for `rewardSkin`.
  void Show(const Skin* rewardSkin);
  /// How often ShowIfNeeded was asked (the HUD's resume step asks once per return).
  int showIfNeededCount() const { return asked_; }

 private:
  int asked_ = 0;
};

}  // namespace fm
