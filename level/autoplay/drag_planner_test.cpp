/*
 * Drives one planner through a press, hold and release cycle, each expectation relying on the
 * state the earlier calls left.
 */
#include "level/autoplay/drag_planner.h"

#include <gtest/gtest.h>

namespace fm::autoplay {
namespace {

using Kind = PointerCommand::Kind;

TEST(DragPlanner, PressesOnlyWhenATurnIsWantedAndLiftsAfterIdling) {
  // A portrait screen with the game's view: 320 world units wide.
  const ScreenView view{{0, 0}, 284.44446f, 1080.0f, 1920.0f};
  DragSettings settings;
  settings.releaseAfterIdleFrames = 5;
  DragPlanner planner({0, 0}, settings);
  EXPECT_EQ(planner.Plan(0.0f, view).kind, Kind::None);
  EXPECT_EQ(planner.Plan(1.0f, view).kind, Kind::Press);
  EXPECT_EQ(planner.Plan(1.0f, view).kind, Kind::Move);
  // The idle count must exceed the setting, so idle frames 1 to 5 still hold the pointer and the
  // sixth lifts it.
  for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(planner.Plan(0.0f, view).kind, Kind::Move);
  EXPECT_EQ(planner.Plan(0.0f, view).kind, Kind::Release);
  EXPECT_FALSE(planner.held());
  EXPECT_EQ(planner.Plan(0.0f, view).kind, Kind::None);
}

}  // namespace
}  // namespace fm::autoplay
