/*
 * Connects the screen's buttons and labels to the progress store, which holds the toggles; the
 * screen keeps no copy. Labels are therefore written from the store, on showing and after each
 * toggle, and a label that is not set is skipped.
 */
#include "meta/settings.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "kit/kit.h"
#include "meta/hud_game_link.h"
#include "meta/user_progress.h"

namespace fm {

void Settings::Show() {
  const UserProgress& progress = UserProgress::Instance();
  if (bloomText) bloomText->SetText(progress.EnableBloom() ? "bloom: on" : "bloom: off");
  if (retroText) retroText->SetText(progress.EnableRetroCamera() ? "retro tv: on" : "retro tv: off");
  gameObject().SetActive(true);
  if (consentText) consentText->SetText(GameLink::GetLocalizedString("loc_consent"));
}

void Settings::OnBack() { gameObject().SetActive(false); }

void Settings::OnConsent() {
  // Without a kit instance the button does nothing.
  if (kit::Kit* kit = kit::Kit::Instance()) kit->WithdrawConsent();
}

void Settings::OnToggleBloom() {
  UserProgress& progress = UserProgress::Instance();
  progress.SetEnableBloom(!progress.EnableBloom());
  // The label after a toggle reads "On" / "Off"; Show writes it in lower case again.
  if (bloomText) bloomText->SetText(progress.EnableBloom() ? "bloom: On" : "bloom: Off");
}

void Settings::OnToggleRetroCamera() {
  UserProgress& progress = UserProgress::Instance();
  progress.SetEnableRetroCamera(!progress.EnableRetroCamera());
  // Reads the value back from the store, so the label shows what was stored.
  if (retroText) retroText->SetText(progress.EnableRetroCamera() ? "retro tv: on" : "retro tv: off");
}

}  // namespace fm
