// Quest crystals: contacts counted across passes for as long as the crystal is on show, the
// collection on the pass that passes toCollectCount, the progress ring, and the appearing
// animation.
#include "level/crystal.h"

#include <gtest/gtest.h>

#include "engine/gfx/sprite_renderer.h"
#include "level/key.h"
#include "level/level_object_test_support.h"

namespace fm {
namespace {

using testing::Pids;
using testing::PlayPass;
using testing::RectPath;

class CrystalTest : public testing::LevelPiecesTest {
 protected:
  // The level member has its own initialiser, and member initialisers run before this body, so the
  // crystal can be made as a child of the level here.
  CrystalTest() {
    GameObject& object = GameObject::Create("Crystal1", &level.transform());
    // Hidden while it is put together: it comes on show only once its collider, ring sprite and
    // Crystal component are in place and collectProgress is set.
    object.SetActive(false);
    object.SetLayer(kCollectablesLayer);
    object.transform().SetLocalPosition({0, 0, -1});
    object.AddComponent<SpriteRenderer>().SetSprite(testing::TestSprite({10, 10}));
    object.AddComponent<CircleCollider2D>().SetRadius(9.0f);
    GameObject& ring = GameObject::Create("Ring", &object.transform());
    ring.AddComponent<SpriteRenderer>().SetSprite(testing::TestSprite({20, 20}));
    crystal = &object.AddComponent<Crystal>();
    crystal->collectProgress = ring.GetComponent<SpriteRenderer>();
    object.SetActive(true);
  }

  // Reads the ring's property block as the crystal last wrote it, so the tests step the engine
  // after a pass before they look.
  float RingProgress() const {
    return crystal->collectProgress->propertyBlock().GetFloat(kCrystalProgressProperty);
  }

  LevelObject& level = MakeLevel({RectPath({-150, -150}, {150, 150}), RectPath({-100, -20}, {100, 20})});
  Crystal* crystal = nullptr;
};

TEST_F(CrystalTest, CollectedOnThePassThatBringsTheTotalPastTheCountNeeded) {
  crystal->toCollectCount = 500;
  engine.Step();
  ASSERT_EQ(crystal->level(), &level);
  PlayPass(*crystal, Pids(250));
  PlayPass(*crystal, Pids(250));
  // 250 + 250 makes exactly 500, and the total has to exceed the count, so the one contact of the
  // next pass decides.
  EXPECT_FALSE(crystal->Collected) << "500 of 500 is not enough";
  engine.Step();
  EXPECT_FLOAT_EQ(RingProgress(), 1.0f);
  PlayPass(*crystal, Pids(1));
  EXPECT_TRUE(crystal->Collected);
  EXPECT_EQ(crystal->totalParticlesCount(), 501);
  engine.Step();
  EXPECT_FLOAT_EQ(RingProgress(), 501.0f / 500.0f) << "passed on as it is, above 1";
  // It flies for a second and then disappears.
  engine.RunFrames(65);
  // At 60 frames a second 65 frames last about 1.08 s, just past kFlightDuration.
  EXPECT_FALSE(crystal->gameObject().activeSelf());
}

TEST_F(CrystalTest, TheRingShowsTheShareReached) {
  crystal->toCollectCount = 40;
  engine.Step();
  EXPECT_FLOAT_EQ(RingProgress(), 0.0f);
  // 10 contacts of the 40 needed give 10 / 40 = 0.25.
  PlayPass(*crystal, Pids(10));
  engine.Step();
  EXPECT_FLOAT_EQ(RingProgress(), 0.25f);
}

TEST_F(CrystalTest, ItPopsUpFromNothingAndThenKeepsItsSizeOnAScaledLevel) {
  engine.Step();
  level.transform().SetLocalScale(Vector3(2.0f));
  crystal->gameObject().SetActive(false);
  crystal->ShowWithAnimation();
  EXPECT_TRUE(crystal->gameObject().activeSelf());
  EXPECT_EQ(crystal->transform().localScale(), Vector3(0.0f));
  engine.RunFrames(30);
  EXPECT_NEAR(crystal->transform().localScale().x, 1.25f, 1e-4f);
  engine.RunFrames(15);
  EXPECT_NEAR(crystal->transform().localScale().x, 1.0f, 1e-4f);
  engine.RunFrames(2);
  // With the pop-up over, the crystal makes up for the level's scale: 2 × 0.5 keeps it at world
  // size 1. While the animation ran, the local scale was the plain 1.25 and 1.
  EXPECT_EQ(crystal->transform().localScale(), Vector3(0.5f));
}

TEST_F(CrystalTest, OnlyTheCrystalOnShowHearsTheLiquid) {
  // The liquid rests on the crystal; it counts while shown, and not while hidden.
  game->InitSpecialColliders();
  for (int i = 0; i < 5; ++i) AddParticle({0.5f * i - 1.0f, 20.0f});
  // Far out of reach, so that the crystal is not collected, and so hidden, in the middle of the
  // count.
  crystal->toCollectCount = 100000;
  engine.RunFrames(3);
  const int counted = crystal->totalParticlesCount();
  EXPECT_GT(counted, 0);
  crystal->gameObject().SetActive(false);
  engine.RunFrames(3);
  EXPECT_EQ(crystal->totalParticlesCount(), counted);
}

TEST_F(CrystalTest, ACollectedCrystalFliesToTheQuestIconOfItsTurn) {
  // The first crystal of a quest started on the level flies to quest icon 0, which turns white
  // and pulses when it arrives.
  MakeCamera();
  HUD& hud = MakeHud();
  ASSERT_TRUE(level.StartQuest());
  engine.Step();
  Image& icon = *hud.levelUI->questItems[0];
  // The target is taken at the crystal's own z before it sets off; the end of the flight is
  // compared with it in x and y.
  const Vector3 target = WorldPointUnderHudElement(icon, crystal->transform().position().z);
  // One more than the quest's count, since the total has to exceed it.
  PlayPass(*crystal, Pids(LevelObject::kQuestCollectCount + 1));
  engine.RunFrames(30);
  EXPECT_NEAR(crystal->transform().localScale().x, 1.2f, 1e-3f) << "swollen half way";
  // 30 + 31 frames come to about 1.02 s, so the one-second flight has just ended.
  engine.RunFrames(31);
  EXPECT_FALSE(crystal->gameObject().activeSelf());
  EXPECT_NEAR(crystal->transform().position().x, target.x, 1e-3f);
  EXPECT_NEAR(crystal->transform().position().y, target.y, 1e-3f);
  EXPECT_NEAR(crystal->transform().eulerAngles().z, 10.0f, 1e-3f) << "turned as its icon";
  EXPECT_EQ(icon.color(), kColorWhite);
  engine.RunFrames(6);
  EXPECT_GT(icon.transform().localScale().x, 1.1f);
  engine.RunFrames(20);
  EXPECT_EQ(icon.transform().localScale(), Vector3(1.0f));
}

}  // namespace
}  // namespace fm
