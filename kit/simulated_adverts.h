// Simulated adverts: a state machine the frame loop ticks. A requested advert shows for a set
// time (with an optional countdown before an interstitial) and reports when it closes. A policy
// decides how each request ends, so tests and the autoplay bot choose the outcome; by default
// every advert is watched to the end and a rewarded one earns its reward.
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/adverts.h"

namespace kit {

/// Decides how a request ends, from its kind and placement.
using AdvertPolicy = std::function<AdvertOutcome(AdvertKind kind, std::string_view placement)>;

/// A policy that ends every request with `outcome`.
AdvertPolicy AlwaysAdvertOutcome(AdvertOutcome outcome);

/// How long the simulated adverts take.
struct AdvertTimings {
  float interstitialSeconds = 3.0f;  ///< Duration of an interstitial.
  float rewardedSeconds = 5.0f;      ///< Duration of a rewarded advert.
  float countdownSeconds = 3.0f;     ///< Countdown before an interstitial that asks for one.
  float interstitialCooldownSeconds = 60.0f;  ///< Least time since the last advert closed before
                                              ///< another interstitial shows.
};

/// The kit's stand-in advert service.
class SimulatedAdverts final : public Adverts {
 public:
  /// A service with `timings`, every advert watched to the end.
  explicit SimulatedAdverts(AdvertTimings timings = {});

  /// Replaces the policy; an empty policy restores the default (every advert completed).
  void SetPolicy(AdvertPolicy policy);

  void ShowInterstitial(std::string_view placement, AdvertClosed onClosed,
                        bool withCountdown) override;
  void ShowRewarded(std::string_view placement, AdvertRewarded onResult) override;
  void Update(float dt) override;
  std::optional<AdvertScreen> Screen() const override;
  void Close() override;

 private:
  enum class Phase { Idle, Countdown, Playing, Closing };

  // Starts `kind` at `placement` unless another advert is up; false when refused.
  bool Begin(AdvertKind kind, std::string_view placement, bool withCountdown);
  // Closes the advert and reports `rewarded` to its caller.
  void Finish(bool rewarded);

  AdvertTimings timings_;
  AdvertPolicy policy_;
  Phase phase_ = Phase::Idle;
  AdvertKind kind_ = AdvertKind::Interstitial;
  std::string placement_;
  AdvertOutcome outcome_ = AdvertOutcome::Completed;
  bool shown_ = false;      // the advert reached the screen (and so restarts the cooldown)
  float duration_ = 0.0f;   // length of the advert itself, countdown excluded
  float secondsLeft_ = 0.0f;
  float sinceLastAdvert_ = std::numeric_limits<float>::infinity();
  AdvertClosed onClosed_;
  AdvertRewarded onResult_;
  // Requests refused because another advert was up, answered at the next Update.
  std::vector<AdvertClosed> refusedInterstitials_;
  std::vector<AdvertRewarded> refusedRewarded_;
};

}  // namespace kit
