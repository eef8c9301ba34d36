/*
 * Draws the maze and its pieces pixel by pixel, taking colour and opacity from the signed distance
 * to the nearest wall, and encodes pictures as PNG in memory. Both painters work in level units,
 * which are world units divided by the plan's scale, and go back to world units for distance
 * lookups. Image rows run downwards while y runs upwards, so both flip the vertical axis. The
 * noise depends on position and seed alone, so a level gives the same picture each time.
 */
#include "tools/levelgen/picture.h"

#include <algorithm>
#include <cmath>

#include "tools/levelgen/level_plan.h"
#include "tools/levelgen/polygon.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace levelgen {
namespace {

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
// Adds light of strength k without a limit; sums above 1 are cut off later in Put.
Rgb Add(Rgb a, Rgb b, double k) { return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k}; }
Rgb Scale(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }

// Unsigned arithmetic wraps by definition, so negative coordinates are fine. The shifts bring high
// bits down, which matters because Lattice reads just the low 16.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

double Lattice(int32_t x, int32_t y, uint32_t seed) { return (Hash(x, y, seed) & 0xFFFF) / 65535.0; }

// Smooth value noise in [0, 1].
double ValueNoise(double x, double y, uint32_t seed) {
  // Floor, not a plain cast, keeps cells even across zero: -0.3 falls in cell -1 with a fraction
  // of 0.7, where a cast would give cell 0.
  const double fx = std::floor(x), fy = std::floor(y);
  const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  double tx = x - fx, ty = y - fy;
  // This easing has zero slope at 0 and 1, so no creases show along the lattice lines.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  const double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Mixes coarse and fine noise. The weights add up to 1, which keeps the result in [0, 1], and the
// second seed stops the two layers from repeating one pattern.
double Stone(Vec2 p, uint32_t seed) {
  return 0.65 * ValueNoise(p.x / 40, p.y / 40, seed) + 0.35 * ValueNoise(p.x / 15, p.y / 15, seed + 1);
}

// Signed distance to the slab outline (negative inside).
double SlabDistance(const Level& level, Vec2 p) {
  // Uses the same half-unit inset as SlabOutline, and the corner of 18 equals the default
  // slabCorner in MazeLayout. Change them together, or the painted edge leaves the collider.
  const Vec2 half = level.plan.size * 0.5 - Vec2{0.5, 0.5};
  if (level.plan.style == MazeStyle::Polar) return Length(p) - (std::min(half.x, half.y));
  constexpr double corner = 18;
  // Folds the point into one quadrant and measures from the corner's centre. With half.x = 100,
  // the point (100, 0) gives q.x = 18 and a negative q.y, so the result is 18 + 0 - 18 = 0, on the
  // edge.
  const Vec2 q{std::fabs(p.x) - (half.x - corner), std::fabs(p.y) - (half.y - corner)};
  const Vec2 outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0) - corner;
}

// Also takes e0 above e1, which gives a falling ramp; PiecePicture relies on this. The two must
// differ, since their difference is the divisor.
double Smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// A soft line that peaks at 1 where d equals at and falls to about 0.37 one width away.
double Band(double d, double at, double width) {
  const double u = (d - at) / width;
  return std::exp(-u * u);
}

// Does not check u and v, so they must lie inside the image. Colours are clamped here because
// added rim light can pass 1, and they are stored without being multiplied by alpha.
void Put(Image& img, int u, int v, Rgb c, double alpha) {
  uint8_t* px = &img.rgba[(static_cast<size_t>(v) * img.width + u) * 4];
  px[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0, 1.0) * 255));
  px[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0, 1.0) * 255));
  px[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0, 1.0) * 255));
  px[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
}

// Set once, before any thread encodes: a deeper match search makes smaller files.
const bool kCompressionSet = (stbi_write_png_compression_level = 12, true);

// Callback for the PNG writer; context is the vector that EncodePng passes in. Appending keeps
// bytes from earlier calls.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

