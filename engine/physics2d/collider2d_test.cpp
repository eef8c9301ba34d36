/*
 * Exercises the collider components against the default physics world, from placement and
 * synchronisation to destruction, polygon editing, copying and creation by name. Many tests place
 * an object, synchronise, then use the fixture's small probe disc to see which components come
 * back. Geometry and trigger setters reach the world directly, while moves and layer changes after
 * waking need a sync, which decides where the SyncTransforms calls stand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/component_fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/physics2d_components.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/physics2d/unique_collider.h"

namespace fm {
namespace {

using ::testing::ElementsAre;

class Collider2DTest : public ::testing::Test {
 protected:
  // A reference to the world the components themselves use, so tests can inspect a collider
  // through its handle.
  PhysicsWorld2D& world = Physics2D::defaultWorld();
  Engine engine;

  // Components whose solid area meets the disc, triggers included.
  std::vector<Collider2D*> Near(Vector2 point, float radius = 0.1f) {
    // At most ten components come back; a test that expects more hits needs a larger array.
    std::array<Collider2D*, 10> hits{};
    const int count = Collider2D::OverlapCircle(point, radius, ContactFilter2D::NoFilter(), hits);
    return {hits.begin(), hits.begin() + count};
  }
};

TEST_F(Collider2DTest, AddedColliderIsFoundAtItsObjectAndLeadsBackToTheComponent) {
  GameObject& object = GameObject::Create("coin");
  // Set before the component is added: the collider is made at the object's current pose, so the
  // queries below need no sync.
  object.transform().SetPosition({10.0f, 5.0f, 0.0f});
  auto& circle = object.AddComponent<CircleCollider2D>();

  ASSERT_TRUE(world.IsValid(circle.colliderId()));
  EXPECT_EQ(Collider2D::FromColliderId(circle.colliderId()), &circle);
  EXPECT_THAT(Near({10.0f, 5.0f}), ElementsAre(&circle));
  EXPECT_TRUE(Near({0.0f, 0.0f}).empty());
  // The default radius 0.5 around (10, 5) spans 9.5 to 10.5 in x and 4.5 to 5.5 in y, flat at the
  // object's depth.
  EXPECT_EQ(circle.bounds().min(), (Vector3{9.5f, 4.5f, 0.0f}));
  EXPECT_EQ(circle.bounds().max(), (Vector3{10.5f, 5.5f, 0.0f}));
}

// The facade and the world itself synchronise alike: either stages the components' moves and
// layer changes first, through the hook the components register with the world.
struct SyncEntryPoint {
  const char* name;
  void (*sync)();
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// struct's raw bytes.
void PrintTo(const SyncEntryPoint& entry, std::ostream* out) { *out << entry.name; }

class Collider2DSyncTest : public Collider2DTest, public ::testing::WithParamInterface<SyncEntryPoint> {};

TEST_P(Collider2DSyncTest, MovesAndLayerChangesReachTheWorldAtSyncTransforms) {
  GameObject& object = GameObject::Create("box");
  auto& box = object.AddComponent<BoxCollider2D>();
  // Moved after the component woke, so until the sync the world still has the box at the origin on
  // its old layer.
  object.transform().SetPosition({20.0f, 0.0f, 0.0f});
  object.SetLayer(9);
  ContactFilter2D onlyNine;
  onlyNine.SetLayerMask(LayerMask::LayerBit(9));
  std::array<Collider2D*, 10> hits{};

  EXPECT_THAT(Near({0.0f, 0.0f}), ElementsAre(&box)) << "not applied yet";
  EXPECT_EQ(Collider2D::OverlapCircle({0.0f, 0.0f}, 1.0f, onlyNine, hits), 0) << "not applied yet";
  GetParam().sync();
  EXPECT_TRUE(Near({0.0f, 0.0f}).empty());
  EXPECT_THAT(Near({20.0f, 0.0f}), ElementsAre(&box));
  EXPECT_EQ(Collider2D::OverlapCircle({20.0f, 0.0f}, 1.0f, onlyNine, hits), 1);
  // The default 1 by 1 box centred on x = 20 ends at 20.5, the nearest point to x = 25.
  EXPECT_EQ(box.ClosestPoint({25.0f, 0.0f}), (Vector2{20.5f, 0.0f}));
}

// The last argument builds the test name suffix, which GoogleTest requires to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EntryPoints, Collider2DSyncTest,
    ::testing::Values(SyncEntryPoint{"Physics2D", [] { Physics2D::SyncTransforms(); }},
                      SyncEntryPoint{"PhysicsWorld2D", [] { Physics2D::defaultWorld().SyncTransforms(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Collider2DTest, ChildFollowsItsParentsTurnAndScale) {
  GameObject& level = GameObject::Create("level");
  GameObject& piece = GameObject::Create("piece", &level.transform());
  piece.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  auto& circle = piece.AddComponent<CircleCollider2D>();
  circle.SetRadius(1.0f);

  // The quarter turn takes the child from (10, 0) to (0, 10); doubling the parent's scale then
  // puts it at (0, 20).
  level.transform().RotateAround({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 90.0f);
  level.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  Physics2D::SyncTransforms();

  EXPECT_TRUE(Near({10.0f, 0.0f}).empty());
  EXPECT_THAT(Near({0.0f, 20.0f}), ElementsAre(&circle));
  // A probe 1.9 from the centre lies within the scaled radius 2, but an unscaled radius 1 plus the
  // 0.1 probe would miss it.
  EXPECT_THAT(Near({1.9f, 20.0f}), ElementsAre(&circle)) << "radius scaled to 2";
  EXPECT_NEAR(world.GetPose(circle.colliderId()).rotation, 90.0f, 1e-3f);
}

TEST_F(Collider2DTest, InactiveObjectsColliderIsNotReportedButStillAnswersItsOwnQueries) {
  GameObject& object = GameObject::Create("wall");
  auto& box = object.AddComponent<BoxCollider2D>();
  box.SetSize({4.0f, 4.0f});
  object.SetActive(false);
  // Moved while off the live list, so the next sync does not stage the new pose and the world
  // collider stays at the origin.
  object.transform().SetPosition({30.0f, 0.0f, 0.0f});
  Physics2D::SyncTransforms();

  EXPECT_TRUE(Near({0.0f, 0.0f}).empty());
  EXPECT_TRUE(box.OverlapPoint({0.0f, 0.0f})) << "pose of the last synchronisation";
  // A 4 by 4 box still at the origin has its right side at x = 2.
  EXPECT_EQ(box.ClosestPoint({5.0f, 0.0f}), (Vector2{2.0f, 0.0f}));

  // Waking up again stages the missed move in OnEnable; the sync that follows applies it.
  object.SetActive(true);
  Physics2D::SyncTransforms();
  EXPECT_THAT(Near({30.0f, 0.0f}), ElementsAre(&box)) << "moved while it was off";

  // No sync is needed here, since OnDisable switches the world collider off directly.
  box.SetEnabled(false);
  EXPECT_TRUE(Near({30.0f, 0.0f}).empty());
}

TEST_F(Collider2DTest, ColliderMadeInactiveKeepsItsSettingsUntilItWakes) {
  GameObject& parent = GameObject::Create("quest");
  // An inactive parent keeps the child from waking, so the setters below have no world collider to
  // write to and only fill the component.
  parent.SetActive(false);
  GameObject& crystal = GameObject::Create("crystal", &parent.transform());
  crystal.transform().SetLocalPosition({0.0f, 40.0f, 0.0f});
  auto& circle = crystal.AddComponent<CircleCollider2D>();
  circle.SetRadius(3.0f);
  circle.SetIsTrigger(true);
  EXPECT_TRUE(circle.colliderId().IsNull());
  EXPECT_EQ(circle.ClosestPoint({1.0f, 2.0f}), (Vector2{1.0f, 2.0f}));
  EXPECT_FALSE(circle.OverlapPoint({0.0f, 40.0f}));

  parent.SetActive(true);
  ASSERT_TRUE(world.IsValid(circle.colliderId()));
  EXPECT_TRUE(world.IsTrigger(circle.colliderId()));
  // Centre y = 40 and radius 3 reach up to 43. The 0.1 probe at 42.5 meets that; the one at 43.5
  // reaches down only to 43.4.
  EXPECT_THAT(Near({0.0f, 42.5f}), ElementsAre(&circle));
  EXPECT_TRUE(Near({0.0f, 43.5f}).empty());
}

TEST_F(Collider2DTest, DestroyingTheComponentOrItsObjectRemovesTheWorldCollider) {
  GameObject& first = GameObject::Create("first");
  auto& circle = first.AddComponent<CircleCollider2D>();
  GameObject& second = GameObject::Create("second");
  auto& box = second.AddComponent<BoxCollider2D>();
  // Handles are copied out first because the components that hold them are gone after the step.
  const ColliderId circleId = circle.colliderId();
  const ColliderId boxId = box.colliderId();
  // Compared as a difference, so the test does not depend on what else the shared world holds.
  const int before = world.colliderCount();

  Destroy(&circle);
  Destroy(&second);
  engine.Step();

  EXPECT_EQ(world.colliderCount(), before - 2);
  EXPECT_FALSE(world.IsValid(circleId));
  EXPECT_FALSE(world.IsValid(boxId));
  EXPECT_EQ(Collider2D::FromColliderId(circleId), nullptr);
  EXPECT_TRUE(Near({0.0f, 0.0f}).empty());
  // A component still in the live list would be reached through a dangling pointer here.
  Physics2D::SyncTransforms();  // nothing left to watch
}

TEST_F(Collider2DTest, OverlapCircleKeepsCreationOrderTriggerFilterAndBufferSize) {
  std::vector<Collider2D*> made;
  for (int i = 0; i < 4; ++i) {
    auto& circle = GameObject::Create("c").AddComponent<CircleCollider2D>();
    // Circles 1 and 3 become triggers, so the default filter below is expected to return only 0
    // and 2.
    circle.SetIsTrigger(i % 2 == 1);
    made.push_back(&circle);
  }
  std::array<Collider2D*, 3> three{};
  // Four circles meet the disc but the buffer holds three, so the count stops at 3 and the
  // earliest made are kept.
  EXPECT_EQ(Collider2D::OverlapCircle({0.0f, 0.0f}, 1.0f, ContactFilter2D::NoFilter(), three), 3);
  EXPECT_THAT(three, ElementsAre(made[0], made[1], made[2]));

  std::array<Collider2D*, 10> hits{};
  const int solids = Collider2D::OverlapCircle({0.0f, 0.0f}, 1.0f, ContactFilter2D{}, hits);
  EXPECT_THAT(std::vector(hits.begin(), hits.begin() + solids), ElementsAre(made[0], made[2]));

  // A collider made straight in the world, owned by no component, is left out.
  const UniqueCollider bare(world, world.CreateCircleCollider({0.0f, 0.0f}, 1.0f));
  EXPECT_EQ(Near({0.0f, 0.0f}), made);
}

TEST_F(Collider2DTest, PolygonPathsStayLocalAndTheOffsetMovesTheArea) {
  GameObject& object = GameObject::Create("maze");
  object.transform().SetPosition({100.0f, 0.0f, 0.0f});
  auto& polygon = object.AddComponent<PolygonCollider2D>();
  const std::vector<std::vector<Vector2>> paths = {
      {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}},
      {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}},
  };
  polygon.SetPaths(paths);
  // Position (100, 0) plus offset (0, 30) centres the area on (100, 30): a square from 90 to 110
  // in x with a hole from 95 to 105.
  polygon.SetOffset({0.0f, 30.0f});

  ASSERT_EQ(polygon.pathCount(), 2);
  EXPECT_EQ(polygon.GetPath(1), paths[1]);
  EXPECT_TRUE(polygon.OverlapPoint({108.0f, 30.0f}));
  EXPECT_FALSE(polygon.OverlapPoint({100.0f, 30.0f})) << "inside the hole";
  // The hole's centre is 5 from all four of its sides, so this expectation also pins down which
  // side wins a tie.
  EXPECT_EQ(polygon.ClosestPoint({100.0f, 30.0f}), (Vector2{105.0f, 30.0f}));

  // Dropping the second path removes the hole, so its centre becomes solid.
  polygon.SetPathCount(1);
  EXPECT_TRUE(polygon.OverlapPoint({100.0f, 30.0f}));
  polygon.SetPath(0, std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}});
  EXPECT_FALSE(polygon.OverlapPoint({105.0f, 30.0f}));
  // The triangle's corner is at (100, 30) with legs of 1; local (0.2, 0.2) is inside because 0.2 +
  // 0.2 is below 1.
  EXPECT_TRUE(polygon.OverlapPoint({100.2f, 30.2f}));
}

TEST_F(Collider2DTest, InstantiatedColliderHasAWorldColliderOfItsOwn) {
  GameObject& original = GameObject::Create("coin");
  auto& circle = original.AddComponent<CircleCollider2D>();
  circle.SetRadius(2.0f);
  circle.SetIsTrigger(true);

  auto& copy = Instantiate(circle);
  // Moving the copy away from the original lets each probe below meet just one of the two circles.
  copy.transform().SetPosition({50.0f, 0.0f, 0.0f});
  Physics2D::SyncTransforms();

  EXPECT_NE(copy.colliderId(), circle.colliderId());
  EXPECT_TRUE(copy.isTrigger());
  // 1.5 from the centre is inside radius 2 but beyond the default 0.5, so this also shows that the
  // radius was copied.
  EXPECT_THAT(Near({51.5f, 0.0f}), ElementsAre(&copy));
  EXPECT_THAT(Near({1.5f, 0.0f}), ElementsAre(&circle));
}

TEST_F(Collider2DTest, SceneFilesMakeCollidersByNameAndSetTheirFields) {
  RegisterPhysics2DComponents();
  // The repeat checks that registering a second time is tolerated.
  RegisterPhysics2DComponents();
  GameObject& object = GameObject::Create("level");
  Component* made = ComponentRegistry::Instance().Create("PolygonCollider2D", object);
  ASSERT_NE(dynamic_cast<PolygonCollider2D*>(made), nullptr);
  const ComponentFieldTable* table = ComponentFields::Of(*made);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->Find("paths")->Set(*made, Paths{{{0, 0}, {4, 0}, {0, 4}}}));
  ASSERT_TRUE(table->Find("isTrigger")->Set(*made, true));
  auto& polygon = static_cast<PolygonCollider2D&>(*made);
  EXPECT_TRUE(polygon.isTrigger());
  // The fields were set after the component woke, so the paths must have reached the world
  // collider: (1, 1) is inside, as 1 + 1 is below 4.
  EXPECT_TRUE(polygon.OverlapPoint({1.0f, 1.0f}));

  for (const char* name : {"CircleCollider2D", "BoxCollider2D"}) {
    Component* collider = ComponentRegistry::Instance().Create(name, object);
    ASSERT_NE(dynamic_cast<Collider2D*>(collider), nullptr) << name;
    EXPECT_NE(ComponentFields::Of(*collider)->Find("offset"), nullptr) << name;
  }
  auto* box = object.GetComponent<BoxCollider2D>();
  ASSERT_TRUE(ComponentFields::Of(*box)->Find("size")->Set(*box, Vector2{6.0f, 2.0f}));
  // With no turn and unit scale the world box equals the local size; z is 0 because collider
  // bounds have no thickness.
  EXPECT_EQ(box->bounds().size(), (Vector3{6.0f, 2.0f, 0.0f}));
}

}  // namespace
}  // namespace fm
