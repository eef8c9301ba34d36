/*
 * Translates SDL events into InputEvents and queues them on Input. The one-argument FeedSdlEvent
 * looks up the size of the window a mouse event names, then calls the other overload, which does
 * the translation. Mouse positions are scaled and flipped on the way; buttons and keys without a
 * counterpart here are dropped.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include "engine/input/input.h"

namespace fm {

namespace {

// Window coordinates (origin top-left, y down) to screen pixels (origin bottom-left, y up).
Vector2 ToScreen(int x, int y, const WindowPixels& window) {
  // An unknown window has size zero; the position then passes through unscaled and unflipped
  // instead of dividing by zero.
  if (window.windowWidth <= 0 || window.windowHeight <= 0) return Vector2(static_cast<float>(x), static_cast<float>(y));
  const float sx = static_cast<float>(window.pixelWidth) / static_cast<float>(window.windowWidth);
  const float sy = static_cast<float>(window.pixelHeight) / static_cast<float>(window.windowHeight);
  // The extra 1 maps the top row to the highest pixel index: with 1920 pixels, y = 0 gives 1919.
  // At double density, y = 480 gives 1920 - 1 - 960 = 959.
  return Vector2(static_cast<float>(x) * sx, static_cast<float>(window.pixelHeight) - 1.0f - static_cast<float>(y) * sy);
}

// SDL button to pointer button (0 primary, 1 secondary, 2 middle), or -1.
int ToButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

KeyCode ToKey(SDL_Keycode key) {
  // The ranges here rely on KeyCode listing letters, digits and function keys in the same unbroken
  // order as SDL. SDLK_d is 3 past SDLK_a, so it becomes KeyCode::D; reordering the enum would
  // break this.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // the back button of phones
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    default:
      return KeyCode::None;
  }
}

// Returns all zeros when SDL no longer knows the id, which ToScreen accepts.
WindowPixels SizeOfWindow(Uint32 windowId) {
  WindowPixels size;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    SDL_GetWindowSize(window, &size.windowWidth, &size.windowHeight);
    SDL_GetWindowSizeInPixels(window, &size.pixelWidth, &size.pixelHeight);
  }
  return size;
}

// Returns 0, which SDL never gives to a window, for events whose translation needs no position.
Uint32 WindowOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    default:
      return 0;
  }
}

}  // namespace

void FeedSdlEvent(const SDL_Event& event) {
  const Uint32 window = WindowOf(event);
  FeedSdlEvent(event, window != 0 ? SizeOfWindow(window) : WindowPixels{});
}

void FeedSdlEvent(const SDL_Event& event, const WindowPixels& window) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      Input::Enqueue(InputEvent::PointerMove(ToScreen(event.motion.x, event.motion.y, window)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = ToButton(event.button.button);
      // Leaves the switch with nothing queued, so extra mouse buttons never reach Input.
      if (button < 0) break;
      const Vector2 position = ToScreen(event.button.x, event.button.y, window);
      Input::Enqueue(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(position, button)
                                                       : InputEvent::PointerUp(position, button));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const KeyCode key = ToKey(event.key.keysym.sym);
      // SDL sends further key-down events while a key is held. Dropping them keeps one press from
      // counting as several.
      if (key == KeyCode::None || event.key.repeat != 0) break;
      Input::Enqueue(event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
      break;
    }
    case SDL_WINDOWEVENT:
      // Buttons and keys let go while another window has the focus never report their release.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::Enqueue(InputEvent::ReleaseAll());
      break;
    default:
      break;
  }
}

}  // namespace fm
