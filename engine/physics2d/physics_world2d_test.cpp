/*
 * Exercises PhysicsWorld2D through its public calls, on small hand-placed scenes whose answers can
 * be worked out on paper and on random mazes checked against reference geometry or a second world.
 * Many tests build colliders with OnLayer, query through LiquidFilter and Overlaps, and compare
 * whole handle lists, so that count and creation order are checked together. Every test but the
 * last builds its own world; the last goes through Physics2D to the shared default one. Staged
 * poses need a SyncTransforms before queries see them, while shape and property edits do not.
 */
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/unique_collider.h"

#include "engine/physics2d/test_polygons.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace fm {
namespace {

constexpr int kColliders = 8;     // layer of the walls in these tests
constexpr int kCollectables = 9;  // layer of the triggers

// Triggers must be asked for explicitly, since the colliders on kCollectables are created as
// triggers and the layer mask alone would not let them through.
ContactFilter2D LiquidFilter() {
    ContactFilter2D filter;
    filter.useTriggers = true;
    filter.SetLayerMask(LayerMask::LayerBit(kColliders) | LayerMask::LayerBit(kCollectables));
    return filter;
}

// Leaves the remaining fields at their defaults, so the collider is enabled and has no user
// pointer.
ColliderDef OnLayer(int layer, bool isTrigger = false) {
    ColliderDef def;
    def.layer = layer;
    def.isTrigger = isTrigger;
    return def;
}

// Offers a buffer of `capacity` handles, then shrinks it to the count returned, so a comparison
// with an expected list covers number and order. Hits beyond the capacity are cut off silently; a
// scene with more than ten possible hits has to pass a larger one.
std::vector<ColliderId> Overlaps(PhysicsWorld2D& world, Vector2 point, float radius,
                                 const ContactFilter2D& filter, std::size_t capacity = 10) {
    std::vector<ColliderId> results(capacity);
    results.resize(static_cast<std::size_t>(world.OverlapCircle(point, radius, filter, results)));
    return results;
}

TEST(PhysicsWorld2DTest, OverlapCircleReportsInCreationOrderUpToTheBuffer) {
    PhysicsWorld2D world;
    std::vector<ColliderId> created;
    // Created right to left, so that the broadphase's spatial order differs from creation order.
    for (int i = 0; i < 6; ++i) {
        created.push_back(world.CreateCircleCollider({static_cast<float>(5 - i), 0.0f}, 0.5f,
                                                     OnLayer(kCollectables, true)));
    }
    // The circles sit at x = 5 down to 0 and the disc spans -7.5 to 12.5, so it meets all six and
    // only the order is in question.
    EXPECT_EQ(Overlaps(world, {2.5f, 0.0f}, 10.0f, LiquidFilter()), created);
    EXPECT_EQ(Overlaps(world, {2.5f, 0.0f}, 10.0f, LiquidFilter(), 4),
              std::vector<ColliderId>(created.begin(), created.begin() + 4));
    EXPECT_EQ(Overlaps(world, {2.5f, 0.0f}, 10.0f, LiquidFilter(), 0), std::vector<ColliderId>{});
    // A later collider in a reused slot still comes last.
    world.DestroyCollider(created[1]);
    const ColliderId reused = world.CreateCircleCollider({0.0f, 0.0f}, 0.5f, OnLayer(kCollectables, true));
    // Confirms that the slot really was reused; otherwise the next check would pass without
    // testing that order is independent of the slot index.
    EXPECT_EQ(reused.index, created[1].index);
    EXPECT_EQ(Overlaps(world, {2.5f, 0.0f}, 10.0f, LiquidFilter()).back(), reused);
}

TEST(PhysicsWorld2DTest, OverlapCircleUserDataTakesTheFirstHitsThenDropsThoseWithoutAnOwner) {
    PhysicsWorld2D world;
    std::array<int, 6> owners{};
    for (int i = 0; i < 6; ++i) {
        ColliderDef def = OnLayer(kCollectables, true);
        // Only the addresses in `owners` matter; the integers are never read.
        def.userData = i % 2 == 0 ? &owners[static_cast<std::size_t>(i)] : nullptr;  // odd ones have no owner
        world.CreateCircleCollider({static_cast<float>(5 - i), 0.0f}, 0.5f, def);
    }
    struct Case {
        std::size_t capacity;
        std::vector<void*> expected;
    };
    // The capacity limits hits, not owners. With capacity 4, hits 0 to 3 are taken and 1 and 3
    // have no owner, so two pointers come back although owner 4 was also in reach.
    const Case cases[] = {
        {10, {&owners[0], &owners[2], &owners[4]}},
        // Four hits are taken as OverlapCircle would report them; the two ownerless ones drop out.
        {4, {&owners[0], &owners[2]}},
        {1, {&owners[0]}},
        {0, {}},
    };
    for (const Case& c : cases) {
        std::vector<void*> results(c.capacity, nullptr);
        // The explicit span lets the template deduce Owner as void; a vector argument would not
        // match std::span<Owner*> in deduction.
        results.resize(static_cast<std::size_t>(world.OverlapCircleUserData({2.5f, 0.0f}, 10.0f, LiquidFilter(), std::span(results))));
        EXPECT_EQ(results, c.expected) << "capacity " << c.capacity;
    }
}

TEST(PhysicsWorld2DTest, FilterLeavesOutOtherLayersTriggersAndDisabledColliders) {
    PhysicsWorld2D world;
    const ColliderId wall = world.CreateBoxCollider({0, 0}, {2, 2}, OnLayer(kColliders));
    const ColliderId coin = world.CreateCircleCollider({1, 0}, 1, OnLayer(kCollectables, true));
    const ColliderId emitter = world.CreateBoxCollider({0, 0}, {4, 4}, OnLayer(0, true));
    const ColliderId stray = world.CreateCircleCollider({0, 1}, 1, OnLayer(3));
    // All four shapes meet the unit disc at the origin, so whatever is absent was removed by the
    // filter: emitter is on layer 0 and stray on layer 3, outside the mask.
    EXPECT_EQ(Overlaps(world, {0, 0}, 1, LiquidFilter()), (std::vector{wall, coin}));
    ContactFilter2D solidsOnly = LiquidFilter();
    solidsOnly.useTriggers = false;
    EXPECT_EQ(Overlaps(world, {0, 0}, 1, solidsOnly), (std::vector{wall}));
    EXPECT_EQ(Overlaps(world, {0, 0}, 1, ContactFilter2D::NoFilter()), (std::vector{wall, coin, emitter, stray}));
    world.SetEnabled(wall, false);
    world.SetLayer(stray, kColliders);
    // The wall drops out as disabled, and stray now passes the mask. It follows coin because
    // changing layer keeps a collider's place in creation order.
    EXPECT_EQ(Overlaps(world, {0, 0}, 1, LiquidFilter()), (std::vector{coin, stray}));
    world.SetTrigger(stray, true);
    solidsOnly = LiquidFilter();
    solidsOnly.useTriggers = false;
    // Nothing is left for a solids-only filter: the wall is still disabled, and coin and stray are
    // both triggers.
    EXPECT_EQ(Overlaps(world, {0, 0}, 1, solidsOnly), std::vector<ColliderId>{});
    // Queries on one collider answer for disabled colliders too.
    EXPECT_TRUE(world.OverlapPoint(wall, {0.5f, 0.5f}));
}

TEST(PhysicsWorld2DTest, PosesTakeEffectAtSyncTransforms) {
    PhysicsWorld2D world;
    const ColliderId box = world.CreateBoxCollider({0, 0}, {2, 2}, OnLayer(kColliders));
    world.SetPose(box, {{10.0f, 0.0f}, 45.0f, {1.0f, 1.0f}});
    // Between SetPose and the sync the two views differ: GetPose already answers the staged pose,
    // while bounds and overlaps still use the applied one.
    EXPECT_EQ(world.GetPose(box).position, Vector2(10.0f, 0.0f));
    EXPECT_EQ(world.GetBounds(box), (Bounds2D{{-1, -1}, {1, 1}}));
    EXPECT_EQ(Overlaps(world, {0, 0}, 0.5f, LiquidFilter()), (std::vector{box}));
    world.SyncTransforms();
    EXPECT_EQ(Overlaps(world, {0, 0}, 0.5f, LiquidFilter()), std::vector<ColliderId>{});
    // Turned by 45 degrees, the box of half side 1 reaches sqrt(2), about 1.414, above its centre,
    // so a zero-radius disc at height 1.3 hits it. Unturned, it would end at 1.
    EXPECT_EQ(Overlaps(world, {10.0f, 1.3f}, 0.0f, LiquidFilter()), (std::vector{box}));  // turned corner
    EXPECT_NEAR(world.GetBounds(box).max.y, std::sqrt(2.0f), 1e-5f);
    ColliderId found[2];
    EXPECT_EQ(world.OverlapPoint({10.0f, 1.3f}, LiquidFilter(), found), 1);
    // The point lies inside the world bounds, which reach 1.414 each way, but outside the turned
    // box, where |dx| + |dy| may be at most 1.414 and here is 2.2. A bounds test alone would
    // wrongly report it.
    EXPECT_EQ(world.OverlapPoint({11.1f, 1.1f}, LiquidFilter(), found), 0);
}

// The hook's poses are applied by the same sync that ran it.
ColliderId gHookedCollider;
// The hook is a plain function pointer, so its lambda cannot capture; the handle and the call
// count travel through globals, and the test resets the count before use.
int gHookCalls = 0;

TEST(PhysicsWorld2DTest, BeforeSyncHookStagesPosesThatTheSameSyncApplies) {
    PhysicsWorld2D world;
    gHookedCollider = world.CreateBoxCollider({0, 0}, {2, 2}, OnLayer(kColliders));
    gHookCalls = 0;
    world.SetBeforeSyncHook([](PhysicsWorld2D& synced) {
        ++gHookCalls;
        synced.SetPose(gHookedCollider, {{10.0f, 0.0f}, 0.0f, {1.0f, 1.0f}});
    });
    world.SyncTransforms();
    EXPECT_EQ(gHookCalls, 1);
    EXPECT_EQ(Overlaps(world, {10, 0}, 0.5f, LiquidFilter()), (std::vector{gHookedCollider}));
    world.SetBeforeSyncHook(nullptr);
    // With the hook cleared, a sync must still run, and the count staying at 1 shows that the old
    // hook was not called.
    world.SyncTransforms();
    EXPECT_EQ(gHookCalls, 1);
}

TEST(PhysicsWorld2DTest, ShapeEditsTakeEffectAtOnce) {
    PhysicsWorld2D world;
    const ColliderId circle = world.CreateCircleCollider({0, 0}, 1, OnLayer(kColliders));
    // A polygon may start with no paths; it has no area, so queries do not report it until paths
    // are set.
    const ColliderId polygon = world.CreatePolygonCollider({}, {0, 0}, OnLayer(kColliders));
    EXPECT_EQ(Overlaps(world, {3, 0}, 0.5f, LiquidFilter()), std::vector<ColliderId>{});
    // The disc's left edge is at x = 2.5. Radius 1 stops short of it and radius 2.6 passes it,
    // with no SyncTransforms in between.
    world.SetCircleRadius(circle, 2.6f);
    EXPECT_EQ(Overlaps(world, {3, 0}, 0.5f, LiquidFilter()), (std::vector{circle}));
    // Moves the circle out of reach, so that the next hit can come only from the polygon.
    world.SetOffset(circle, {-10, 0});
    const test::Paths square = {{{2, -1}, {4, -1}, {4, 1}, {2, 1}}};
    world.SetPolygonPaths(polygon, square);
    EXPECT_EQ(Overlaps(world, {3, 0}, 0.5f, LiquidFilter()), (std::vector{polygon}));
    EXPECT_EQ(world.GetShape(polygon).polygon().pathCount(), 1);
    // The second path starts empty and is filled by the SetPolygonPath call below.
    world.SetPolygonPathCount(polygon, 2);
    const std::vector<Vector2> hole = {{2.5f, -0.5f}, {3.5f, -0.5f}, {3.5f, 0.5f}, {2.5f, 0.5f}};
    world.SetPolygonPath(polygon, 1, hole);
    // The hole reaches 0.5 from (3, 0) on each side, so a disc of radius 0.4 fits inside it
    // without touching the solid part.
    EXPECT_EQ(Overlaps(world, {3, 0}, 0.4f, LiquidFilter()), std::vector<ColliderId>{});
    // From inside the hole the nearest solid point is on its top edge, 0.3 away; the sides are 0.5
    // away and the bottom 0.7.
    EXPECT_EQ(world.ClosestPoint(polygon, {3.0f, 0.2f}), Vector2(3.0f, 0.5f));
}

TEST(PhysicsWorld2DTest, HandlesGoStaleWhenTheirColliderIsDestroyed) {
    PhysicsWorld2D world;
    int owner = 0;
    ColliderDef def;
    def.userData = &owner;
    const ColliderId id = world.CreateCircleCollider({0, 0}, 1, def);
    EXPECT_TRUE(world.IsValid(id));
    EXPECT_EQ(world.GetUserData(id), &owner);
    // A default handle must not match even while the world holds a live collider.
    EXPECT_FALSE(world.IsValid(ColliderId{}));
    world.DestroyCollider(id);
    EXPECT_FALSE(world.IsValid(id));
    EXPECT_EQ(world.colliderCount(), 0);
    const ColliderId next = world.CreateCircleCollider({0, 0}, 1);
    EXPECT_FALSE(world.IsValid(id));  // same slot, new generation
    EXPECT_TRUE(world.IsValid(next));
    // The reused slot must not hand the previous owner's pointer to the new collider.
    EXPECT_EQ(world.GetUserData(next), nullptr);
    EXPECT_EQ(Overlaps(world, {0, 0}, 1, ContactFilter2D::NoFilter()), (std::vector{next}));
}

TEST(PhysicsWorld2DTest, UniqueColliderDestroysWhatItOwns) {
    PhysicsWorld2D world;
    ColliderId id;
    {
        UniqueCollider owner(world, world.CreateBoxCollider({0, 0}, {1, 1}));
        id = owner.id();
        UniqueCollider moved = std::move(owner);
        // Reads the moved-from owner on purpose: it must be empty, or both owners would destroy
        // the same collider when the scope ends.
        EXPECT_FALSE(owner);
        EXPECT_TRUE(world.IsValid(id));
    }
    EXPECT_FALSE(world.IsValid(id));
    EXPECT_EQ(world.colliderCount(), 0);
}

// A maze with holes and a cloud of small triggers, turned and scaled as a level is: every
// world query must agree with testing each collider on its own, and the polygon's nearest point
// with the distance to every world-space edge.
TEST(PhysicsWorld2DTest, QueriesOnATurnedLevelMatchBruteForce) {
    // A fixed seed makes the sequence of random numbers repeat, so a failure can be reproduced.
    std::mt19937 rng(9);
    PhysicsWorld2D world;
    const test::Paths maze = test::RandomPolygonWithHoles(rng, 10, 40);
    const ColliderId level = world.CreatePolygonCollider(maze, {1.0f, -2.0f}, OnLayer(kColliders));
    std::vector<ColliderId> all{level};
    std::vector<Vector2> triggerOffsets;
    for (int i = 0; i < 30; ++i) {
        triggerOffsets.push_back(test::RandomPointIn(rng, {{-40, -40}, {40, 40}}));
        all.push_back(world.CreateCircleCollider({0, 0}, 1.5f, OnLayer(kCollectables, true)));
    }
    for (const Pose2D pose : {Pose2D{{0, 20}, 0.0f, {1, 1}}, Pose2D{{3, 17}, 33.0f, {0.8f, 0.8f}},
                              Pose2D{{-5, 0}, -140.0f, {1.2f, 0.7f}}}) {
        const ShapeFrame frame = ShapeFrame::FromPose(pose);
        world.SetPose(level, pose);
        for (int i = 0; i < 30; ++i) {
            // The offset is scaled before ToWorld, just as the maze points are below, so the
            // triggers keep their places relative to the maze. Their own scale stays 1, so their
            // radius stays 1.5.
            world.SetPose(all[static_cast<std::size_t>(i + 1)],
                          {frame.ToWorld(triggerOffsets[static_cast<std::size_t>(i)] * pose.scale), 0.0f, {1, 1}});
        }
        world.SyncTransforms();
        const test::Paths worldMaze = test::MapPaths(maze, [&](Vector2 p) {
            return frame.ToWorld((p + Vector2{1.0f, -2.0f}) * pose.scale);
        });
        for (int i = 0; i < 2000; ++i) {
            const Vector2 p = test::RandomPointIn(rng, world.GetBounds(level));
            std::vector<ColliderId> expected;
            for (const ColliderId id : all) {
                // The brute-force answer: a disc of radius 2 meets a collider exactly when its
                // nearest solid point is at most 2 away. Walking `all` in creation order gives the
                // order the query must return.
                if (glm::distance(world.ClosestPoint(id, p), p) <= 2.0f) expected.push_back(id);
            }
            const double distance = test::ReferenceBoundaryDistance(worldMaze, p);
            // Skips points whose disc just touches a maze edge, where rounding could decide either
            // way.
            if (std::abs(distance - 2.0) < 1e-3) continue;
            // The capacity of 40 exceeds the 31 colliders, so no hit can be cut off.
            ASSERT_EQ(Overlaps(world, p, 2.0f, LiquidFilter(), 40), expected);
            const Vector2 c = world.ClosestPoint(level, p);
            // ClosestPoint returns the query point itself when it is inside, so equality claims
            // containment; a point within 1e-3 of an edge may fall on either side.
            if (c == p) {
                ASSERT_TRUE(distance < 1e-3 || test::ReferenceContains(worldMaze, p));
            } else {
                ASSERT_NEAR(glm::distance(c, p), distance, 1e-3 * (1.0 + distance));
                ASSERT_FALSE(distance > 1e-3 && test::ReferenceContains(worldMaze, p));
            }
        }
    }
}

// OverlapCircle keeps the nearest points it finds for the ClosestPoint calls that follow; those
// must answer exactly as a fresh computation would, and never outlive a change of the world.
TEST(PhysicsWorld2DTest, ClosestPointAfterOverlapCircleIsExactAndNeverStale) {
    std::mt19937 rng(21);
    PhysicsWorld2D world;
    PhysicsWorld2D fresh;  // the same colliders, never asked for overlaps
    const test::Paths maze = test::RandomPolygonWithHoles(rng, 8, 30);
    const Pose2D pose{{2, 3}, 21.0f, {1.1f, 0.9f}};
    ColliderDef def = OnLayer(kColliders);
    def.pose = pose;
    const ColliderId level = world.CreatePolygonCollider(maze, {0, 0}, def);
    const ColliderId box = world.CreateBoxCollider({0, 0}, {6, 3}, def);
    const ColliderId freshLevel = fresh.CreatePolygonCollider(maze, {0, 0}, def);
    const ColliderId freshBox = fresh.CreateBoxCollider({0, 0}, {6, 3}, def);
    std::array<ColliderId, 10> hits;
    for (int i = 0; i < 3000; ++i) {
        const Vector2 p = test::RandomPointIn(rng, world.GetBounds(level));
        world.OverlapCircle(p, 2.0f, LiquidFilter(), hits);
        // Compares exactly, not within a tolerance: a remembered point has to equal the one
        // computed from the geometry, or results would depend on which query ran before.
        ASSERT_EQ(world.ClosestPoint(level, p), fresh.ClosestPoint(freshLevel, p));
        ASSERT_EQ(world.ClosestPoint(box, p), fresh.ClosestPoint(freshBox, p));
    }
    // A point near a wall, asked about before and after the level moves or changes shape.
    const Vector2 p = world.ClosestPoint(level, {0, 0}) + Vector2{0.5f, 0.5f};
    // Fills the remembered points for `p`. The same `p` is used after each change, so only the
    // geometry version can tell that they are out of date.
    world.OverlapCircle(p, 2.0f, LiquidFilter(), hits);
    world.SetPose(level, {{40, 3}, 21.0f, {1.1f, 0.9f}});
    world.SyncTransforms();
    fresh.SetPose(freshLevel, {{40, 3}, 21.0f, {1.1f, 0.9f}});
    fresh.SyncTransforms();
    EXPECT_EQ(world.ClosestPoint(level, p), fresh.ClosestPoint(freshLevel, p));
    world.OverlapCircle(p, 2.0f, LiquidFilter(), hits);
    const test::Paths square = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    world.SetPolygonPaths(level, square);
    fresh.SetPolygonPaths(freshLevel, square);
    EXPECT_EQ(world.ClosestPoint(level, p), fresh.ClosestPoint(freshLevel, p));
}

// A particle or collider whose position is not a number (a solver blown apart) must not crash
// the world.
TEST(PhysicsWorld2DTest, PointsThatAreNotNumbersMeetNothing) {
    PhysicsWorld2D world;
    const test::Paths square = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    const ColliderId polygon = world.CreatePolygonCollider(square, {0, 0}, OnLayer(kColliders));
    const ColliderId circle = world.CreateCircleCollider({0, 0}, 1, OnLayer(kColliders));
    // One coordinate that is not a number is enough; the other stays ordinary.
    const Vector2 nan{std::numeric_limits<float>::quiet_NaN(), 1.0f};
    EXPECT_EQ(Overlaps(world, nan, 2.0f, LiquidFilter()), std::vector<ColliderId>{});
    EXPECT_FALSE(world.OverlapPoint(polygon, nan));
    for (const ColliderId id : {polygon, circle}) {
        const Vector2 c = world.ClosestPoint(id, nan);
        // NaN never compares equal, even to itself, so the result is tested with isnan instead of
        // against `nan`.
        EXPECT_TRUE(std::isnan(c.x) || std::isnan(c.y));
    }
    world.SetPose(circle, {nan, 0.0f, {1, 1}});
    world.SyncTransforms();
    // The one hit left is the square, which contains (5, 5); the circle at the NaN position is not
    // reported.
    EXPECT_EQ(Overlaps(world, {5, 5}, 1.0f, LiquidFilter()).size(), 1u);
}

TEST(Physics2DTest, FacadeQueriesTheDefaultWorld) {
    PhysicsWorld2D& world = Physics2D::defaultWorld();
    // The default world outlives this test, so the owner removes the box at the end and leaves
    // nothing behind for other users of that world.
    UniqueCollider box(world, world.CreateBoxCollider({0, 0}, {2, 2}));
    world.SetPose(box.id(), {{100, 0}, 0, {1, 1}});
    Physics2D::SyncTransforms();
    std::array<ColliderId, 4> hits;
    // After the sync the box spans x from 99 to 101, and the disc reaches 98.5 + 0.6 = 99.1, just
    // past its left side.
    EXPECT_EQ(Physics2D::OverlapCircle({98.5f, 0}, 0.6f, ContactFilter2D{}, hits), 1);
    EXPECT_EQ(hits[0], box.id());
    EXPECT_EQ(Physics2D::OverlapPoint({100.5f, 0.5f}, ContactFilter2D{}, hits), 1);
    EXPECT_EQ(Physics2D::ClosestPoint({97, 0.5f}, box.id()), Vector2(99, 0.5f));
}

}  // namespace
}  // namespace fm
