/*
 * Rasterises one frame into an in-memory RGB buffer and writes it as a PNG. WriteSnapshot fits the
 * picture to the bounds of the maze's outline, then paints in layers, so whatever is drawn later
 * covers what lies beneath: ground, channel lines, open cells, items, liquid, aim line, gravity.
 * Canvas maps level coordinates to pixels, and its drawing helpers all end in Put, which does the
 * clipping.
 */
#include "tools/autoplay/harness/snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "tools/autoplay/harness/outlines.h"

namespace fm::autoplay::harness {
namespace {

constexpr int kSize = 512;

struct Canvas {
  Vector2 low;
  float scale;  // pixels per level unit
  int width;
  int height;
  std::vector<std::uint8_t> rgb;

  // Pixels off the canvas are dropped, so dots and lines may run over the border. Level y grows
  // upward while image rows run downward, hence the flip: y = 0 lands in the last row.
  void Put(int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    rgb[i] = static_cast<std::uint8_t>(colour >> 16);
    rgb[i + 1] = static_cast<std::uint8_t>(colour >> 8);
    rgb[i + 2] = static_cast<std::uint8_t>(colour);
  }
  Vector2 Pixel(Vector2 level) const { return (level - low) * scale; }
  void Dot(Vector2 level, int radius, std::uint32_t colour) {
    const Vector2 p = Pixel(level);
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (dx * dx + dy * dy <= radius * radius) Put(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy, colour);
  }
  void Line(Vector2 a, Vector2 b, std::uint32_t colour) {
    const Vector2 pa = Pixel(a);
    const Vector2 pb = Pixel(b);
    // At least one step, so that two ends falling on the same pixel do not divide by zero below.
    const int steps = std::max(1, static_cast<int>(glm::distance(pa, pb)));
    for (int i = 0; i <= steps; ++i) {
      const Vector2 p = pa + (pb - pa) * (static_cast<float>(i) / static_cast<float>(steps));
      Put(static_cast<int>(p.x), static_cast<int>(p.y), colour);
    }
  }
};

}  // namespace

bool WriteSnapshot(const std::filesystem::path& file, const LevelMap& map, const AutoplayStrategy& strategy,
                   const Observation& seen) {
  // The bounds start inverted so that the first point replaces both. Only the first path is
  // measured, as holes lie within the outline; the map must therefore have at least one path.
  Vector2 low{1e30f};
  Vector2 high{-1e30f};
  for (const Vector2 p : map.paths[0]) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  // The longer side spans kSize pixels and the shape is kept: an outline of 256 by 512 units gets
  // scale 1 and a picture of 257 by 513, the extra pixel holding the far edge.
  const float scale = kSize / std::max(high.x - low.x, high.y - low.y);
  Canvas canvas{low, scale, static_cast<int>((high.x - low.x) * scale) + 1, static_cast<int>((high.y - low.y) * scale) + 1, {}};
  canvas.rgb.assign(static_cast<std::size_t>(canvas.width * canvas.height * 3), 0);
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) {
      // Samples at the pixel's centre, the inverse of Canvas::Pixel shifted by half a pixel.
      const Vector2 level = low + Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) / scale;
      canvas.Put(x, y, InsideOutlines(map.paths, level) ? 0x505868 : 0x101014);
    }
  for (const ChannelEdge& edge : map.graph.edges())
    for (std::size_t i = 1; i < edge.line.size(); ++i) canvas.Line(edge.line[i - 1], edge.line[i], 0x283848);
  for (const auto& [key, cell] : strategy.cells())
    if (!cell.done) canvas.Dot(cell.point, 2, 0xffd040);
  for (const WantedItem& item : seen.items) canvas.Dot(seen.level.ToLevel(item.world), 5, 0x40ff60);
  const LiquidBody& liquid = strategy.liquid();
  // Liquid in the main body is blue and the rest is pink, so split-off parts stand out.
  for (std::size_t i = 0; i < liquid.positions().size(); ++i)
    canvas.Dot(liquid.positions()[i], 2, liquid.InMain(i) ? 0x40a0ff : 0xff40c0);
  canvas.Line(liquid.mainCentroid(), strategy.targetPoint(), 0xffffff);
  canvas.Dot(strategy.targetPoint(), 3, 0xff3030);
  // Gravity in level space, from the middle of the picture.
  const Vector2 middle = (low + high) * 0.5f;
  // Down in the world, expressed in the turned level's axes; the picture keeps the maze unturned,
  // so the arrow swings instead. Its dot marks the tail.
  const Vector2 gravity = seen.level.DirectionToLevel({0.0f, -1.0f});
  canvas.Line(middle, middle + gravity * ((high.x - low.x) * 0.1f), 0xff8000);
  canvas.Dot(middle, 2, 0xff8000);
  return stbi_write_png(file.string().c_str(), canvas.width, canvas.height, 3, canvas.rgb.data(), canvas.width * 3) != 0;
}

}  // namespace fm::autoplay::harness
