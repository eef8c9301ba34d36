/*
 * Runs coin flights frame by frame on the shipped HUD and checks when and how much is credited.
 * The CoinFlight fixture starts from a known balance, and its Fly method records each change of
 * the balance with its frame and whether the save file existed by then. The tests compare these
 * records with the expected split, timing and single save. Others follow a sprite along its path,
 * overlap two flights with a purchase, and fly an empty reward.
 */
#include "meta/top_coins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/hud_test_support.h"

namespace fm {
namespace {

// Not zero, so a flight that overwrote the balance instead of adding to it would be noticed.
constexpr std::int32_t kBalance = 100;
// A sprite grows for 0.5 s, settles for 0.2 s and flies for 0.7 s: 84 frames at 60 per second.
constexpr int kFramesToArrive = 84;

class CoinFlight : public testing::HudTest {
 protected:
  CoinFlight() : hud(BuildShippedHud()), coins(*hud.coins) {
    UserProgress::Instance().SetCoins(kBalance);
    // One frame lets the counter pick up the balance set above, so its text already reads "100"
    // when a test begins.
    Step();
  }

  // Runs frames until the flight is over (or `limit`), noting every change of the balance.
  void Fly(int limit = 400) {
    std::int32_t last = UserProgress::Instance().Coins();
    // All `limit` frames are run, even after the last credit. The default 400 are about 6.7 s at
    // 60 per second, while 20 sprites need 1.9 s to launch and 1.4 s for the last one to land.
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      const std::int32_t now = UserProgress::Instance().Coins();
      if (now != last) {
        credits.push_back(now - last);
        creditFrames.push_back(frame);
        // Looked up after the frame has run, so the entry of the last credit already sees a file
        // saved in that same frame.
        savedWhenCredited.push_back(std::filesystem::exists(UserProgress::SaveFilePath()));
        last = now;
      }
      shownCounts.push_back(coins.coinsCount->text());
    }
  }

  // Declared before `coins`, because members are initialised in this order and `coins` is taken
  // from the HUD.
  HUD& hud;
  TopCoins& coins;
  std::vector<std::int32_t> credits;
  std::vector<int> creditFrames;
  std::vector<bool> savedWhenCredited;
  std::vector<std::string> shownCounts;
  int completions = 0;
};

// A reward and its expected split: the number of sprites, the share of the first to arrive and the
// share of each later one.
struct FlightCase {
  std::int32_t coins;
  int sprites;
  std::int32_t first;
  std::int32_t others;
};

class CoinFlights : public CoinFlight, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(CoinFlights, CreditEachSpriteOnArrivalAndSaveOnceAtTheEnd) {
  const FlightCase& c = GetParam();
  coins.ShowGetCoinsAnimation(Vector3(10.0f, -40.0f, 0.0f), 40.0f, c.coins, 1.5f, [this] { ++completions; });
  Fly();

  // An ASSERT, since front() and back() below need at least one credit.
  ASSERT_EQ(static_cast<int>(credits.size()), c.sprites);
  EXPECT_EQ(credits.front(), c.first);
  for (std::size_t i = 1; i < credits.size(); ++i) EXPECT_EQ(credits[i], c.others) << "sprite " << i;
  // Nothing is credited before the first sprite lands; the others follow 0.1 s apart.
  EXPECT_GE(creditFrames.front(), kFramesToArrive);
  EXPECT_LE(creditFrames.front(), kFramesToArrive + 1);
  // A launch gap of 0.1 s is 6 frames. One frame either way allows for rounding.
  for (std::size_t i = 1; i < creditFrames.size(); ++i) EXPECT_NEAR(creditFrames[i] - creditFrames[i - 1], 6, 1);
  // The save file appears only with the last credit.
  for (std::size_t i = 0; i + 1 < savedWhenCredited.size(); ++i) EXPECT_FALSE(savedWhenCredited[i]) << i;
  EXPECT_TRUE(savedWhenCredited.back());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(coins.flyingCoinsCount(), 0);

