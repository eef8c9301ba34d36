// CustomizeScreen: the skin shop. This is its shell: the home screen opens it and the
// level-completed screen opens it on a page with an action to run when it closes.
#pragma once

#include <functional>

#include "meta/simple_screen.h"

namespace fm {

/// The customise screen.
class CustomizeScreen final : public SimpleScreen {
 public:
  CustomizeScreen() = default;
  CustomizeScreen(const CustomizeScreen& other) = default;

  /// Opens on the rewarded page for a rewarded skin; `onClose` runs when the screen closes.
  void ShowWinRewarded(std::function<void()> onClose);
  /// Opens on the coin page buying a random locked coin skin; `onClose` runs when it closes.
  void BuyCoinsSkin(std::function<void()> onClose);
  /// Closes the screen and runs the pending close action, if any.
  void OnClose();

 private:
  std::function<void()> onClose_;
};

}  // namespace fm
