/*
 * Steps a real Engine and checks what Input's static queries report after each frame. Events reach
 * Input by two routes: most tests write them on the fixture's ScriptedInput, which plays one
 * scripted frame per step, and others call Input::Enqueue directly. Both take effect when the next
 * frame runs, so each test queues first, steps, then asserts.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"

namespace fm {
namespace {

// What the primary button and the pointer were in one frame.
struct FrameState {
  // `down` and `up` mark the frame of a change, `held` the state after it, so a press and release
  // in one frame gives true, false, true.
  bool down, held, up;
  Vector2 position;
  bool operator==(const FrameState&) const = default;
};

class InputTest : public ::testing::Test {
 protected:
  // Steps `frames` frames and notes the pointer state seen in each.
  std::vector<FrameState> Play(int frames) {
    std::vector<FrameState> seen;
    for (int i = 0; i < frames; ++i) {
      engine.Step();
      seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                      Vector2(Input::mousePosition())});
    }
    return seen;
  }

  // Declared before `script`, which needs a running engine; destruction runs in reverse, so the
  // script goes first.
  Engine engine;
  ScriptedInput script;
};

TEST_F(InputTest, PressHoldAndReleaseEachLastTheirFrame) {
  // The press is in the first frame and Wait(2) puts the release in the third; the fourth shows
  // that `up` lasts one frame.
  script.PressAt(Vector2(10.0f, 20.0f)).Wait(2).Release();
  const Vector2 p(10.0f, 20.0f);
  EXPECT_EQ(Play(4), (std::vector<FrameState>{
                         {true, true, false, p}, {false, true, false, p}, {false, false, true, p}, {false, false, false, p}}));
  EXPECT_TRUE(script.done());
}

TEST_F(InputTest, PressAndReleaseInOneFrameReportBoth) {
  script.PressAt(Vector2(5.0f, 5.0f)).Release();
  const std::vector<FrameState> seen = Play(2);
  EXPECT_EQ(seen[0], (FrameState{true, false, true, Vector2(5.0f)}));
  EXPECT_EQ(seen[1], (FrameState{false, false, false, Vector2(5.0f)}));
}

TEST_F(InputTest, DragPressesMovesInEqualStepsAndReleasesAfterwards) {
  script.Drag(Vector2(100.0f, 100.0f), Vector2(400.0f, 700.0f), 3);
  // One press, three moves and one release, each in its own frame.
  EXPECT_EQ(script.framesLeft(), 5);
  // Each step is (300, 600) / 3 = (100, 200). The release reuses the last move's position, so the
  // pointer stays at the end point.
  EXPECT_EQ(Play(6), (std::vector<FrameState>{{true, true, false, Vector2(100.0f, 100.0f)},
                                              {false, true, false, Vector2(200.0f, 300.0f)},
                                              {false, true, false, Vector2(300.0f, 500.0f)},
                                              {false, true, false, Vector2(400.0f, 700.0f)},
                                              {false, false, true, Vector2(400.0f, 700.0f)},
                                              {false, false, false, Vector2(400.0f, 700.0f)}}));
  EXPECT_TRUE(script.done());
}

TEST_F(InputTest, ScriptedStepsAfterADragFollowIt) {
  // The drag fills frames 0 to 2 and leaves the cursor on 3. Key writes its release into frame 4
  // without moving the cursor, so the press still lands in frame 3 beside the key press.
  script.Drag(Vector2(0.0f), Vector2(10.0f), 1).Key(KeyCode::Space).PressAt(Vector2(50.0f));
  engine.RunFrames(3);  // press, move, release
  engine.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  engine.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, KeysAreDownForOneFrameAndHeldUntilReleased) {
  script.Add(InputEvent::KeyDown(KeyCode::RightArrow)).Wait(2).Add(InputEvent::KeyUp(KeyCode::RightArrow));
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    engine.Step();
    seen.push_back(std::string(Input::GetKeyDown(KeyCode::RightArrow) ? "down " : "") +
                   (Input::GetKey(KeyCode::RightArrow) ? "held " : "") +
                   (Input::GetKeyUp(KeyCode::RightArrow) ? "up" : "") + (Input::anyKeyDown() ? "(any)" : ""));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down held (any)", "held ", "up", ""}));
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
}

TEST_F(InputTest, LosingTheFocusLetsGoOfEverything) {
  // ReleaseAll is written for the second frame, and no separate button or key release follows it.
  script.PressAt(Vector2(1.0f)).Add(InputEvent::KeyDown(KeyCode::Escape)).Wait().Add(InputEvent::ReleaseAll());
  engine.RunFrames(2);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, EventsQueuedBetweenFramesApplyInOrderAtTheNextFrame) {
  // The last move comes after the press, so the pointer must end at (9, 9) while the press still
  // counts.
  for (int i = 0; i < 1000; ++i) Input::Enqueue(InputEvent::PointerMove(Vector2(static_cast<float>(i), 0.0f)));
  Input::Enqueue(InputEvent::PointerDown(Vector2(7.0f, 8.0f)));
  Input::Enqueue(InputEvent::PointerMove(Vector2(9.0f, 9.0f)));
  EXPECT_FALSE(Input::GetMouseButton(0));  // not before the frame starts
  engine.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(9.0f, 9.0f));
}

// Uses no fixture because the first engine must be gone before the second starts. Input is read
// through static functions, so a held button would otherwise carry over.
TEST(InputEngines, ANewEngineStartsWithNothingHeld) {
  {
    Engine first;
    Input::Enqueue(InputEvent::PointerDown(Vector2(3.0f)));
    first.Step();
    ASSERT_TRUE(Input::GetMouseButton(0));
  }
  Engine second;
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(0.0f));
}

}  // namespace
}  // namespace fm
