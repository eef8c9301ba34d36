// Coins and hidden coins: how many touching particles collect them, of which colour, in one
// collider pass; their look at start and their collection animations.
#include "level/star.h"

#include <gtest/gtest.h>

#include "engine/core/instantiate.h"
#include "level/hidden_coin.h"
#include "level/level_object_test_support.h"

namespace fm {
namespace {

using testing::Pids;
using testing::PlayPass;

class CoinTest : public testing::LevelPiecesTest {
 protected:
  template <class T>
  T& MakeCoin(Vector2 position = {0.0f, 0.0f}) {
    GameObject& object = GameObject::Create("coin");
    // The object stays inactive until the sprite, trigger and coin are all attached, so activation
    // finds them complete.
    object.SetActive(false);
    object.SetLayer(kCollectablesLayer);
    object.transform().SetPosition({position.x, position.y, -1.0f});
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.SetSprite(testing::TestSprite({10, 10}));
    sprite.SetColor(Color(1.0f, 0.8f, 0.2f, 1.0f));
    auto& trigger = object.AddComponent<CircleCollider2D>();
    trigger.SetRadius(5.0f);
    trigger.SetIsTrigger(true);
    T& coin = object.AddComponent<T>();
    object.SetActive(true);
    return coin;
  }

  // Particles 0 .. n - 1 of colour 0, then n .. n + m - 1 of colour 1, all far from everything.
  void AddColoredParticles(int ofColor0, int ofColor1) {
    for (int i = 0; i < ofColor0; ++i) AddParticle({1000.0f + 10.0f * i, 0.0f}, 0);
    for (int i = 0; i < ofColor1; ++i) AddParticle({1000.0f + 10.0f * i, 500.0f}, 1);
  }
};

struct ContactCase {
  int contacts;
  bool collected;
};

TEST_F(CoinTest, TenParticlesOfTheCoinsColourInOnePassCollectIt) {
  AddColoredParticles(10, 0);
  for (const ContactCase& c : {ContactCase{9, false}, ContactCase{10, true}}) {
    Star& star = MakeCoin<Star>();
    star.colorID = 0;
    // Start clears Collected, so it has to run before the passes are played.
    engine.Step();
    // Nine contacts in five passes make 45, yet the count restarts with each pass and stays below
    // 10; with ten the first pass collects and the other four are ignored.
    for (int pass = 0; pass < 5; ++pass) PlayPass(star, Pids(c.contacts));
    EXPECT_EQ(star.Collected, c.collected) << c.contacts << " contacts";
  }
}

TEST_F(CoinTest, ParticlesOfAnotherColourNeverCollectACoin) {
  AddColoredParticles(3, 20);
  Star& star = MakeCoin<Star>();
  star.colorID = 0;
  engine.Step();
  std::vector<std::int32_t> others;
  // Pids 3 to 22 are the twenty particles of colour 1, twice the number that would collect a coin
  // of their colour.
  for (std::int32_t pid = 3; pid < 23; ++pid) others.push_back(pid);
  PlayPass(star, others);
  EXPECT_FALSE(star.Collected);
  EXPECT_EQ(star.colorParticlesOnThisStep(), 0);

  Star& noColour = MakeCoin<Star>();  // the class default -1 matches no particle
  engine.Step();
  PlayPass(noColour, Pids(3));
  EXPECT_EQ(noColour.colorParticlesOnThisStep(), 0);
}

TEST_F(CoinTest, TheLiquidItselfCollectsACoinWithTenParticlesButNotWithNine) {
  // Real collider passes: the coin is registered as a special collider and the particles rest
  // on it, two passes a frame.
  for (int count : {9, 10}) {
    // Leftover particles of the nine-particle case must not add to the next one.
    fluid->RemoveAllParticles();
    // The coins stand at x = 900 and 1000, far apart against the trigger radius of 5, so the
    // second case starts well away from the first coin.
    Star& star = MakeCoin<Star>({static_cast<float>(count) * 100.0f, 0.0f});
    star.colorID = 0;
    game->InitSpecialColliders();
    // Steps of 0.3 keep the row inside the trigger: ten particles span -1.5 to 1.2 units about the
    // coin's centre.
    for (int i = 0; i < count; ++i) AddParticle({count * 100.0f + 0.3f * (i - count / 2), 0.0f}, 0);
    engine.RunFrames(20);
    EXPECT_EQ(star.Collected, count == 10) << count << " particles";
  }
}

TEST_F(CoinTest, ACoinTurnsWithTwoCopiesOfItsSpriteAndShrinksAwayWhenCollected) {
  AddColoredParticles(10, 0);
  Star& star = MakeCoin<Star>();
  star.colorID = 0;
  engine.Step();
  SpriteRenderer& own = *star.GetComponent<SpriteRenderer>();
  EXPECT_EQ(own.color(), Color(1.0f, 0.8f, 0.2f, 0.75f));
  ASSERT_EQ(star.transform().childCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const Transform& copy = *star.transform().GetChild(i);
    EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->color(), own.color());
    EXPECT_EQ(copy.localPosition(), Vector3(0.0f));
  }
  // Children follow the order of kSpriteCopies: 60 degrees first, then 30. The angles are local,
  // so the coin's random turn does not matter.
  EXPECT_NEAR(star.transform().GetChild(0)->localEulerAngles().y, 60.0f, 1e-3f);
  EXPECT_EQ(star.transform().GetChild(0)->localScale(), Vector3(0.9f, 1.0f, 1.0f));
  EXPECT_NEAR(star.transform().GetChild(1)->localEulerAngles().y, 30.0f, 1e-3f);
  EXPECT_EQ(star.transform().GetChild(1)->localScale(), Vector3(1.0f, 0.9f, 1.0f));

