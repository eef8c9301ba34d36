// InputEvent: one pointer or key event as an input source delivers it. Positions are
// screen pixels with the origin at the bottom-left corner and y up.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace fm {

/// Number of pointer (mouse) buttons tracked: 0 primary, 1 secondary, 2 middle.
inline constexpr int kPointerButtonCount = 3;

/// A pointer or key event.
struct InputEvent {
  /// What happened.
  enum class Type : std::uint8_t {
    PointerDown,  // `button` went down at `position`
    PointerMove,  // the pointer moved to `position`
    PointerUp,    // `button` came up at `position`
    KeyDown,      // `key` went down
    KeyUp,        // `key` came up
    ReleaseAll,   // every held button and key is let go (the window lost the focus)
  };

  Type type = Type::PointerMove;
  Vector2 position{0.0f};
  int button = 0;
  KeyCode key = KeyCode::None;

  /// `button` pressed at `position`.
  static InputEvent PointerDown(Vector2 position, int button = 0) { return {Type::PointerDown, position, button}; }
  /// Pointer moved to `position`.
  static InputEvent PointerMove(Vector2 position) { return {Type::PointerMove, position, 0}; }
  /// `button` released at `position`.
  static InputEvent PointerUp(Vector2 position, int button = 0) { return {Type::PointerUp, position, button}; }
  /// `key` pressed.
  static InputEvent KeyDown(KeyCode key) { return {Type::KeyDown, Vector2(0.0f), 0, key}; }
  /// `key` released.
  static InputEvent KeyUp(KeyCode key) { return {Type::KeyUp, Vector2(0.0f), 0, key}; }
  /// Everything held is let go.
  static InputEvent ReleaseAll() { return {Type::ReleaseAll, Vector2(0.0f), 0}; }
};

}  // namespace fm
