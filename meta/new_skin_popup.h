// NewSkinPopup: the pop-up announcing a newly unlocked skin. This is its shell: it shows and
// runs its close action on OK; the skin picture comes with the skin catalogue.
#pragma once

#include <functional>

#include "meta/simple_screen.h"

namespace fm {

class Skin;

/// The new-skin pop-up.
class NewSkinPopup final : public SimpleScreen {
 public:
  NewSkinPopup() = default;
  NewSkinPopup(const NewSkinPopup& other) = default;

  /// Shows the pop-up for `skin`; `onClose` (may be empty) runs on OK.
  void Show(const Skin* skin, std::function<void()> onClose = {});
  /// Closes the pop-up and runs its close action.
  void OnOk();
  /// The skin shown last (null: none).
  const Skin* skin() const { return skin_; }

 private:
  const Skin* skin_ = nullptr;
  std::function<void()> _onClose;
};

}  // namespace fm
