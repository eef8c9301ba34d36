// The shells of the screens that the HUD and the level reach before their own behaviour exists:
// they show, hide and run the close actions they are handed.
#include <utility>

#include "meta/customize_screen.h"
#include "meta/daily_skins.h"
#include "meta/hud_game_link.h"
#include "meta/level_completed.h"
#include "meta/new_skin_popup.h"

namespace fm {

void LevelCompleted::Show(std::int32_t coinsCollected) {
  coinsCollected_ = coinsCollected;
  SimpleScreen::Show();
}

void LevelCompleted::OnNext() { GameLink::LoadNextLevel(); }

void CustomizeScreen::ShowWinRewarded(std::function<void()> onClose) {
  onClose_ = std::move(onClose);
  Show();
}

void CustomizeScreen::BuyCoinsSkin(std::function<void()> onClose) {
  onClose_ = std::move(onClose);
  Show();
}

void CustomizeScreen::OnClose() {
  Hide();
  if (std::function<void()> action = std::exchange(onClose_, nullptr)) action();
}

void NewSkinPopup::Show(const Skin* skin, std::function<void()> onClose) {
  skin_ = skin;
  _onClose = std::move(onClose);
  SimpleScreen::Show();
}

void NewSkinPopup::OnOk() {
  Hide();
  if (std::function<void()> action = std::exchange(_onClose, nullptr)) action();
}

void DailySkins::ShowIfNeeded() { ++asked_; }

void DailySkins::Show(const Skin* rewardSkin) {
  (void)rewardSkin;
  SimpleScreen::Show();
}

}  // namespace fm
