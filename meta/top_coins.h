// TopCoins: the coin counter of the top bar and the coin flight through which every coin reward
// is credited. A flight launches up to 20 coin sprites from a world position, 0.1 s apart; each
// grows, settles and then flies to the counter's icon, where it is credited. The counter shows
// UserProgress::Coins, so it rises sprite by sprite; the store is saved once, when the last
// sprite of the flight has arrived.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace fm {

class GameObject;
class Image;
class Text;

/// The coin counter and its coin flight.
class TopCoins final : public Behaviour {
 public:
  /// Most sprites one flight launches.
  static constexpr std::int32_t kMaxFlyingCoins = 20;
  /// Seconds between two launches.
  static constexpr float kLaunchInterval = 0.1f;
  /// Seconds a sprite grows to kOvershootScale times its start scale...
  static constexpr float kGrowDuration = 0.5f;
  /// ...the overshoot...
  static constexpr float kOvershootScale = 1.2f;
  /// ...seconds it settles to its start scale...
  static constexpr float kSettleDuration = 0.2f;
  /// ...and seconds it flies to the icon.
  static constexpr float kFlyDuration = 0.7f;

  TopCoins() = default;
  TopCoins(const TopCoins& other) = default;

  /// The balance, in decimal.
  Ref<Text> coinsCount;
  /// The counter's icon, where flying coins land.
  Ref<Image> coinsIcon;
  /// The image copied for each flying coin (a child of this object, hidden).
  Ref<Image> flyingCoinTemplate;
  /// Not used by the game.
  std::int32_t _childrenCountWithoutCoinsEffect = 0;

  /// Activates the counter.
  void Show();
  /// Flies `coins` coins from `fromWorldPos` (scattered by up to `radius` in x and y) to the
  /// counter at `startScale`, crediting each on arrival; `onComplete` (may be empty) runs once
  /// the whole amount is credited and saved. A flight of 0 coins credits nothing and runs
  /// `onComplete` in the next tween step.
  void ShowGetCoinsAnimation(Vector3 fromWorldPos, float radius, std::int32_t coins, float startScale,
                             std::function<void()> onComplete);

  /// The balance the counter shows (-1 before its first frame).
  std::int32_t lastShownCoinsCount() const { return _lastShownCoinsCount; }
  /// Sprites of flights now in the air.
  std::int32_t flyingCoinsCount() const { return flying_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Flight;
  void Launch(const std::shared_ptr<Flight>& flight, int index);
  void Arrive(const std::shared_ptr<Flight>& flight, GameObject& sprite);
  void Pulse();
  void ShowBalance();

  std::int32_t _lastShownCoinsCount = -1;
  std::int32_t flying_ = 0;
  bool templateHidden_ = false;
};

}  // namespace fm
