/*
 * Feeds hand-built SDL events through FeedSdlEvent, steps the engine and reads the result from
 * Input. No window is opened: mouse tests pass a WindowPixels explicitly, while key and focus
 * events need no size.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace fm {
namespace {

class SdlInputTest : public ::testing::Test {
 protected:
  // The window id stays 0, so callers must pass the window size themselves to have the position
  // converted.
  static SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
  }

  Engine engine;
  // Window units equal pixels here, so only the y flip changes a position.
  WindowPixels phone{1080, 1920, 1080, 1920};
};

TEST_F(SdlInputTest, WindowCoordinatesBecomeScreenPixelsWithYUp) {
  FeedSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0), phone);
  engine.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(0.0f, 1919.0f, 0.0f));  // top-left pixel

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 270;
  motion.motion.y = 480;
  // Pixels are twice the window units, so x = 270 becomes 540 and y = 480 becomes 1920 - 1 - 960 =
  // 959.
  FeedSdlEvent(motion, WindowPixels{540, 960, 1080, 1920});  // a high-density window
  // A release carries its own position too, so it must be converted with the same size to leave
  // the pointer there.
  FeedSdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 270, 480), WindowPixels{540, 960, 1080, 1920});
  engine.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(540.0f, 959.0f, 0.0f));
}

TEST_F(SdlInputTest, ButtonsMapToPrimarySecondaryAndMiddle) {
  FeedSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), phone);
  FeedSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1), phone);
  FeedSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), phone);  // ignored
  engine.Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_TRUE(Input::GetMouseButton(2));
}

TEST_F(SdlInputTest, KeysMapAndRepeatsAreIgnored) {
  FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_RIGHT));
  FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_a));
  FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_AC_BACK));
  FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_7));
  engine.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha7));

  FeedSdlEvent(Key(SDL_KEYUP, SDLK_a));
  // Queued after the release in the same frame, so if it were let through, A would count as
  // pressed again.
  FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_a, 1));  // auto-repeat of a held key
  engine.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  // Never released, so it is still held from the first frame.
  EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
}

TEST_F(SdlInputTest, FocusLossReleasesHeldButtons) {
  FeedSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5), phone);
  engine.Step();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // Carries no button release; the focus loss alone must let go of the button.
  FeedSdlEvent(focus);
  engine.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace fm
