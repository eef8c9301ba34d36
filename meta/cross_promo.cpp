/*
 * Ties the panel's active state to the kit: Show requests a promotion and sets the state at once,
 * and Update switches the panel off once nothing plays.
 */
#include "meta/cross_promo.h"

#include "engine/core/game_object.h"
#include "kit/kit.h"

namespace fm {

namespace {

bool PromotionPlaying() {
  const kit::Kit* kit = kit::Kit::Instance();
  return kit != nullptr && kit->IsCrossPromoPlaying();
}

}  // namespace

void CrossPromo::Show() {
  if (kit::Kit* kit = kit::Kit::Instance()) kit->ShowCrossPromo();
  gameObject().SetActive(PromotionPlaying());
}

void CrossPromo::Update() {
  if (!PromotionPlaying()) gameObject().SetActive(false);
}

void CrossPromo::OnPromoClick() {
  if (kit::Kit* kit = kit::Kit::Instance()) kit->CrossPromoClicked();
}

}  // namespace fm
