#include "engine/gfx/screen.h"

#include <cassert>

namespace fm {

namespace {

// A portrait phone: what the game is laid out for.
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;

struct Size {
  int width = kDefaultWidth;
  int height = kDefaultHeight;
};

Size& Current() {
  static Size size;
  return size;
}

}  // namespace

int Screen::width() { return Current().width; }

int Screen::height() { return Current().height; }

void Screen::SetResolution(int width, int height) {
  assert(width > 0 && height > 0);
  Current() = Size{width, height};
}

}  // namespace fm
