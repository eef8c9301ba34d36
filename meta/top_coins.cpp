/*
 * Turns a coin reward into sprites that fly to the counter, and credits UserProgress as each one
 * lands. ShowGetCoinsAnimation splits the amount and schedules the launches, Launch builds one
 * sprite's tween sequence, and Arrive credits its share. A shared Flight record ties these steps
 * together and lives as long as a pending callback holds it. The text is not touched by the
 * flight: Update polls the balance and follows it.
 */
#include "meta/top_coins.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/random.h"
#include "engine/tween/property_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/user_progress.h"

namespace fm {

namespace {

// Up and down together take 0.1 s, the same as the gap between two launches of a flight.
constexpr float kPulseScale = 1.3f;
constexpr float kPulseUp = 0.07f;
constexpr float kPulseDown = 0.03f;

// Scales `target` up and back once, replacing a pulse still under way.
void PulseOnce(Transform& target) {
  // Without this, an older pulse would keep writing the same scale. The new one starts from
  // whatever scale the old one had reached and still ends at 1.
  DOKill(target);
  Sequence::Create().Append(DOScale(target, kPulseScale, kPulseUp)).Append(DOScale(target, 1.0f, kPulseDown));
}

}  // namespace

// One flight's share of the reward, kept until its last sprite has landed. Each flight counts
// its own arrivals, so flights that overlap, or coins spent while one is in the air, cannot keep
// a flight from crediting its full amount, saving and completing.
struct TopCoins::Flight {
  // The shares add up to the reward: first + perCoin * (sprites - 1).
  std::int32_t sprites = 0;
  std::int32_t first = 0;    // carried by the first sprite to arrive (the remainder)
  std::int32_t perCoin = 0;  // carried by every other sprite
  std::int32_t arrived = 0;
  Vector3 from{0.0f};
  float radius = 0.0f;
  float startScale = 1.0f;
  std::function<void()> onComplete;
};

void TopCoins::Show() { gameObject().SetActive(true); }

void TopCoins::OnEnable() {
  // The template is hidden on the first activation only. Later ones leave it as it is.
  if (templateHidden_) return;
  templateHidden_ = true;
  if (flyingCoinTemplate) flyingCoinTemplate->gameObject().SetActive(false);
}

void TopCoins::Update() { ShowBalance(); }

void TopCoins::ShowBalance() {
  const std::int32_t coins = UserProgress::Instance().Coins();
  // The initial -1 differs from a balance of 0, so the first frame writes the text even for an
  // empty store.
  if (coins == _lastShownCoinsCount) return;
  _lastShownCoinsCount = coins;
  if (coinsCount) coinsCount->SetText(std::to_string(coins));
}

void TopCoins::ShowGetCoinsAnimation(Vector3 fromWorldPos, float radius, std::int32_t coins, float startScale,
                                     std::function<void()> onComplete) {
  if (coins <= 0) {
    // Nothing flies; the caller still hears that the (empty) reward is in.
    if (onComplete) {
      auto action = std::make_shared<std::function<void()>>(std::move(onComplete));
      // Captures only the callback and not this object, so it runs even if the counter is
      // destroyed in the meantime.
      Tween::DelayedCall(0.0f, [action] { (*action)(); });
    }
    return;
  }
  auto flight = std::make_shared<Flight>();
  // For 45 coins: 20 sprites, 45 / 20 = 2 each, and 45 - 2 * 19 = 7 for the first to arrive. Below
  // 20 coins each sprite carries 1. The early return above keeps the divisor from being 0.
  flight->sprites = std::min(coins, kMaxFlyingCoins);
  flight->perCoin = coins / flight->sprites;
  flight->first = coins - flight->perCoin * (flight->sprites - 1);
  flight->from = fromWorldPos;
  flight->radius = radius;
  flight->startScale = startScale;
  flight->onComplete = std::move(onComplete);
  for (int i = 0; i < flight->sprites; ++i) {
    Ref<TopCoins> self = this;
    // The last of 20 sprites leaves after 1.9 s. The counter may be gone by then, so the reference
    // is tested when the call fires.
    Tween::DelayedCall(static_cast<float>(i) * kLaunchInterval, [self, flight, i] {
      if (self) self->Launch(flight, i);
    });
  }
}

void TopCoins::Launch(const std::shared_ptr<Flight>& flight, int index) {
  (void)index;
  if (!flyingCoinTemplate || !coinsIcon) return;
  GameObject& sprite = Instantiate(flyingCoinTemplate->gameObject(), &transform());
  const float dx = Random::Range(-flight->radius, flight->radius);
  const float dy = Random::Range(-flight->radius, flight->radius);
  sprite.transform().SetPosition(flight->from + Vector3(dx, dy, 0.0f));
  sprite.transform().SetLocalScale(Vector3(0.0f));
  // A copy of the hidden template starts inactive. It is placed and scaled to 0 first, so it does
  // not show at the template's position or size.
  sprite.SetActive(true);
  ++flying_;

  auto* rect = dynamic_cast<RectTransform*>(&sprite.transform());
  const auto* iconRect = dynamic_cast<const RectTransform*>(&coinsIcon->transform());
  Sequence path = Sequence::Create();
  path.Append(DOScale(sprite.transform(), kOvershootScale * flight->startScale, kGrowDuration))
      .Append(DOScale(sprite.transform(), flight->startScale, kSettleDuration));
  // Between two UI rectangles the anchored position is tweened; otherwise the sprite moves in
  // world space.
  if (rect != nullptr && iconRect != nullptr) {
    path.Append(DOAnchorPos(*rect, iconRect->anchoredPosition(), kFlyDuration).SetEase(Ease::InExpo));
  } else {
    path.Append(DOMove(sprite.transform(), coinsIcon->transform().position(), kFlyDuration).SetEase(Ease::InExpo));
  }
  Ref<TopCoins> self = this;
  Ref<GameObject> landed = &sprite;
  path.AppendCallback([self, flight, landed] {
    if (self && landed) self->Arrive(flight, *landed);
  });
}

void TopCoins::Arrive(const std::shared_ptr<Flight>& flight, GameObject& sprite) {
  Destroy(&sprite);
  --flying_;
  Pulse();
  UserProgress& progress = UserProgress::Instance();
  // Adds to the balance as it is now instead of writing a total worked out at launch, so coins
  // spent during the flight stay spent. The remainder goes to the first arrival, so this has to
  // come before the counter is raised.
  progress.SetCoins(progress.Coins() + (flight->arrived == 0 ? flight->first : flight->perCoin));
  flight->arrived += 1;
  if (flight->arrived < flight->sprites) return;
  // Saved before the callback, so the callback finds the full reward already credited and on disk.
  progress.SaveToDisk();
  if (flight->onComplete) flight->onComplete();
}

void TopCoins::Pulse() {
  if (coinsIcon) PulseOnce(coinsIcon->transform());
  if (coinsCount) PulseOnce(coinsCount->transform());
}

}  // namespace fm
