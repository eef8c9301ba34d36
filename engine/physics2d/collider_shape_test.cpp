#include "engine/physics2d/collider_shape.h"

#include "engine/physics2d/test_polygons.h"

#include <gtest/gtest.h>

namespace fm {
namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

struct PointCase {
    const char* name;
    Vector2 point;
    bool inside;
    Vector2 closest;  // ignored when inside: the point itself is expected
};

void ExpectPointCases(const ColliderShape& shape, const ShapeFrame& frame,
                      std::span<const PointCase> cases) {
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape.OverlapPoint(frame, c.point), c.inside);
        const Vector2 closest = shape.ClosestPoint(frame, c.point);
        if (c.inside) {
            EXPECT_EQ(closest, c.point);  // bit for bit: callers test the distance against zero
        } else {
            ExpectNear(closest, c.closest);
        }
    }
}

// A 4 x 2 box centred on local (1, 0), object at (10, 5) turned a quarter and scaled (2, 1):
// in the world the box spans x 9..11 and y 3..11.
TEST(ColliderShapeTest, TurnedAndScaledBoxAnswersInWorldSpace) {
    const ColliderShape box = ColliderShape::Box({1.0f, 0.0f}, {4.0f, 2.0f});
    const ShapeFrame frame = ShapeFrame::FromPose({{10.0f, 5.0f}, 90.0f, {2.0f, 1.0f}});
    ExpectNear(box.Bounds(frame).min, {9.0f, 3.0f});
    ExpectNear(box.Bounds(frame).max, {11.0f, 11.0f});
    const PointCase cases[] = {
        {"centre", {10.0f, 7.0f}, true, {}},
        {"inside near top", {10.5f, 10.9f}, true, {}},
        {"left of it", {7.0f, 8.0f}, false, {9.0f, 8.0f}},
        {"beyond a corner", {12.0f, 13.0f}, false, {11.0f, 11.0f}},
        {"below it", {10.2f, 0.0f}, false, {10.2f, 3.0f}},
    };
    ExpectPointCases(box, frame, cases);
    EXPECT_TRUE(box.OverlapCircle(frame, {7.0f, 8.0f}, 2.0f));
    EXPECT_FALSE(box.OverlapCircle(frame, {7.0f, 8.0f}, 1.9f));
    EXPECT_FALSE(box.OverlapCircle(frame, {12.0f, 12.0f}, 1.4f));  // corner is sqrt(2) away
    EXPECT_TRUE(box.OverlapCircle(frame, {12.0f, 12.0f}, 1.42f));
}

// A circle of radius 1 at local (2, 0); object at (0, 0) turned 180 degrees, scale (1, -3):
// the larger scale factor makes it a circle of radius 3 around (-2, 0).
TEST(ColliderShapeTest, ScaledCircleUsesTheLargerScaleFactor) {
    const ColliderShape circle = ColliderShape::Circle({2.0f, 0.0f}, 1.0f);
    const ShapeFrame frame = ShapeFrame::FromPose({{0.0f, 0.0f}, 180.0f, {1.0f, -3.0f}});
    ExpectNear(circle.Bounds(frame).min, {-5.0f, -3.0f});
    ExpectNear(circle.Bounds(frame).max, {1.0f, 3.0f});
    const PointCase cases[] = {
        {"centre", {-2.0f, 0.0f}, true, {}},
        {"on the rim", {1.0f, 0.0f}, true, {}},
        {"right of it", {4.0f, 0.0f}, false, {1.0f, 0.0f}},
        {"above it", {-2.0f, 10.0f}, false, {-2.0f, 3.0f}},
    };
    ExpectPointCases(circle, frame, cases);
    EXPECT_TRUE(circle.OverlapCircle(frame, {4.0f, 0.0f}, 3.0f));
    EXPECT_FALSE(circle.OverlapCircle(frame, {4.0f, 0.0f}, 2.9f));
}

// What the liquid's push-out relies on: inside the walls the point comes back unchanged; in a
// channel (a hole of the polygon) the nearest point lies on the channel's wall, at the true
// distance, whichever way the maze is turned.
TEST(ColliderShapeTest, PolygonClosestPointServesThePushOut) {
    const test::Paths maze = {
        {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}},
        {{-40, -5}, {40, -5}, {40, 5}, {-40, 5}},  // a channel 10 units wide
    };
    const ColliderShape shape = ColliderShape::Polygon(maze, {0.0f, 0.0f});
    for (const float degrees : {0.0f, 17.0f, 90.0f, 233.5f}) {
        SCOPED_TRACE(degrees);
        const ShapeFrame frame = ShapeFrame::FromPose({{3.0f, 20.0f}, degrees, {1.0f, 1.0f}});
        // A particle in the channel 0.4 from its upper wall.
        const Vector2 inChannel = frame.ToWorld({12.0f, 4.6f});
        const Vector2 wall = shape.ClosestPoint(frame, inChannel);
        ExpectNear(wall, frame.ToWorld({12.0f, 5.0f}));
        EXPECT_NEAR(glm::distance(wall, inChannel), 0.4f, kTolerance);
        const Vector2 pushed = wall + (inChannel - wall) / glm::distance(inChannel, wall) * 1.0f;
        EXPECT_NEAR(glm::distance(shape.ClosestPoint(frame, pushed), pushed), 1.0f, kTolerance);
        // A particle that has entered the wall comes back unchanged.
        const Vector2 inWall = frame.ToWorld({12.0f, 5.3f});
        EXPECT_EQ(shape.ClosestPoint(frame, inWall), inWall);
        EXPECT_TRUE(shape.OverlapPoint(frame, inWall));
        EXPECT_FALSE(shape.OverlapPoint(frame, inChannel));
        EXPECT_TRUE(shape.OverlapCircle(frame, inChannel, 0.5f));
        EXPECT_FALSE(shape.OverlapCircle(frame, frame.ToWorld({12.0f, 0.0f}), 4.9f));
    }
}

TEST(ColliderShapeTest, QuarterTurnsAreExact) {
    for (const float degrees : {90.0f, -270.0f, 450.0f}) {
        const ShapeFrame frame = ShapeFrame::FromPose({{0.0f, 0.0f}, degrees, {1.0f, 1.0f}});
        EXPECT_EQ(frame.cos, 0.0f);
        EXPECT_EQ(frame.sin, 1.0f);
    }
    const ShapeFrame half = ShapeFrame::FromPose({{0.0f, 0.0f}, -180.0f, {1.0f, 1.0f}});
    EXPECT_EQ(half.ToWorld({3.0f, 4.0f}), Vector2(-3.0f, -4.0f));
}

TEST(ColliderShapeTest, EmptyPolygonIsEmpty) {
    const ColliderShape shape = ColliderShape::Polygon({}, {0.0f, 0.0f});
    const ShapeFrame frame;
    EXPECT_TRUE(shape.empty());
    EXPECT_FALSE(shape.OverlapPoint(frame, {0.0f, 0.0f}));
    EXPECT_FALSE(shape.OverlapCircle(frame, {0.0f, 0.0f}, 10.0f));
}

}  // namespace
}  // namespace fm
