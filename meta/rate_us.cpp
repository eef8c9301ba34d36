/*
 * Runs a pop-up screen whose panel, overlay and dismiss label are tweened from a reset starting
 * state, so Show can be called again in mid-animation. Both button handlers hide the screen by
 * deactivating its object, and the captions are looked up on the first enable.
 */
#include "meta/rate_us.h"

#include "engine/core/game_object.h"
#include "engine/tween/property_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/kit.h"
#include "meta/hud_game_link.h"

namespace fm {

void RateUs::OnEnable() {
  // Reopening the screen enables it again, so this flag keeps the captions from being looked up
  // twice.
  if (captioned_) return;
  captioned_ = true;
  if (NoThanks) NoThanks->SetText(GameLink::GetLocalizedString("loc_no_thanks"));
  if (rateText) rateText->SetText(GameLink::GetLocalizedString("loc_rate_us"));
  if (titleText) titleText->SetText(GameLink::GetLocalizedString("loc_like_the_game"));
}

void RateUs::Show() {
  gameObject().SetActive(true);
  if (Transform* content = transform().Find("Content")) {
    // A tween left from an earlier Show would fight the new one over the scale.
    DOKill(*content);
    content->SetLocalScale(Vector3(0.0f));
    DOScale(*content, 1.0f, kContentDuration).SetEase(Ease::OutBack);
  }
  if (Image* overlay = GetComponent<Image>()) {
    DOKill(*overlay);
    overlay->SetColor(kColorClear);
    DOColor(*overlay, Color(0.0f, 0.0f, 0.0f, kOverlayAlpha), kOverlayDuration);
  }
  if (NoThanks) {
    DOKill(*NoThanks);
    NoThanks->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    DOColor(*NoThanks, kColorWhite, kNoThanksDuration).SetDelay(kNoThanksDelay);
  }
}

void RateUs::OnNoThanks() { gameObject().SetActive(false); }

void RateUs::OnRate() {
  gameObject().SetActive(false);
  // The callback captures nothing, so it does not rely on the screen, which has just been
  // deactivated.
  Tween::DelayedCall(kOpenStoreDelay, [] {
    if (kit::Kit* kit = kit::Kit::Instance()) kit->OpenStorePage();
  });
}

}  // namespace fm