  // Setting the folder drops the store in memory, so the next Instance() call loads from disk.
  UserProgress::SetDataFolder(data.Path());  // a restart reads the saved balance
  EXPECT_EQ(UserProgress::Instance().Coins(), kBalance + c.coins);
}

// 35 coins on 20 sprites give 1 each and 35 - 19 = 16 for the first; 45 give 2 each and 45 - 38 =
// 7. With a single coin no later sprite exists, so its last value is not compared.
INSTANTIATE_TEST_SUITE_P(Cases, CoinFlights,
                         ::testing::Values(FlightCase{1, 1, 1, 0}, FlightCase{7, 7, 1, 1}, FlightCase{35, 20, 16, 1},
                                           FlightCase{45, 20, 7, 2}),
                         [](const auto& info) { return std::to_string(info.param.coins) + "_coins"; });

TEST_F(CoinFlight, CounterRisesSpriteBySprite) {
  EXPECT_EQ(coins.coinsCount->text(), "100");
  coins.ShowGetCoinsAnimation(Vector3(0.0f), 10.0f, 45, 1.0f, {});
  Fly();
  std::vector<std::string> distinct;
  for (const std::string& shown : shownCounts) {
    if (distinct.empty() || distinct.back() != shown) distinct.push_back(shown);
  }
  // The first sprite brings 7 coins, 100 to 107, and the other 19 bring 2 each, ending at 107 + 38
  // = 145.
  std::vector<std::string> expected = {"100", "107"};
  for (int balance = 109; balance <= 145; balance += 2) expected.push_back(std::to_string(balance));
  EXPECT_EQ(distinct, expected);
}

TEST_F(CoinFlight, SpritesStartScatteredAroundTheSourceAndLandOnTheIcon) {
  coins.ShowGetCoinsAnimation(Vector3(20.0f, 30.0f, 0.0f), 40.0f, 3, 1.0f, {});
  Step();
  std::vector<RectTransform*> flying;
  for (Transform* child : coins.transform().children()) {
    // Flying sprites are active children with an image. The hidden template fails the first test,
    // and the icon has to be excluded by name.
    if (child->gameObject().activeSelf() && child->gameObject().GetComponent<Image>() != nullptr &&
        child != &coins.coinsIcon->transform()) {
      flying.push_back(static_cast<RectTransform*>(child));
    }
  }
  ASSERT_EQ(flying.size(), 1u);  // the next two follow 0.1 s apart
  const Vector3 start = flying[0]->position();
  EXPECT_LE(std::abs(start.x - 20.0f), 40.0f);
  EXPECT_LE(std::abs(start.y - 30.0f), 40.0f);
  EXPECT_FALSE(coins.flyingCoinTemplate->gameObject().activeSelf());

  RunSeconds(0.5f);
  EXPECT_NEAR(flying[0]->localScale().x, 1.2f, 0.02f);
  RunSeconds(0.2f);
  EXPECT_NEAR(flying[0]->localScale().x, 1.0f, 0.02f);
  // The flight to the icon eases in: slow at first, fast at the end.
  RectTransform* sprite = flying[0];
  const Vector2 from = sprite->anchoredPosition();
  const Vector2 icon = static_cast<RectTransform&>(coins.coinsIcon->transform()).anchoredPosition();
  auto share = [&] { return glm::length(sprite->anchoredPosition() - from) / glm::length(icon - from); };
  RunSeconds(0.35f);
  EXPECT_LT(share(), 0.05f);  // 2^(10 (0.5 - 1)) = 0.03
  // So far 1 + 30 + 12 + 21 frames have run, and these 20 make 84. With one of the flight's 42
  // frames left, the ease gives 2^(-10 / 42), about 0.85, which lies between the bounds below.
  for (int i = 0; i < 20; ++i) Step();  // one frame before landing
  EXPECT_GT(share(), 0.75f);
  EXPECT_LT(share(), 0.95f);
  EXPECT_EQ(UserProgress::Instance().Coins(), kBalance);
  Step();
  EXPECT_EQ(UserProgress::Instance().Coins(), kBalance + 1);
}

TEST_F(CoinFlight, OverlappingFlightsEachCompleteWithTheirFullAmount) {
  int firstDone = 0, secondDone = 0;
  coins.ShowGetCoinsAnimation(Vector3(0.0f), 10.0f, 35, 1.0f, [&] { ++firstDone; });
  RunSeconds(0.3f);
  coins.ShowGetCoinsAnimation(Vector3(0.0f), 10.0f, 7, 1.0f, [&] { ++secondDone; });
  RunSeconds(0.3f);
  // At 0.6 s no sprite has landed yet, so the balance drops from 100 to 50. Both flights then have
  // to add to that, ending at 92.
  UserProgress::Instance().SetCoins(UserProgress::Instance().Coins() - 50);  // a purchase mid-flight
  Fly();
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(secondDone, 1);
  EXPECT_EQ(UserProgress::Instance().Coins(), kBalance + 35 + 7 - 50);
}

TEST_F(CoinFlight, AnEmptyFlightCreditsNothingButStillCompletes) {
  coins.ShowGetCoinsAnimation(Vector3(0.0f), 10.0f, 0, 1.0f, [this] { ++completions; });
  EXPECT_EQ(completions, 0);  // never from inside the call
  // Ten frames are enough, as the callback is due in the next tween step.
  Fly(10);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(credits.empty());
  EXPECT_FALSE(std::filesystem::exists(UserProgress::SaveFilePath()));
}

}  // namespace
}  // namespace fm
