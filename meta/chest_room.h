// ChestRoom: the room where keys open chests. This is its shell, shown and hidden by the
// level-completed screen; the chests come with the room itself.
#pragma once

#include "meta/simple_screen.h"

namespace fm {

/// The chest room.
class ChestRoom final : public SimpleScreen {
 public:
  ChestRoom() = default;
  ChestRoom(const ChestRoom& other) = default;
};

}  // namespace fm
