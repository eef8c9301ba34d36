// Texture2D: a texture whose pixels live in memory, rows from the bottom up (row 0 is
// the lowest, as texture coordinate v = 0). Edit pixels, then call Apply() so that the
// backend uploads them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/gfx/color.h"
#include "engine/gfx/texture.h"

namespace fm {

/// Pixel layout of a Texture2D.
enum class TextureFormat {
  RGBA32,  // four 8-bit channels
  Alpha8,  // one 8-bit alpha channel
};

/// Bytes one pixel takes in `format`.
int BytesPerPixel(TextureFormat format);

/// A texture with pixels in memory.
class Texture2D final : public Texture {
 public:
  /// A texture of `width` x `height` pixels, all zero.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, std::string name = "Texture2D");

  /// The pixel layout.
  TextureFormat format() const { return format_; }
  /// The pixel at column `x`, row `y` (from the bottom); an Alpha8 texture reads (0, 0, 0, a).
  Color GetPixel(int x, int y) const;
  /// Sets the pixel at column `x`, row `y`; channels are clamped to 0..1 and rounded to 8 bits.
  void SetPixel(int x, int y, Color color);
  /// The pixel bytes, row after row from the bottom, tightly packed.
  std::span<std::uint8_t> pixels() { return pixels_; }
  /// The pixel bytes, row after row from the bottom, tightly packed.
  std::span<const std::uint8_t> pixels() const { return pixels_; }
  /// Marks the pixels changed, so the backend uploads them before the next draw.
  void Apply() { MarkChanged(); }

 private:
  std::size_t Offset(int x, int y) const;

  TextureFormat format_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace fm