const Palette& PaletteAt(int index) {
  static const Palette palettes[kPaletteCount] = {
      {{0.045, 0.060, 0.085}, {0.085, 0.115, 0.150}, {0.25, 0.92, 1.00}, {0.010, 0.030, 0.045}},  // cyan
      {{0.075, 0.040, 0.085}, {0.140, 0.070, 0.150}, {1.00, 0.32, 0.86}, {0.035, 0.010, 0.035}},  // magenta
      {{0.045, 0.070, 0.045}, {0.090, 0.125, 0.075}, {0.62, 1.00, 0.30}, {0.015, 0.030, 0.012}},  // lime
      {{0.090, 0.055, 0.030}, {0.150, 0.095, 0.050}, {1.00, 0.66, 0.22}, {0.035, 0.020, 0.008}},  // amber
      {{0.035, 0.045, 0.100}, {0.065, 0.085, 0.175}, {0.38, 0.58, 1.00}, {0.010, 0.015, 0.045}},  // azure
      {{0.095, 0.035, 0.050}, {0.165, 0.065, 0.085}, {1.00, 0.36, 0.46}, {0.040, 0.010, 0.018}},  // rose
      {{0.080, 0.072, 0.035}, {0.135, 0.120, 0.062}, {1.00, 0.86, 0.36}, {0.030, 0.026, 0.008}},  // gold
      {{0.028, 0.080, 0.072}, {0.055, 0.135, 0.120}, {0.22, 1.00, 0.78}, {0.006, 0.032, 0.028}},  // teal
      {{0.060, 0.040, 0.110}, {0.110, 0.070, 0.185}, {0.72, 0.48, 1.00}, {0.022, 0.012, 0.048}},  // violet
      {{0.075, 0.038, 0.030}, {0.125, 0.060, 0.045}, {1.00, 0.44, 0.20}, {0.035, 0.012, 0.006}},  // ember
  };
  // An index out of range gets the first or last palette.
  return palettes[std::clamp(index, 0, kPaletteCount - 1)];
}

Image MazePicture(const Level& level) {
  const Palette& pal = PaletteAt(level.plan.palette);
  const double s = level.plan.scale;
  const Vec2 localSize = level.plan.size / s;
  Image img;
  const double ppu = level.plan.pixelsPerUnit;
  img.width = static_cast<int>(std::lround(localSize.x * ppu));
  img.height = static_cast<int>(std::lround(localSize.y * ppu));
  img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
  const double pixel = 1 / ppu;  // level units per pixel
  const uint32_t seed = static_cast<uint32_t>(level.plan.seed);
  const RasterFrame& frame = level.geometry.frame;
  for (int v = 0; v < img.height; ++v) {
    for (int u = 0; u < img.width; ++u) {
      // Samples at pixel centres. For a picture 10 units wide at 10 pixels per unit, u = 0 lies at
      // 0.05 - 5 = -4.95.
      const Vec2 local{(u + 0.5) * pixel - localSize.x / 2, localSize.y / 2 - (v + 0.5) * pixel};
      const double slab = SlabDistance(level, local * s) / s;
      // Fades the slab edge over one pixel: 0.5 on the outline, 1 from half a pixel inside. Pixels
      // outside keep the transparent zeros set above.
      const double slabAlpha = std::clamp(0.5 - slab / pixel, 0.0, 1.0);
      if (slabAlpha <= 0) continue;
      // Positive in the walls and negative in the channels; dd and dc below each keep one side and
      // are 0 on the other.
      const double d = Sample(frame, level.pictureDistance, local * s) / s;

      // Ground: layered stone noise, a faint grain, a lit bevel and neon rim light.
      const double stone = Stone(local, seed);
      // Sparse speckles give the stone its grain and cost little in the picture file.
      const uint32_t speck = Hash(u, v, seed + 7);
      // About one pixel in 256 becomes a speckle. The next eight bits set its strength, from -0.2
      // to 0.3, so it does not depend on the bits that selected it.
      const double grain = (speck & 0xFF) == 0 ? ((speck >> 8) & 0xFF) / 255.0 * 0.5 - 0.2 : 0.0;
      Rgb ground = Mix(pal.groundDark, pal.groundLight, std::clamp(0.3 + 0.45 * (stone - 0.5) + grain, 0.0, 1.0));
      const double dd = std::max(d, 0.0);
      ground = Scale(ground, 1 + 0.6 * std::exp(-dd / 3));
      ground = Add(ground, pal.rim, 0.62 * std::exp(-dd / 1.1) + 0.18 * std::exp(-dd / 4.0));
      ground = Add(ground, pal.rim, 0.06 * Band(dd, 8, 0.7));
      // Slab edge: a thinner, dimmer rim.
      ground = Add(ground, pal.rim, 0.35 * Band(-slab, 1.2, 0.9) + 0.08 * std::exp(slab / 4));

      // Channel: dark and see-through, glowing toward its walls.
      const double dc = std::min(d, 0.0);
      const Rgb channel = Add(Add(pal.channel, pal.rim, 0.42 * std::exp(dc / 1.4)), pal.rim, 0.10 * std::exp(dc / 4.5));
      // Opacity falls from 0.95 at the wall towards 0.45 in the middle of a wide channel.
      const double channelAlpha = 0.45 + 0.5 * std::exp(dc / 2.2);

      // Blends channel into ground across one pixel, which smooths the wall line; ground ends up
      // fully opaque inside the slab.
      const double solid = Smoothstep(-0.5 * pixel, 0.5 * pixel, d);
      Put(img, u, v, Mix(channel, ground, solid), (channelAlpha + (1 - channelAlpha) * solid) * slabAlpha);
    }
  }
  return img;
}

