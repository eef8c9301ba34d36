// The game's own sprites, drawn in code: each is a small square texture whose pixels come from a
// shape function over the square [-1, 1]², sampled 4 × 4 times per pixel for smooth edges.
#include "level/game_sprites.h"

#include <array>
#include <cmath>
#include <optional>
#include <algorithm>
#include <string>

#include "engine/gfx/sprite.h"
#include "engine/gfx/texture_2d.h"

namespace fm {
namespace {

// A shape: the colour of the point (u, v) of the square [-1, 1]² (y up), or nothing outside it.
using Shape = std::optional<Color> (*)(Vector2 p);

// An edge pixel's alpha can take 17 values, 0/16 to 16/16. The work grows with the square of this
// number: 4 means 16 calls of the shape function per pixel.
constexpr int kSamplesPerAxis = 4;

bool InsideDisc(Vector2 p, Vector2 centre, float radius) {
  const Vector2 d = p - centre;
  return glm::dot(d, d) <= radius * radius;
}

bool InsideBox(Vector2 p, Vector2 min, Vector2 max) { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }

template <std::size_t N>
bool InsidePolygon(Vector2 p, const std::array<Vector2, N>& points) {
  bool inside = false;
  // j trails i by one point and starts at the last, so the edge that closes the outline is tested
  // too.
  for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
    const Vector2 a = points[i];
    const Vector2 b = points[j];
    // Even-odd rule: each edge crossed to the right of p flips the answer, so concave outlines
    // work and the winding direction does not matter. The first test must stay first: it skips
    // edges with both ends on one side of p.y, horizontal ones among them, and so keeps b.y - a.y
    // from being zero in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Light from the upper left: a little brighter there, a little darker at the lower right.
Color Lit(Color base, Vector2 p, float strength) {
  // (-0.6, 0.8) has length 1, so this is 0.5 at the centre, 1 at the point (-0.6, 0.8) and 0 at
  // its opposite. The corner (-1, 1) would give 1.2, hence the clamp.
  const float light = std::clamp(0.5f + 0.5f * (-0.6f * p.x + 0.8f * p.y), 0.0f, 1.0f);
  // The factor stays within 1 ± strength / 2: a strength of 0.5 gives 0.75 to 1.25. Since it can
  // exceed 1, the channels are capped below.
  const float k = 1.0f + strength * (light - 0.5f);
  return Color(std::min(base.r * k, 1.0f), std::min(base.g * k, 1.0f), std::min(base.b * k, 1.0f), base.a);
}

constexpr Color kGold{1.0f, 0.80f, 0.22f, 1.0f};
constexpr Color kDeepGold{0.86f, 0.58f, 0.10f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

std::optional<Color> Coin(Vector2 p) {
  const float r = glm::length(p);
  if (r > 0.92f) return std::nullopt;
  // Going inwards: a dark rim from 0.92 to 0.78, then the bright face, broken by a thin dark ring
  // between 0.60 and 0.52.
  if (r > 0.78f || (r > 0.52f && r < 0.60f)) return Lit(kDeepGold, p, 0.5f);
  return Lit(kGold, p, 0.7f);
}

std::optional<Color> Key(Vector2 p) {
  const bool head = InsideDisc(p, {-0.45f, 0.0f}, 0.40f) && !InsideDisc(p, {-0.45f, 0.0f}, 0.18f);
  // The shaft starts at x = -0.10, inside the head's outer edge at -0.45 + 0.40 = -0.05, so the
  // two join without a gap, and it stops short of the hole, which ends at -0.27.
  const bool shaft = InsideBox(p, {-0.10f, -0.09f}, {0.90f, 0.09f});
  const bool teeth = InsideBox(p, {0.55f, -0.36f}, {0.68f, -0.09f}) || InsideBox(p, {0.76f, -0.28f}, {0.89f, -0.09f});
  if (!head && !shaft && !teeth) return std::nullopt;
  return Lit(kGold, p, 0.8f);
}

std::optional<Color> Crystal(Vector2 p) {
  // |x| / a + |y| / b <= 1 is a rhombus with half-diagonals a and b, here 0.62 wide and 0.95 high.
  if (std::abs(p.x) / 0.62f + std::abs(p.y) / 0.95f > 1.0f) return std::nullopt;
  constexpr Color kIce{0.45f, 0.95f, 1.0f, 1.0f};
  // The pale inner rhombus is centred a little above the middle and must be tested before the
  // facets, which would otherwise cover it.
  if (std::abs(p.x) / 0.22f + std::abs(p.y - 0.15f) / 0.38f <= 1.0f) return Color(0.85f, 1.0f, 1.0f, 1.0f);
  // Four facets, lit from the upper left.
  const float shade = p.y > 0.0f ? (p.x < 0.0f ? 1.0f : 0.82f) : (p.x < 0.0f ? 0.68f : 0.52f);
  return Color(kIce.r * shade, kIce.g * shade, kIce.b * shade, 1.0f);
}

std::optional<Color> CrystalRing(Vector2 p) {
  const float r = glm::length(p);
  if (r < 0.78f || r > 0.95f) return std::nullopt;
  return kWhite;
}

std::optional<Color> White(bool inside) { return inside ? std::optional<Color>(kWhite) : std::nullopt; }

std::optional<Color> HiddenStar(Vector2 p) {
  // Built once, on the first call: drawing one texture calls the shape 64 × 64 × 16 = 65536 times.
  static const std::array<Vector2, 10> kPoints = [] {
    std::array<Vector2, 10> points{};
    for (std::size_t i = 0; i < points.size(); ++i) {
      // Starts a quarter turn up, so point 0 is the top tip, and goes round in ten steps of 36
      // degrees. Even points are the tips at 0.95, odd ones the notches at 0.40.
      const float angle = 1.5707964f + static_cast<float>(i) * 0.62831855f;
      const float radius = i % 2 == 0 ? 0.95f : 0.40f;
      points[i] = Vector2(std::cos(angle), std::sin(angle)) * radius;
    }
    return points;
  }();
  return White(InsidePolygon(p, kPoints));
}

std::optional<Color> HiddenHeart(Vector2 p) {
  const float x = p.x * 1.2f;
  const float y = p.y * 1.2f + 0.12f;
  const float a = x * x + y * y - 1.0f;
  // The heart curve (x² + y² - 1)³ = x²y³. On the axis x = 0 it runs from y = -1 to 1, which the
  // scale and shift above place at p.y = -0.93 to 0.73, inside the square.
  return White(a * a * a - x * x * y * y * y <= 0.0f);
}

std::optional<Color> HiddenMoon(Vector2 p) {
  return White(InsideDisc(p, {0.0f, 0.0f}, 0.9f) && !InsideDisc(p, {0.42f, 0.18f}, 0.74f));
}

std::optional<Color> HiddenSkull(Vector2 p) {
  const bool head = InsideDisc(p, {0.0f, 0.18f}, 0.72f) || InsideBox(p, {-0.42f, -0.78f}, {0.42f, -0.1f});
  const bool eyes = InsideDisc(p, {-0.28f, 0.12f}, 0.19f) || InsideDisc(p, {0.28f, 0.12f}, 0.19f);
  const bool nose = InsidePolygon(p, std::array<Vector2, 3>{{{0.0f, -0.08f}, {-0.09f, -0.28f}, {0.09f, -0.28f}}});
  // The inner abs folds left onto right, so one test cuts the gaps at -0.2 and 0.2, each 0.06
  // wide: x = -0.21 gives |0.21 - 0.2| = 0.01, a gap.
  const bool gaps = p.y < -0.55f && (std::abs(p.x) < 0.03f || std::abs(std::abs(p.x) - 0.2f) < 0.03f);
  return White(head && !eyes && !nose && !gaps);
}

std::optional<Color> HiddenFish(Vector2 p) {
  const float ex = (p.x + 0.15f) / 0.65f;
  const float ey = p.y / 0.42f;
  const bool body = ex * ex + ey * ey <= 1.0f;
  // The tail's tip at x = 0.42 lies inside the body, which reaches to -0.15 + 0.65 = 0.50, so the
  // two overlap.
  const bool tail = InsidePolygon(p, std::array<Vector2, 3>{{{0.42f, 0.0f}, {0.95f, 0.45f}, {0.95f, -0.45f}}});
  const bool eye = InsideDisc(p, {-0.45f, 0.1f}, 0.08f);
  return White((body || tail) && !eye);
}

std::optional<Color> HiddenEye(Vector2 p) {
  // The overlap of two large discs, one shifted down and one up: 1.15 - 0.6 = 0.55 high at the
  // middle, with corners near x = ±0.98.
  const bool almond = InsideDisc(p, {0.0f, -0.6f}, 1.15f) && InsideDisc(p, {0.0f, 0.6f}, 1.15f);
  const float r = glm::length(p);
  return White(almond && !(r > 0.30f && r < 0.44f));
}

std::optional<Color> HiddenFlower(Vector2 p) {
  bool petal = false;
  for (int i = 0; i < 5; ++i) {
    const float angle = 1.5707964f + static_cast<float>(i) * 1.2566371f;
    petal = petal || InsideDisc(p, Vector2(std::cos(angle), std::sin(angle)) * 0.52f, 0.34f);
  }
  const float r = glm::length(p);
  // The petals reach in to 0.52 - 0.34 = 0.18 from the centre, so they merge with the middle disc.
  // The groove from 0.2 to 0.27 is cut last to set the centre apart.
  return White((petal || r < 0.3f) && !(r > 0.2f && r < 0.27f));
}

std::optional<Color> HiddenBolt(Vector2 p) {
  return White(InsidePolygon(p, std::array<Vector2, 6>{{{0.15f, 0.95f},
                                                        {-0.55f, -0.1f},
                                                        {-0.05f, -0.1f},
                                                        {-0.2f, -0.95f},
                                                        {0.55f, 0.15f},
                                                        {0.05f, 0.15f}}}));
}

std::optional<Color> HiddenCrown(Vector2 p) {
  const bool crown = InsidePolygon(p, std::array<Vector2, 7>{{{-0.85f, -0.6f},
                                                             {0.85f, -0.6f},
                                                             {0.85f, 0.55f},
                                                             {0.45f, 0.05f},
                                                             {0.0f, 0.7f},
                                                             {-0.45f, 0.05f},
                                                             {-0.85f, 0.55f}}});
  const bool jewels = InsideDisc(p, {0.0f, 0.82f}, 0.1f) || InsideDisc(p, {-0.85f, 0.66f}, 0.1f) ||
                      InsideDisc(p, {0.85f, 0.66f}, 0.1f);
  const bool band = InsideBox(p, {-0.9f, -0.46f}, {0.9f, -0.38f});
  return White((crown || jewels) && !band);
}

std::optional<Color> HiddenNote(Vector2 p) {
  // A head tilted by about 20 degrees, a stem and a flag.
  const Vector2 h = p - Vector2(-0.22f, -0.62f);
  const float c = 0.94f;
  const float s = 0.34f;
  // The offset is turned back by the tilt and divided by the half-axes 0.32 and 0.22, which leaves
  // a plain unit-circle test.
  const float hx = (h.x * c + h.y * s) / 0.32f;
  const float hy = (-h.x * s + h.y * c) / 0.22f;
  const bool head = hx * hx + hy * hy <= 1.0f;
  const bool stem = InsideBox(p, {0.0f, -0.62f}, {0.1f, 0.88f});
  const bool flag = InsidePolygon(p, std::array<Vector2, 4>{{{0.1f, 0.88f}, {0.62f, 0.46f}, {0.56f, 0.26f}, {0.1f, 0.56f}}});
  return White(head || stem || flag);
}

struct BuiltinShape {
  std::string_view name;
  Shape shape;
};

// The order here is the order BuiltinSpriteNames returns. The size is written out, so it has to
// change with the entries: a spare slot would hold an empty name and a null function.
constexpr std::array<BuiltinShape, 14> kShapes{{
    {"key", &Key},
    {"crystal", &Crystal},
    {"crystal_ring", &CrystalRing},
    {"coin", &Coin},
    {"hidden_star", &HiddenStar},
    {"hidden_heart", &HiddenHeart},
    {"hidden_moon", &HiddenMoon},
    {"hidden_skull", &HiddenSkull},
    {"hidden_fish", &HiddenFish},
    {"hidden_eye", &HiddenEye},
    {"hidden_flower", &HiddenFlower},
    {"hidden_bolt", &HiddenBolt},
    {"hidden_crown", &HiddenCrown},
    {"hidden_note", &HiddenNote},
}};

std::shared_ptr<Texture2D> Draw(std::string_view name, Shape shape) {
  auto texture = std::make_shared<Texture2D>(kBuiltinSpriteSize, kBuiltinSpriteSize, TextureFormat::RGBA32,
                                             "builtin:" + std::string(name));
  constexpr float kSamples = kSamplesPerAxis * kSamplesPerAxis;
  for (int y = 0; y < kBuiltinSpriteSize; ++y) {
    for (int x = 0; x < kBuiltinSpriteSize; ++x) {
      Vector3 colour(0.0f);
      int covered = 0;
      for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
        for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
          // Samples sit at the centres of a 4 × 4 grid within the pixel, so none falls on a
          // border: the first is 0.125 / 64 * 2 - 1 = -0.996 and the last +0.996. Row 0 is the
          // bottom of the shape.
          const Vector2 p((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamplesPerAxis) /
                                  kBuiltinSpriteSize * 2.0f - 1.0f,
                          (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamplesPerAxis) /
                                  kBuiltinSpriteSize * 2.0f - 1.0f);
          if (const std::optional<Color> c = shape(p)) {
            colour += Vector3(*c);
            ++covered;
          }
        }
      }
      // Also keeps the mean below from dividing by zero.
      if (covered == 0) continue;
      // The mean is over the covered samples only, and the coverage goes into alpha. A white shape
      // covering 4 of 16 samples gives white at alpha 0.25, not a grey that would show as a dark
      // fringe.
      const Vector3 mean = colour / static_cast<float>(covered);
      texture->SetPixel(x, y, Color(mean, static_cast<float>(covered) / kSamples));
    }
  }
  texture->Apply();
  return texture;
}

}  // namespace

std::span<const std::string_view> BuiltinSpriteNames() {
  // Static, so the returned span stays valid after the call.
  static const std::array<std::string_view, kShapes.size()> kNames = [] {
    std::array<std::string_view, kShapes.size()> names{};
    for (std::size_t i = 0; i < kShapes.size(); ++i) names[i] = kShapes[i].name;
    return names;
  }();
  return kNames;
}

std::shared_ptr<Sprite> BuiltinSprite(std::string_view name) {
  // The match is exact and without the prefix, so "builtin:key" finds nothing. Each hit draws a
  // new texture, so a caller needing the same sprite repeatedly should keep the result.
  for (const BuiltinShape& entry : kShapes) {
    if (entry.name == name) return Sprite::Create(Draw(name, entry.shape));
  }
  return nullptr;
}

}  // namespace fm
