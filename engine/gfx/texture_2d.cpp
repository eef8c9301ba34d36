/*
 * Converts between float colours and a texture's tightly packed bytes. GetPixel and SetPixel both
 * find their bytes through Offset, and writing a pixel does not raise the version.
 */
#include "engine/gfx/texture_2d.h"

#include <cassert>
#include <utility>

namespace fm {

namespace {

constexpr float kByteMax = 255.0f;

// Clamping first keeps the product within 0 to 255, so the cast cannot wrap: 2.0 gives 255.
std::uint8_t ToByte(float channel) { return static_cast<std::uint8_t>(RoundToInt(Clamp01(channel) * kByteMax)); }

float FromByte(std::uint8_t value) { return static_cast<float>(value) / kByteMax; }

}  // namespace

int BytesPerPixel(TextureFormat format) { return format == TextureFormat::Alpha8 ? 1 : 4; }

Texture2D::Texture2D(int width, int height, TextureFormat format, std::string name)
    : Texture(std::move(name), width, height),
      format_(format),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
              static_cast<std::size_t>(BytesPerPixel(format))) {}

// In an RGBA32 texture 3 wide, pixel (2, 1) starts at byte (1 * 3 + 2) * 4 = 20. The range is
// checked by assert alone, so callers must pass valid coordinates.
std::size_t Texture2D::Offset(int x, int y) const {
  assert(x >= 0 && x < width() && y >= 0 && y < height());
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)) *
         static_cast<std::size_t>(BytesPerPixel(format_));
}

Color Texture2D::GetPixel(int x, int y) const {
  const std::uint8_t* p = &pixels_[Offset(x, y)];
  if (format_ == TextureFormat::Alpha8) return Color(0.0f, 0.0f, 0.0f, FromByte(p[0]));
  return Color(FromByte(p[0]), FromByte(p[1]), FromByte(p[2]), FromByte(p[3]));
}

void Texture2D::SetPixel(int x, int y, Color color) {
  std::uint8_t* p = &pixels_[Offset(x, y)];
  if (format_ == TextureFormat::Alpha8) {
    p[0] = ToByte(color.a);
    return;
  }
  for (int c = 0; c < 4; ++c) p[c] = ToByte(color[c]);
}

}  // namespace fm
