/*
 * Drives the advert state machine with fixed frames and checks what is on screen, when each
 * callback runs and what it is told. Tick takes the place of the frame loop, and the short timings
 * divide evenly into frames: an interstitial lasts 4 frames, a rewarded advert 8 and a countdown
 * 2. Several tests therefore check the frame before an event as well as the event itself.
 * Callbacks record into local variables of the test.
 */
#include "kit/simulated_adverts.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kit {
namespace {

// A quarter second is exact in binary, so repeated subtraction reaches zero without rounding error
// and the tests may compare times for equality.
constexpr float kFrame = 0.25f;

// Timings in whole frames, and no cooldown unless a test asks for one.
AdvertTimings Timings(float cooldown = 0.0f) { return {1.0f, 2.0f, 0.5f, cooldown}; }

// Ticks `adverts` for `frames` frames.
void Tick(Adverts& adverts, int frames) {
  for (int i = 0; i < frames; ++i) adverts.Update(kFrame);
}

TEST(SimulatedAdvertsTest, RewardedIsEarnedWhenItClosesByDefault) {
  SimulatedAdverts adverts(Timings());
  std::vector<bool> results;
  adverts.ShowRewarded("ad_rewarded_skip", [&](bool rewarded) { results.push_back(rewarded); });
  EXPECT_TRUE(results.empty()) << "never reported from inside the request";

  std::optional<AdvertScreen> screen = adverts.Screen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->kind, AdvertKind::Rewarded);
  EXPECT_EQ(screen->placement, "ad_rewarded_skip");
  EXPECT_FALSE(screen->countingDown);
  EXPECT_EQ(screen->secondsLeft, 2.0f);

  // 7 frames take 1.75 s off the 2.0 s; the eighth brings it to zero and reports.
  Tick(adverts, 7);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(adverts.Screen()->secondsLeft, 0.25f);
  Tick(adverts, 1);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(adverts.Screen());
  Tick(adverts, 8);
  EXPECT_EQ(results.size(), 1u) << "reported once";
}

struct OutcomeCase {
  AdvertOutcome outcome;
  int framesToClose;  // from the request to the result
  bool shown;
  bool rewarded;
};

TEST(SimulatedAdvertsTest, PolicyDecidesHowARewardedAdvertEnds) {
  // The frame counts follow from the 2.0 s length: 8 to the end, 4 to the halfway mark at 1.0 s,
  // and 1 for an unavailable advert, whose report waits for the next Update.
  const OutcomeCase cases[] = {
      {AdvertOutcome::Completed, 8, true, true},
      {AdvertOutcome::Dismissed, 4, true, false},  // the viewer closes it halfway
      {AdvertOutcome::Unavailable, 1, false, false},
  };
  for (const OutcomeCase& c : cases) {
    SimulatedAdverts adverts(Timings());
    adverts.SetPolicy(AlwaysAdvertOutcome(c.outcome));
    std::optional<bool> result;
    adverts.ShowRewarded("ad_rewarded_coins_x5", [&](bool rewarded) { result = rewarded; });
    EXPECT_EQ(adverts.Screen().has_value(), c.shown);
    // Stops one frame short, so that an early report fails the test as well as a late one.
    Tick(adverts, c.framesToClose - 1);
    EXPECT_FALSE(result) << static_cast<int>(c.outcome);
    Tick(adverts, 1);
    EXPECT_EQ(result, c.rewarded) << static_cast<int>(c.outcome);
  }
}

