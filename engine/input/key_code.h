// KeyCode: the keys the game and its development shortcuts read.
#pragma once

#include <cstdint>

namespace fm {

/// A key of the keyboard (or a device button mapped to one, such as the back button to Escape).
enum class KeyCode : std::uint8_t {
  None,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  UpArrow,
  DownArrow,
  RightArrow,
  LeftArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

/// Number of key codes (KeyCode::None included).
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::F12) + 1;

}  // namespace fm
