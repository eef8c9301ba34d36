// SimpleScreen: a screen object that is only shown and hidden, the common ground of the screens
// whose own behaviour the HUD reaches through Show and Hide.
#pragma once

#include "engine/core/behaviour.h"

namespace fm {

/// A screen switched on and off.
class SimpleScreen : public Behaviour {
 public:
  /// Activates the screen.
  void Show();
  /// Deactivates the screen.
  void Hide();
  /// True while the screen's object is active.
  bool isShown() const;

 protected:
  SimpleScreen() = default;
  SimpleScreen(const SimpleScreen& other) = default;
};

}  // namespace fm
