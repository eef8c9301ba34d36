// Adverts by placement name: interstitials before the next level and rewarded videos that report
// whether the reward was earned. The game talks to this interface only; the kit ships a simulated
// implementation (simulated_adverts.h) and tests may put their own in its place.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace kit {

/// The two kinds of full-screen advert.
enum class AdvertKind : std::int32_t { Interstitial = 0, Rewarded = 1 };

/// How a requested advert ends.
enum class AdvertOutcome : std::int32_t {
  Completed = 0,    ///< Watched to the end: a rewarded advert earns its reward.
  Dismissed = 1,    ///< Closed by the viewer before the end: no reward.
  Unavailable = 2,  ///< None could be shown (no fill, too soon, another showing): no reward.
};

/// What the advert overlay shows while an advert is up.
struct AdvertScreen {
  AdvertKind kind = AdvertKind::Interstitial;  ///< Which kind of advert is up.
  std::string_view placement;  ///< Placement it was requested for; valid while it shows.
  bool countingDown = false;   ///< True during the countdown before an interstitial.
  float secondsLeft = 0.0f;    ///< Seconds left of the countdown, or of the advert itself.
};

/// Called when an interstitial closes.
using AdvertClosed = std::function<void()>;
/// Called when a rewarded advert closes, with whether the reward was earned.
using AdvertRewarded = std::function<void(bool rewarded)>;

/// The advert service. Results are never reported from inside a Show call: they arrive from
/// Update, once the advert has closed (or at the next Update when none could be shown).
class Adverts {
 public:
  virtual ~Adverts() = default;

  /// Shows an interstitial at `placement`, after a countdown when `withCountdown`; `onClosed`
  /// (may be empty) runs when it closes or when none is shown.
  virtual void ShowInterstitial(std::string_view placement, AdvertClosed onClosed,
                                bool withCountdown) = 0;
  /// Shows a rewarded advert at `placement`; `onResult` runs once with whether it was earned.
  virtual void ShowRewarded(std::string_view placement, AdvertRewarded onResult) = 0;
  /// Advances the showing advert by `dt` seconds and reports any result that is due.
  virtual void Update(float dt) = 0;
  /// The advert on screen, if any.
  virtual std::optional<AdvertScreen> Screen() const = 0;
  /// The viewer closes the advert on screen: a rewarded one not yet finished earns nothing.
  virtual void Close() = 0;
};

}  // namespace kit
