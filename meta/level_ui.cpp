/*
 * Runs the HUD of a level in play. Show resets it for a level and starts the skip delay; Update
 * then polls the clock and the controller's percentage each frame. The skip time serves as the
 * button's whole state: a real time means waiting, kNever means nothing is pending.
 */
#include "meta/level_ui.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/kit.h"
#include "meta/hud_game_link.h"

namespace fm {

void LevelUI::OnEnable() {
  if (captioned_) return;
  // The caption is fetched on the first activation only; later ones keep it.
  captioned_ = true;
  if (skipText) skipText->SetText(GameLink::GetLocalizedString("loc_skip"));
}

void LevelUI::Show() {
  gameObject().SetActive(true);
  if (skipLevel) skipLevel->SetActive(false);
  _timeToShowSkip = Time::time() + kSkipDelay;
  for (const Ref<Image>& item : questItems) {
    if (item) item->SetColor(questItmesNoColor);
  }
  // Both panels go off first, since the previous level may have been of the other kind.
  if (questProgress) questProgress->SetActive(false);
  if (progressPanel) progressPanel->SetActive(false);
  if (GameLink::CurrentLevelInfo().QuestLevel) {
    if (questProgress) questProgress->SetActive(true);
  } else if (progressPanel) {
    progressPanel->SetActive(true);
  }
}

void LevelUI::Hide() { gameObject().SetActive(false); }

void LevelUI::Update() {
  if (Time::time() > _timeToShowSkip) {
    // Disarms the timer, so the button is activated once per Show.
    _timeToShowSkip = kNever;
    if (skipLevel) skipLevel->SetActive(true);
  }
  ShowProgress(GameLink::ProgressPercent());
}

void LevelUI::ShowProgress(std::int32_t percent) {
  // The text changes only with the value, so no string is built in a frame without a change.
  if (percent == shownPercent_ || !progress) return;
  // Starts at -1, so a first value of 0 is still written.
  shownPercent_ = percent;
  progress->SetText(std::to_string(percent) + "%");
}

void LevelUI::OnBeginCompleteLevelAnimation() {
  if (skipLevel) skipLevel->SetActive(false);
  _timeToShowSkip = kNever;
}

void LevelUI::OnSkipLevel() {
  kit::Kit* kit = kit::Kit::Instance();
  if (kit == nullptr) return;
  // The video's result arrives later, when this object may be gone; the callback tests the
  // reference first.
  Ref<LevelUI> self = this;
  kit->Ads().ShowRewarded(kSkipPlacement, [self](bool rewarded) {
    if (!rewarded || !self) return;
    // A copy, so the event and the skip record concern the same level.
    const LevelManager::LevelInfo level = GameLink::CurrentLevelInfo();
    if (kit::Kit* current = kit::Kit::Instance()) current->Events().LevelFailed(level.numberInGame, 0);
    LevelManager::Instance().LevelSkipped(level);
    GameLink::LoadNextLevel();
  });
}

}  // namespace fm
