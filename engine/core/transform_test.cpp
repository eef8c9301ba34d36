/*
 * Checks world and local placement, hierarchy edits and the Euler angle helpers against values
 * worked out by hand. The fixture gives each transform test a parent with one child, mostly turned
 * about z so that the expected numbers stay simple. Version checks compare a value stored before
 * the change with the one after it, since the stamps come from a shared counter. One list of
 * angles feeds both parameterised tests.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include "engine/core/core_test_support.h"
#include "engine/core/scene.h"

namespace fm {
namespace {

using testing::EngineTest;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public EngineTest {
 protected:
  // Members initialize in declaration order, so parent has to come before child, which is created
  // under it.
  Transform& parent = GameObject::Create("parent").transform();
  Transform& child = GameObject::Create("child", &parent).transform();
};

TEST_F(TransformTest, WorldValuesComposeTranslationRotationAndScale) {
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 0, 90});
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalEulerAngles({0, 0, 30});

  // The offset (1, 0, 0) is doubled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved by
  // (10, 0, 0). The z angles add up: 90 + 30 = 120.
  ExpectNear(child.position(), {10, 2, 0});
  EXPECT_NEAR(child.eulerAngles().z, 120.0f, 1e-3f);
  ExpectNear(child.lossyScale(), {2, 2, 2});
  ExpectNear(child.TransformPoint({1, 0, 0}), child.localToWorldMatrix() * Vector4(1, 0, 0, 1));
  ExpectNear(child.InverseTransformPoint(child.TransformPoint({3, -4, 5})), {3, -4, 5});
}

TEST_F(TransformTest, WorldSettersWriteTheLocalValuesThatProduceThem) {
  parent.SetLocalPosition({5, 5, 0});
  parent.SetLocalEulerAngles({0, 0, 45});
  parent.SetLocalScale({2, 1, 1});

  child.SetPosition({5, 8, 1});
  child.SetRotation(Euler(0, 0, 100));
  child.SetLossyScale({4, 3, 1});

  // The position set first still holds, because a transform's own rotation and scale do not move
  // its origin.
  ExpectNear(child.position(), {5, 8, 1});
  EXPECT_NEAR(child.eulerAngles().z, 100.0f, 1e-3f);
  // The local values undo the parent's: 100 - 45 = 55 degrees, and scale (4, 3, 1) over (2, 1, 1)
  // gives (2, 3, 1).
  EXPECT_NEAR(child.localEulerAngles().z, 55.0f, 1e-3f);
  ExpectNear(child.localScale(), {2, 3, 1});
}

TEST_F(TransformTest, ChangingAParentMovesChildrenAndRaisesTheirVersion) {
  child.SetLocalPosition({1, 0, 0});
  const auto before = child.version();
  // The flag starts out true, so without this reset the last check would pass even if the parent's
  // move never reached the child.
  child.SetHasChanged(false);

  parent.SetLocalPosition({0, 3, 0});

  ExpectNear(child.position(), {1, 3, 0});
  EXPECT_GT(child.version(), before);
  EXPECT_TRUE(child.hasChanged());
}

TEST_F(TransformTest, RotateAroundTurnsPositionAndRotationCounterClockwise) {
  child.SetParent(nullptr);
  child.SetPosition({2, 1, 0});
  child.RotateAround({1, 1, 0}, {0, 0, 1}, 90.0f);

  // The offset from the pivot, (1, 0, 0), turns to (0, 1, 0), which puts the object at (1, 2, 0).
  ExpectNear(child.position(), {1, 2, 0});
  EXPECT_NEAR(child.eulerAngles().z, 90.0f, 1e-3f);

  // Continues from the 90 degrees above: 90 - 180 = -90, which reads back as 270, and the offset
  // flips to (0, -1, 0).
  child.RotateAround({1, 1, 0}, {0, 0, 1}, -180.0f);
  ExpectNear(child.position(), {1, 0, 0});
  EXPECT_NEAR(child.eulerAngles().z, 270.0f, 1e-3f);
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValuesAsAsked) {
  Transform& other = GameObject::Create("other").transform();
  other.SetPosition({10, 0, 0});
  other.SetEulerAngles({0, 0, 90});
  other.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({1, 1, 0});
  child.SetLocalEulerAngles({0, 0, 10});

  child.SetParent(&other, true);
  ExpectNear(child.position(), {1, 1, 0});
  EXPECT_NEAR(child.eulerAngles().z, 10.0f, 1e-3f);
  ExpectNear(child.lossyScale(), {1, 1, 1});
  // Seen from the new parent, the world point (1, 1, 0) lies at (-9, 1, 0). Turning that back by
  // 90 degrees gives (1, 9, 0), and halving it for the scale gives (0.5, 4.5, 0).
  ExpectNear(child.localPosition(), {0.5f, 4.5f, 0});

  Transform& kept = GameObject::Create("kept", &parent).transform();
  kept.SetLocalPosition({1, 0, 0});
  kept.SetParent(&other, false);
  ExpectNear(kept.localPosition(), {1, 0, 0});
  // The local offset is kept, so the world position jumps: (1, 0, 0) doubled, turned and moved
  // lands on (10, 2, 0).
  ExpectNear(kept.position(), {10, 2, 0});
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCanBeFoundByPath) {
  Transform& second = GameObject::Create("second", &parent).transform();
  Transform& grandchild = GameObject::Create("grandchild", &second).transform();

  // ASSERT stops the test on a wrong count, since GetChild needs an index within range.
  ASSERT_EQ(parent.childCount(), 2);
  EXPECT_EQ(parent.GetChild(0), &child);
  EXPECT_EQ(parent.GetChild(1), &second);
  EXPECT_EQ(parent.Find("second/grandchild"), &grandchild);
  EXPECT_EQ(parent.Find("missing"), nullptr);

  second.SetAsFirstSibling();
  EXPECT_EQ(parent.GetChild(0), &second);
  EXPECT_EQ(child.GetSiblingIndex(), 1);
  EXPECT_TRUE(grandchild.IsChildOf(parent));
  EXPECT_FALSE(parent.IsChildOf(grandchild));
}

TEST_F(TransformTest, ReparentingRaisesTheVersionOfTheWholeSubtree) {
  Transform& grandchild = GameObject::Create("grandchild", &child).transform();
  Transform& other = GameObject::Create("other").transform();
  const auto before = grandchild.version();
  // The world placement is kept here, but the version must still rise, and it must reach a node
  // that was not reparented itself.
  child.SetParent(&other);
  EXPECT_GT(grandchild.version(), before);
}

TEST_F(TransformTest, ParentingUnderADescendantIsRefused) {
  testing::LogCapture log;
  parent.SetParent(&child);
  EXPECT_EQ(parent.parent(), nullptr);
  EXPECT_EQ(child.parent(), &parent);
}

TEST_F(TransformTest, SetParentToNullMakesASceneRoot) {
  Scene& scene = parent.gameObject().scene();
  child.SetParent(nullptr);
  // The parent is already root 0, and a detached child is appended after it.
  EXPECT_EQ(scene.rootCount(), 2);
  EXPECT_EQ(&scene.GetRoot(1), &child.gameObject());
}

struct EulerCase {
  Vector3 degrees;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, EulerAnglesRebuildTheSameRotation) {
  const Quaternion q = Euler(GetParam().degrees);
  const Quaternion back = Euler(EulerAngles(q));
  // Compares the rotations and not the angles, because one rotation has several spellings: -30
  // about z reads back as 330.
  EXPECT_LT(Angle(q, back), 0.01f);
  const Vector3 angles = EulerAngles(q);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(angles[i], 0.0f);
    EXPECT_LT(angles[i], 360.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{0, 0, 45}}, EulerCase{{0, 0, -30}},
                                           EulerCase{{0, 0, 359.5f}}, EulerCase{{10, 20, 30}},
                                           EulerCase{{0, 60, 0}}, EulerCase{{90, 0, 0}}, EulerCase{{-90, 15, 0}},
                                           EulerCase{{45, 200, 300}}, EulerCase{{90, 0, 40}},
                                           EulerCase{{0, 0, 0.5f}}, EulerCase{{0, 0, 180}}));

TEST_P(EulerRoundTrip, EulerAngleZIsExactlyTheZOfEulerAngles) {
  const Quaternion q = Euler(GetParam().degrees);
  // Exact equality is intended: both helpers must produce the same float, not merely a close one.
  EXPECT_EQ(EulerAngleZ(q), EulerAngles(q).z);
  // Unnormalised quaternions, as a chain of turned parents leaves them.
  EXPECT_EQ(EulerAngleZ(q * 1.001f), EulerAngles(q * 1.001f).z);
}

TEST(MathTest, EulerAngleZOfZeroQuaternionIsZeroAsEulerAnglesSays) {
  const Quaternion zero{0.0f, 0.0f, 0.0f, 0.0f};
  // Only agreement is tested. A NaN from either side would fail as well, since NaN equals nothing.
  EXPECT_EQ(EulerAngleZ(zero), EulerAngles(zero).z);
}

TEST(MathTest, PureZAnglesReadBackInTheRangeZeroTo360) {
  // Readings wrap by whole turns: -90 + 360 = 270 and 450 - 360 = 90.
  EXPECT_NEAR(EulerAngles(Euler(0, 0, -90)).z, 270.0f, 1e-3f);
  EXPECT_NEAR(EulerAngles(Euler(0, 0, 450)).z, 90.0f, 1e-3f);
  EXPECT_EQ(EulerAngles(QuaternionIdentity()), Vector3(0.0f));
}

TEST(MathTest, RoundToIntSendsHalvesToEven) {
  // The ties tell the rule apart from others: rounding halves up would turn 2.5 into 3, and
  // rounding them away from zero would turn 0.5 into 1.
  const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2},
                                         {99.5f, 100}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
  for (auto [value, expected] : cases) EXPECT_EQ(RoundToInt(value), expected) << value;
}

}  // namespace
}  // namespace fm