TEST(SimulatedAdvertsTest, PolicySeesKindAndPlacement) {
  SimulatedAdverts adverts(Timings());
  adverts.SetPolicy([](AdvertKind kind, std::string_view placement) {
    return kind == AdvertKind::Rewarded && placement == "ad_rewarded_open_gift"
               ? AdvertOutcome::Completed
               : AdvertOutcome::Unavailable;
  });
  std::vector<bool> results;
  auto record = [&](bool rewarded) { results.push_back(rewarded); };
  adverts.ShowRewarded("ad_rewarded_more_keys", record);
  // The unavailable advert needs this tick to close; without it the second request would be
  // refused because the first is still up.
  Tick(adverts, 1);
  adverts.ShowRewarded("ad_rewarded_open_gift", record);
  Tick(adverts, 8);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST(SimulatedAdvertsTest, ClosingARewardedAdvertEarlyEarnsNothing) {
  SimulatedAdverts adverts(Timings());
  std::optional<bool> result;
  adverts.ShowRewarded("ad_rewarded_unlock_rewarded_skin", [&](bool rewarded) { result = rewarded; });
  Tick(adverts, 3);
  adverts.Close();
  EXPECT_FALSE(adverts.Screen());
  // Checks that no result has arrived yet, not that the result is false; the comparison after the
  // tick checks the value.
  EXPECT_FALSE(result);
  Tick(adverts, 1);
  EXPECT_EQ(result, false);
}

TEST(SimulatedAdvertsTest, ARequestWhileAnAdvertIsUpIsRefusedAndTheFirstGoesOn) {
  SimulatedAdverts adverts(Timings());
  std::vector<std::string> events;
  adverts.ShowRewarded("first", [&](bool r) { events.push_back(r ? "first:yes" : "first:no"); });
  adverts.ShowRewarded("second", [&](bool r) { events.push_back(r ? "second:yes" : "second:no"); });
  adverts.ShowInterstitial("third", [&] { events.push_back("third:closed"); }, false);
  EXPECT_EQ(adverts.Screen()->placement, "first");
  Tick(adverts, 1);
  // Held interstitial callbacks are answered before rewarded ones, so third comes ahead of second
  // although it was requested later.
  EXPECT_EQ(events, (std::vector<std::string>{"third:closed", "second:no"}));
  // The tick that answered the others also counted for the first advert: 1 + 7 = 8 frames.
  Tick(adverts, 7);
  EXPECT_EQ(events.back(), "first:yes");
}

TEST(SimulatedAdvertsTest, InterstitialCountsDownThenPlaysThenCloses) {
  SimulatedAdverts adverts(Timings());
  int closed = 0;
  adverts.ShowInterstitial("ad_interstitial_default", [&] { ++closed; }, true);
  ASSERT_TRUE(adverts.Screen());
  EXPECT_TRUE(adverts.Screen()->countingDown);
  EXPECT_EQ(adverts.Screen()->secondsLeft, 0.5f);
  // 2 frames use up the 0.5 s countdown, and the advert then has its whole 1.0 s, which is 4 more
  // frames.
  Tick(adverts, 2);
  EXPECT_FALSE(adverts.Screen()->countingDown);
  EXPECT_EQ(adverts.Screen()->kind, AdvertKind::Interstitial);
  Tick(adverts, 3);
  EXPECT_EQ(closed, 0);
  Tick(adverts, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(adverts.Screen());
}

TEST(SimulatedAdvertsTest, InterstitialWithoutCallbackOrCountdown) {
  SimulatedAdverts adverts(Timings());
  // An empty callback has to be skipped on closing, since calling an empty std::function throws.
  adverts.ShowInterstitial("ad_interstitial_default", {}, false);
  EXPECT_FALSE(adverts.Screen()->countingDown);
  Tick(adverts, 4);
  EXPECT_FALSE(adverts.Screen());
}

TEST(SimulatedAdvertsTest, InterstitialsAreSpacedButRewardedAdvertsAreNot) {
  SimulatedAdverts adverts(Timings(/*cooldown=*/2.0f));
  int closed = 0;
  adverts.ShowInterstitial("ad_interstitial_default", [&] { ++closed; }, false);
  Tick(adverts, 4);
  ASSERT_EQ(closed, 1);

  adverts.ShowInterstitial("ad_interstitial_default", [&] { ++closed; }, false);
  EXPECT_FALSE(adverts.Screen()) << "too soon after the last advert";
  // This close does not restart the 2.0 s wait, because the advert was never shown.
  Tick(adverts, 1);
  EXPECT_EQ(closed, 2) << "the caller still hears that it closed";

  std::optional<bool> rewarded;
  adverts.ShowRewarded("ad_rewarded_skip", [&](bool r) { rewarded = r; });
  EXPECT_TRUE(adverts.Screen()) << "rewarded adverts are asked for by the player";
  Tick(adverts, 8);
  EXPECT_EQ(rewarded, true);

  // 7 frames make 1.75 s since the rewarded advert closed, still under 2.0 s. The two single ticks
  // below bring it to 2.25 s, and the first of them also closes the interstitial that came too
  // soon.
  Tick(adverts, 7);
  adverts.ShowInterstitial("ad_interstitial_default", {}, false);
  EXPECT_FALSE(adverts.Screen()) << "the rewarded advert restarted the wait";
  Tick(adverts, 1);
  Tick(adverts, 1);
  adverts.ShowInterstitial("ad_interstitial_default", {}, false);
  EXPECT_TRUE(adverts.Screen());
}

TEST(SimulatedAdvertsTest, ACallbackMayRequestTheNextAdvert) {
  SimulatedAdverts adverts(Timings());
  std::vector<bool> results;
  // The second request is made while the first is being reported, so it is accepted only if the
  // service is already idle by then. Its 8 frames start with the next tick.
  adverts.ShowRewarded("first", [&](bool r) {
    results.push_back(r);
    adverts.ShowRewarded("second", [&](bool again) { results.push_back(again); });
  });
  Tick(adverts, 8);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(adverts.Screen()->placement, "second");
  Tick(adverts, 8);
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace kit
