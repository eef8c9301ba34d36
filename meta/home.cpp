/*
 * Keeps the home screen in step with the current level by polling: Update compares the level's
 * number and role with the last ones applied and rewrites the labels only on a change. Fixed
 * captions are set once, on the first enable. The button handlers reach the other screens through
 * the HUD hub and do nothing while the hub or the screen is unset.
 */
#include "meta/home.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "meta/cross_promo.h"
#include "meta/customize_screen.h"
#include "meta/hud.h"
#include "meta/hud_game_link.h"
#include "meta/levels_screen.h"
#include "meta/settings.h"

namespace fm {

void Home::Show() {
  gameObject().SetActive(true);
  if (crossPromo) crossPromo->Show();
}

void Home::Hide() { gameObject().SetActive(false); }

void Home::OnEnable() {
  if (!captioned_) SetCaptions();
}

void Home::SetCaptions() {
  captioned_ = true;
  if (bonusLevelText) bonusLevelText->SetText(GameLink::GetLocalizedString("loc_bonus_level"));
  if (questLevelText) questLevelText->SetText(GameLink::GetLocalizedString("loc_quest_level"));
  if (levelsText) {
    levelsText->SetText(GameLink::UnlockedBuild() ? std::string(kUnlockedLevelsCaption) : GameLink::GetLocalizedString("loc_levels"));
  }
}

void Home::Update() {
  const LevelManager::LevelInfo& level = GameLink::CurrentLevelInfo();
  // The role is part of what is shown: the same level may come back in another role.
  const int role = (level.CoinsLevel ? 1 : 0) | (level.QuestLevel ? 2 : 0);
  // A coins level gives role 1, a quest level 2, both 3. Returning here spares a localisation
  // lookup and a text update on each unchanged frame.
  if (level.numberInGame == _shownLevel && role == shownRole_) return;
  _shownLevel = level.numberInGame;
  shownRole_ = role;
  if (levelNumber) {
    const std::string number = std::to_string(level.numberInGame);
    levelNumber->SetText(GameLink::GetLocalizedString("loc_level", {number}));
    // The number gives way to the badges: it is hidden on coins and quest levels.
    levelNumber->gameObject().SetActive(!level.CoinsLevel && !level.QuestLevel);
  }
  if (coinsLevelIndicator) coinsLevelIndicator->SetActive(level.CoinsLevel);
  if (questLevelIndicator) questLevelIndicator->SetActive(level.QuestLevel);
}

void Home::OnCustomize() {
  if (HUD* hud = HUD::Instance(); hud != nullptr && hud->customize) hud->customize->Show();
}

void Home::OnLevels() {
  if (HUD* hud = HUD::Instance(); hud != nullptr && hud->levelsScreen) hud->levelsScreen->Show();
}

void Home::OnSettings() {
  if (HUD* hud = HUD::Instance(); hud != nullptr && hud->settings) hud->settings->Show();
}

}  // namespace fm
