#include "tools/autoplay/harness/touch_input_replica.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "level/autoplay/drag_planner.h"

namespace fm::autoplay {
namespace {

using Kind = PointerCommand::Kind;

// A portrait screen with the game's view: 320 world units wide.
ScreenView PortraitView(Vector2 camera = {0, 0}, float sizeFactor = 1.0f) {
  return {camera, 284.44446f * sizeFactor, 1080.0f, 1920.0f};
}

struct DragCase {
  const char* what;
  ScreenView view;                     // the view in the first frame
  Vector2 cameraDriftPerFrame;         // a camera following the liquid
  std::function<float(int)> wanted;    // degrees wanted in each frame
  int frames;
  int maxPresses;                      // presses allowed (the first, and re-grabs)
};

class DragPlannerThroughTheDragArea : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragPlannerThroughTheDragArea, GivesExactlyTheWantedTurnEveryFrameItHolds) {
  const DragCase& c = GetParam();
  const Vector2 centre = c.view.ScreenToWorld({c.view.pixelWidth * 0.5f, c.view.pixelHeight * 0.5f});
  DragPlanner planner(centre);
  harness::TouchInputReplica area(centre);
  ScreenView view = c.view;
  int presses = 0;
  float wantedOnHeldFrames = 0.0f;
  float applied = 0.0f;
  for (int frame = 0; frame < c.frames; ++frame) {
    const float wanted = c.wanted(frame);
    const PointerCommand pointer = planner.Plan(wanted, view);
    const float turn = area.Apply(pointer, view);
    SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(frame));
    if (pointer.kind != Kind::None) {
      EXPECT_TRUE(view.Contains(pointer.position, 0.0f)) << "the pointer stays on the screen";
    }
    if (pointer.kind == Kind::Move && std::abs(wanted) > DragPlanner::kDeadZone) {
      EXPECT_NEAR(turn, wanted, 2e-3f);
      wantedOnHeldFrames += wanted;
    } else {
      EXPECT_EQ(turn, 0.0f) << "no turn on a press, a release, an idle frame or a tiny wish";
    }
    presses += pointer.kind == Kind::Press ? 1 : 0;
    applied += turn;
    view.cameraPosition += c.cameraDriftPerFrame;
  }
  EXPECT_NEAR(applied, wantedOnHeldFrames, 0.05f);
  EXPECT_LE(presses, c.maxPresses);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragPlannerThroughTheDragArea,
    ::testing::Values(
        DragCase{"steady counter-clockwise, then a stop", PortraitView(), {0, 0},
                 [](int f) { return f < 200 ? 3.0f : 0.0f; }, 260, 1},
        DragCase{"steady clockwise", PortraitView(), {0, 0}, [](int) { return -4.0f; }, 300, 1},
        DragCase{"back and forth", PortraitView(), {0, 0}, [](int f) { return (f / 10) % 2 == 0 ? 2.5f : -2.5f; },
                 300, 1},
        DragCase{"a slowing turn", PortraitView(), {0, 0}, [](int f) { return 4.0f * std::exp(-0.02f * f); }, 200,
                 1},
        DragCase{"wishes inside the dead zone", PortraitView(), {0, 0}, [](int) { return 0.05f; }, 100, 0},
        DragCase{"pauses long enough to lift the finger", PortraitView(), {0, 0},
                 [](int f) { return (f / 100) % 2 == 0 ? 3.0f : 0.0f; }, 400, 2},
        // The view runs away from the screen centre: the finger is lifted and pressed again on screen.
        DragCase{"a camera following the liquid", PortraitView(), {0.7f, -2.0f}, [](int) { return 3.0f; }, 300, 12},
        DragCase{"the screen centre left far behind", PortraitView({0, 700}), {0, 0}, [](int) { return -3.5f; },
                 400, 8},
        DragCase{"a view scaled with the level", PortraitView({0, 0}, 1.8f), {0, 0}, [](int) { return 2.0f; }, 300,
                 1}));

TEST(DragPlanner, TheTurnStopsAsSoonAsNoneIsWanted) {
  const ScreenView view = PortraitView();
  DragPlanner planner({0, 0});
  harness::TouchInputReplica area({0, 0});
  for (int frame = 0; frame < 30; ++frame) area.Apply(planner.Plan(4.0f, view), view);
  // A finger that simply stopped would see the smoothed point carry the turn on for frames.
  for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(area.Apply(planner.Plan(0.0f, view), view), 0.0f);
  EXPECT_TRUE(planner.held());
}

TEST(TouchInputReplica, SmoothsThePointerAndTurnsByItsWorldTravel) {
  // One pixel is 320 / 1080 world units; the centre of the screen is the world origin.
  const ScreenView view = PortraitView();
  harness::TouchInputReplica area({0, 0});
  const Vector2 start = view.WorldToScreen({100, 0});
  EXPECT_EQ(area.Apply({Kind::Press, start}, view), 0.0f);
  // The pointer jumps 10 world units straight up: the smoothed point goes 3 of them, and moving
  // up on the right of the centre is counter-clockwise.
  const Vector2 up = view.WorldToScreen({100, 10});
  EXPECT_NEAR(area.Apply({Kind::Move, up}, view), 3.0f, 1e-3f);
  EXPECT_NEAR(area.Apply({Kind::Move, up}, view), 2.1f, 1e-3f);
  // Straight back toward the centre: parallel vectors count as counter-clockwise.
  harness::TouchInputReplica inward({0, 0});
  inward.Apply({Kind::Press, start}, view);
  EXPECT_NEAR(inward.Apply({Kind::Move, view.WorldToScreen({80, 0})}, view), 6.0f, 1e-3f);
}

}  // namespace
}  // namespace fm::autoplay