Image PiecePicture(const Level& level, size_t k) {
  const Palette& pal = PaletteAt(level.plan.palette);
  const Piece& piece = level.pieces[k];
  const double s = level.plan.scale;
  Path outline;
  for (Vec2 p : piece.outline) outline.push_back(p / s);
  // Four world units of margin leave room for the glow outside the outline.
  const double extent = (piece.halfLength + 4) / s;
  Image img;
  // Doubling after rounding up gives an even size, so the piece's origin falls exactly between the
  // middle pixels.
  img.width = img.height = 2 * static_cast<int>(std::ceil(extent * kPixelsPerUnit));
  img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
  const double pixel = 1 / kPixelsPerUnit;
  const std::vector<Path> shape{outline};
  for (int v = 0; v < img.height; ++v) {
    for (int u = 0; u < img.width; ++u) {
      const Vec2 p{(u + 0.5 - img.width / 2.0) * pixel, (img.height / 2.0 - v - 0.5) * pixel};
      double d = 1e9;
      // The modulo adds the closing edge from the last point back to the first.
      for (size_t e = 0; e < outline.size(); ++e)
        d = std::min(d, DistanceToSegment(p, outline[e], outline[(e + 1) % outline.size()]));
      d *= s;  // world units, so rims match the maze's
      const bool inside = ContainsEvenOdd(shape, p);
      const double sd = inside ? -d : d;
      // The edges are given in falling order, so cover is 1 inside and 0 outside, with a ramp one
      // pixel wide.
      const double cover = Smoothstep(0.5 * pixel * s, -0.5 * pixel * s, sd);
      Rgb body = Add(Mix(pal.groundLight, pal.rim, 0.25), pal.rim, 0.9 * std::exp(-d / 1.0));
      // Outside the piece the glow takes over as opacity, which draws a halo that fades with
      // distance.
      const double glow = inside ? 0.0 : 0.55 * std::exp(-d / 1.6);
      const Rgb c = inside ? body : Add(Scale(pal.rim, 0.0), pal.rim, 1.0);
      Put(img, u, v, inside ? c : Mix(c, body, cover), std::max(cover, glow));
    }
  }
  return img;
}

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out;
  (void)kCompressionSet;
  // The last argument is the row length in bytes: four per pixel, with no padding.
  stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  return out;
}

}  // namespace levelgen