  PlayPass(star, Pids(10));
  ASSERT_TRUE(star.Collected);
  // Fifteen frames are 0.25 seconds, half of kCollectDuration, so the coin is smaller but still
  // active.
  engine.RunFrames(15);
  EXPECT_TRUE(star.gameObject().activeSelf());
  EXPECT_LT(star.transform().localScale().x, 1.0f);
  // With these, 35 frames have passed the 0.5 seconds, so OnComplete has deactivated the object.
  engine.RunFrames(20);
  EXPECT_FALSE(star.gameObject().activeSelf());
  EXPECT_EQ(star.transform().localScale(), Vector3(0.0f));
}

TEST_F(CoinTest, TwoParticlesInOnePassCollectAHiddenCoinOneNever) {
  for (const ContactCase& c : {ContactCase{1, false}, ContactCase{2, true}}) {
    HiddenCoin& coin = MakeCoin<HiddenCoin>();
    // Five passes of one contact make five in all, so this also shows that contacts do not add up
    // across passes.
    for (int pass = 0; pass < 5; ++pass) PlayPass(coin, Pids(c.contacts));
    EXPECT_EQ(coin.Collected, c.collected) << c.contacts << " contacts";
  }
}

TEST_F(CoinTest, ACollectedHiddenCoinGrowsAndFadesOut) {
  HiddenCoin& coin = MakeCoin<HiddenCoin>();
  engine.Step();
  PlayPass(coin, Pids(2));
  engine.RunFrames(30);
  EXPECT_TRUE(coin.gameObject().activeSelf());
  EXPECT_GT(coin.transform().localScale().x, 1.0f);
  // 65 frames in all, a little over a second, carry the animation to its end: twice the size and
  // clear.
  engine.RunFrames(35);
  EXPECT_FALSE(coin.gameObject().activeSelf());
  EXPECT_EQ(coin.transform().localScale(), Vector3(2.0f));
  EXPECT_EQ(coin.GetComponent<SpriteRenderer>()->color(), kColorClear);
}

}  // namespace
}  // namespace fm
