/*
 * Plays pretend adverts on a timer: a request settles its outcome at once, and Update carries it
 * from an optional countdown through playing to its close. Begin takes one advert at a time and
 * fixes its outcome, length and starting phase; Finish returns to idle and runs the caller's
 * callback. Callbacks run from Update, never from inside the request or Close, so a request is
 * answered only if Update keeps being called. The cooldown clock restarts when an advert that was
 * shown finishes.
 */
#include "kit/simulated_adverts.h"

#include <utility>

namespace kit {

AdvertPolicy AlwaysAdvertOutcome(AdvertOutcome outcome) {
  return [outcome](AdvertKind, std::string_view) { return outcome; };
}

SimulatedAdverts::SimulatedAdverts(AdvertTimings timings) : timings_(timings) { SetPolicy({}); }

void SimulatedAdverts::SetPolicy(AdvertPolicy policy) {
  // Keeps policy_ callable, since Begin calls it without checking.
  policy_ = policy ? std::move(policy) : AlwaysAdvertOutcome(AdvertOutcome::Completed);
}

void SimulatedAdverts::ShowInterstitial(std::string_view placement, AdvertClosed onClosed,
                                        bool withCountdown) {
  if (!Begin(AdvertKind::Interstitial, placement, withCountdown)) {
    // Held until the next Update, so a refused caller is still answered and the advert that is up
    // keeps its own callback.
    refusedInterstitials_.push_back(std::move(onClosed));
    return;
  }
  onClosed_ = std::move(onClosed);
}

void SimulatedAdverts::ShowRewarded(std::string_view placement, AdvertRewarded onResult) {
  if (!Begin(AdvertKind::Rewarded, placement, false)) {
    refusedRewarded_.push_back(std::move(onResult));
    return;
  }
  onResult_ = std::move(onResult);
}

bool SimulatedAdverts::Begin(AdvertKind kind, std::string_view placement, bool withCountdown) {
  if (phase_ != Phase::Idle) return false;
  kind_ = kind;
  placement_.assign(placement);
  outcome_ = policy_(kind, placement);
  // The clock starts at infinity, so the first interstitial is never too soon. With a 60 s
  // cooldown, 45 s since the last close turns the outcome into Unavailable, whatever the policy
  // said.
  bool tooSoon = kind == AdvertKind::Interstitial &&
                 sinceLastAdvert_ < timings_.interstitialCooldownSeconds;
  if (tooSoon) outcome_ = AdvertOutcome::Unavailable;
  duration_ = kind == AdvertKind::Interstitial ? timings_.interstitialSeconds
                                               : timings_.rewardedSeconds;
  shown_ = outcome_ != AdvertOutcome::Unavailable;
  if (!shown_) {
    // Nothing will be shown, yet the caller must still hear back: Closing makes the next Update
    // report it.
    phase_ = Phase::Closing;
  } else if (withCountdown && kind == AdvertKind::Interstitial) {
    phase_ = Phase::Countdown;
    secondsLeft_ = timings_.countdownSeconds;
  } else {
    phase_ = Phase::Playing;
    secondsLeft_ = duration_;
  }
  return true;
}

void SimulatedAdverts::Update(float dt) {
  // Advances before the phases run, so a Finish later in this call leaves the clock at exactly
  // zero.
  sinceLastAdvert_ += dt;
  if (!refusedInterstitials_.empty() || !refusedRewarded_.empty()) {
    // Taken out first: a callback may request another advert.
    std::vector<AdvertClosed> interstitials = std::exchange(refusedInterstitials_, {});
    std::vector<AdvertRewarded> rewarded = std::exchange(refusedRewarded_, {});
    for (AdvertClosed& onClosed : interstitials) {
      if (onClosed) onClosed();
    }
    for (AdvertRewarded& onResult : rewarded) {
      if (onResult) onResult(false);
    }
  }
  switch (phase_) {
    case Phase::Idle:
      return;
    case Phase::Countdown:
      secondsLeft_ -= dt;
      if (secondsLeft_ <= 0.0f) {
        phase_ = Phase::Playing;
        // The advert gets its full length; time by which the countdown overran is dropped.
        secondsLeft_ = duration_;
      }
      return;
    case Phase::Playing:
      secondsLeft_ -= dt;
      // The simulated viewer of a dismissed advert closes it halfway through.
      if (outcome_ == AdvertOutcome::Dismissed && secondsLeft_ <= duration_ * 0.5f) {
        Finish(false);
      } else if (secondsLeft_ <= 0.0f) {
        Finish(outcome_ == AdvertOutcome::Completed);
      }
      return;
    case Phase::Closing:
      Finish(false);
      return;
  }
}

std::optional<AdvertScreen> SimulatedAdverts::Screen() const {
  if (phase_ != Phase::Countdown && phase_ != Phase::Playing) return std::nullopt;
  return AdvertScreen{kind_, placement_, phase_ == Phase::Countdown, secondsLeft_};
}

void SimulatedAdverts::Close() {
  if (phase_ == Phase::Countdown || phase_ == Phase::Playing) {
    outcome_ = AdvertOutcome::Dismissed;
    phase_ = Phase::Closing;
  }
}

void SimulatedAdverts::Finish(bool rewarded) {
  // Must come before the callback, or a request made inside it would be refused.
  phase_ = Phase::Idle;
  // An advert that was unavailable leaves the wait running from the last one shown.
  if (shown_) sinceLastAdvert_ = 0.0f;
  // Taken out first: the callback may request the next advert.
  if (kind_ == AdvertKind::Rewarded) {
    AdvertRewarded onResult = std::exchange(onResult_, nullptr);
    if (onResult) onResult(rewarded);
  } else {
    AdvertClosed onClosed = std::exchange(onClosed_, nullptr);
    if (onClosed) onClosed();
  }
}

}  // namespace kit
