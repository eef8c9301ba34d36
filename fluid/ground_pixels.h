// GroundPixels: a view of a picture's pixels for building the liquid's ground field.
#pragma once

#include <cstdint>
#include <span>

namespace fm {

/// Pixels of a ground picture: width × height RGBA8 pixels, rows from the bottom up.
struct GroundPixels {
  int width = 0;                          ///< Pixels per row.
  int height = 0;                         ///< Number of rows.
  std::span<const std::uint8_t> pixels;  ///< 4 × width × height bytes, red first.
};

}  // namespace fm
