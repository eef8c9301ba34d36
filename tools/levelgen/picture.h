// The maze picture and the piece pictures: dark grained ground, neon rims along the
// channel walls, dark translucent channels, one palette per group of levels.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/levelgen/level.h"

namespace levelgen {

/// Colour with components from 0 to 1.
struct Rgb {
  double r = 0, g = 0, b = 0;
};

/// The colours of a group of levels.
struct Palette {
  Rgb groundDark;
  Rgb groundLight;
  Rgb rim;
  Rgb channel;
};

/// Number of palettes.
inline constexpr int kPaletteCount = 10;
/// Palette by index (0 to kPaletteCount - 1).
const Palette& PaletteAt(int index);

/// An RGBA picture.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

/// The maze picture: spans the sprite rectangle at the plan's pixels per level unit.
Image MazePicture(const Level& level);
/// The picture of piece k, centred on the piece.
Image PiecePicture(const Level& level, size_t k);
/// PNG file bytes of an image.
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace levelgen
