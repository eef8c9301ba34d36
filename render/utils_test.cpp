/*
 * Checks the geometry, chance and sprite-cloning helpers against small cases with known answers.
 * The chance tests fix the generator's seed, and one rewinds its state so that the expected answer
 * and the tested one come from the same draw. The clone tests create their objects while an Engine
 * held by the fixture is alive, and compare the new renderer with its source.
 */
#include "render/utils.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace fm {
namespace {

TEST(RotateVector2, TurnsCounterClockwiseAboutTheAnchor) {
  const float halfPi = std::numbers::pi_v<float> / 2.0f;
  const Vector2 quarter = Utils::rotateVector2(Vector2(1.0f, 0.0f), Vector2(0.0f), halfPi);
  EXPECT_NEAR(quarter.x, 0.0f, 1e-6f);
  EXPECT_NEAR(quarter.y, 1.0f, 1e-6f);
  // At angle 0 the cosine is exactly 1 and the sine 0, and these coordinates are exact in binary,
  // so strict equality holds.
  EXPECT_EQ(Utils::rotateVector2(Vector2(3.25f, -7.5f), Vector2(1.0f, 2.0f), 0.0f), Vector2(3.25f, -7.5f));
  const Vector2 half = Utils::rotateVector2(Vector2(2.0f, 1.0f), Vector2(1.0f, 1.0f), 2.0f * halfPi);
  EXPECT_NEAR(half.x, 0.0f, 1e-6f);
  EXPECT_NEAR(half.y, 1.0f, 1e-6f);
  // A negative angle turns clockwise. The tolerance is wider because the rounding error grows with
  // the distance from the anchor, here 5.
  const Vector2 back = Utils::rotateVector2(Vector2(0.0f, 5.0f), Vector2(0.0f), -halfPi);
  EXPECT_NEAR(back.x, 5.0f, 1e-5f);
  EXPECT_NEAR(back.y, 0.0f, 1e-5f);
}

struct Containment {
  Vector2 point;
  bool inside;
};

class UnitSquareContains : public ::testing::TestWithParam<Containment> {};

TEST_P(UnitSquareContains, FollowsTheEvenOddRule) {
  // Lower and left edges count as inside, upper and right ones as outside, so a point on the
  // border between two adjoining squares belongs to just one. At (0, 0.5) only the right edge's
  // crossing at 1 is greater than x: one flip, inside.
  const std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  EXPECT_EQ(Utils::PolygonContainsPoint2(square, GetParam().point), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Points, UnitSquareContains,
                         ::testing::Values(Containment{{0.5f, 0.5f}, true}, Containment{{1.5f, 0.5f}, false},
                                           Containment{{0.5f, 0.0f}, true},   // lower edge
                                           Containment{{0.5f, 1.0f}, false},  // upper edge
                                           Containment{{0.0f, 0.5f}, true},   // left edge
                                           Containment{{1.0f, 0.5f}, false},  // right edge
                                           Containment{{-0.5f, 0.5f}, false}));

TEST(PolygonContainsPoint2, VerticesAtThePointsHeightCountAsBelowIt) {
  const std::vector<Vector2> diamond{{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  EXPECT_TRUE(Utils::PolygonContainsPoint2(diamond, Vector2(0.0f, 0.0f)));
  // Both side vertices lie at the point's height and to its right. Each is counted for its upper
  // edge alone, which makes two flips: outside.
  EXPECT_FALSE(Utils::PolygonContainsPoint2(diamond, Vector2(-2.0f, 0.0f)));
  EXPECT_FALSE(Utils::PolygonContainsPoint2(diamond, Vector2(2.0f, 0.0f)));
}

TEST(PolygonContainsPoint2, EmptyPolygonContainsNothing) {
  EXPECT_FALSE(Utils::PolygonContainsPoint2(std::vector<Vector2>{}, Vector2(0.0f)));
}

TEST(IsClockwisePolygon, SignOfTheEdgeSumDecides) {
  const std::vector<Vector2> clockwise{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const std::vector<Vector2> counter{{1, 0}, {1, 1}, {0, 1}, {0, 0}};
  EXPECT_TRUE(Utils::IsClockwisePolygon(clockwise));
  // The same square in reverse order sums to -2.
  EXPECT_FALSE(Utils::IsClockwisePolygon(counter));
  EXPECT_FALSE(Utils::IsClockwisePolygon(std::vector<Vector2>{}));
  // The terms are 1, 3 and -4; their sum of 0 is not above 0.
  EXPECT_FALSE(Utils::IsClockwisePolygon(std::vector<Vector2>{{0, 0}, {1, 1}, {2, 2}}));  // zero area
}

TEST(IsClockwisePolygon, SumsInDoublePrecision) {
  // Edge terms 8388608, 0.5, -8388608 and 0: a single-precision sum loses the 0.5.
  const std::vector<Vector2> polygon{{0.0f, 4194304.0f}, {1.0f, 4194304.0f}, {2.0f, -4194303.5f}, {0.0f, 8388607.5f}};
  // From 8388608 (2 to the power 23) floats step by 1, so a single-precision sum would end at 0
  // and answer false; in double 0.5 remains.
  EXPECT_TRUE(Utils::IsClockwisePolygon(polygon));
}

TEST(Probability, SucceedsWhenTheDrawIsBelowThePercent) {
  Random::InitState(7);
  int twelveAndAHalf = 0;
  for (int i = 0; i < 2000; ++i) {
    const Random::State before = Random::state();
    const int r = Random::Range(0, 100);
    for (float percent : {0.0f, 12.5f, 50.0f, 100.0f}) {
      // Rewinds the generator so that each percentage is judged on the draw that gave r. The last
      // call leaves it one draw further on, so the next round gets a new number.
      Random::SetState(before);
      EXPECT_EQ(Utils::probability(percent), static_cast<float>(r) < percent) << "r " << r << " percent " << percent;
    }
    // For whole r, r <= 12 is the same as r < 12.5.
    twelveAndAHalf += r <= 12 ? 1 : 0;
  }
  EXPECT_GT(twelveAndAHalf, 0);  // the draws did reach the 12.5 % band
}

// Draws run from 0 to 99: even 0 is not below 0, and even 99 is below 100.
TEST(Probability, NoneNeverAndAllAlways) {
  Random::InitState(11);
  for (int i = 0; i < 500; ++i) {
    EXPECT_FALSE(Utils::probability(0.0f));
    EXPECT_TRUE(Utils::probability(100.0f));
  }
}

class CreateSpriteCloneTest : public ::testing::Test {
 protected:
  // Members are initialised in the order declared: the engine must exist before the object is
  // created, and src needs coin.
  Engine engine;
  GameObject& coin = GameObject::Create("coin");
  SpriteRenderer& src = coin.AddComponent<SpriteRenderer>();
};

TEST_F(CreateSpriteCloneTest, CopiesTheLookAndSitsAtTheParentsOriginAtTheSourceDepth) {
  auto texture = std::make_shared<Texture2D>(64, 64);
  src.SetSprite(Sprite::Create(texture));
  src.SetDrawMode(SpriteDrawMode::Sliced);
  src.SetTileMode(SpriteTileMode::Adaptive);
  src.SetSize(Vector2(3.0f, 2.0f));
  src.SetSharedMaterial(std::make_shared<Material>(Shader::Find("Coin")));
  src.SetColor(Color(1.0f, 1.0f, 1.0f, 0.75f));
  coin.transform().SetPosition(Vector3(5.0f, 6.0f, -1.0f));
  // The scale and turn, like the tint and position above, differ from the defaults so that a value
  // copied by mistake would show in the checks below.
  coin.transform().SetLocalScale(Vector3(2.0f));
  coin.transform().SetLocalEulerAngles(Vector3(0.0f, 30.0f, 0.0f));

  SpriteRenderer& clone = Utils::CreateSpriteClone(src, coin.transform());
  EXPECT_EQ(clone.name(), "clone");
  EXPECT_EQ(clone.transform().parent(), &coin.transform());
  EXPECT_EQ(clone.transform().localPosition(), Vector3(0.0f, 0.0f, -1.0f));
  EXPECT_EQ(clone.transform().localScale(), Vector3(1.0f));
  EXPECT_EQ(clone.transform().localRotation(), QuaternionIdentity());
  EXPECT_EQ(clone.sprite(), src.sprite());
  EXPECT_EQ(clone.drawMode(), SpriteDrawMode::Sliced);
  EXPECT_EQ(clone.tileMode(), SpriteTileMode::Adaptive);
  EXPECT_EQ(clone.size(), Vector2(3.0f, 2.0f));
  EXPECT_TRUE(clone.enabled());
  // Both draw with the source's own instance, made from its shared material.
  EXPECT_EQ(clone.sharedMaterial(), src.material());
  EXPECT_EQ(src.sharedMaterial(), src.material());
  EXPECT_EQ(clone.color(), kColorWhite);  // the tint is not copied
}

TEST_F(CreateSpriteCloneTest, CloneOfADisabledRendererIsDisabled) {
  src.SetEnabled(false);
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetPosition(Vector3(10.0f, 0.0f, 4.0f));
  coin.transform().SetPosition(Vector3(0.0f, 0.0f, 2.5f));
  SpriteRenderer& clone = Utils::CreateSpriteClone(src, parent.transform());
  EXPECT_FALSE(clone.enabled());
  EXPECT_EQ(clone.transform().localPosition(), Vector3(0.0f, 0.0f, 2.5f));
  // The source's world z of 2.5 is used as the local z, so the parent's depth is added: 4 + 2.5 =
  // 6.5.
  EXPECT_EQ(clone.transform().position(), Vector3(10.0f, 0.0f, 6.5f));
}

}  // namespace
}  // namespace fm
