/*
 * Turns points, tests polygons for containment and winding, draws percentage chances and clones
 * sprite renderers. The geometry depends on its arguments alone. A chance advances the engine's
 * shared random generator, and a clone adds an object under the given parent.
 */
#include "render/utils.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace fm {

namespace {

// probability() draws from [0, kPercentDraws).
constexpr int kPercentDraws = 100;

}  // namespace

Vector2 Utils::rotateVector2(Vector2 p, Vector2 anchor, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float dx = p.x - anchor.x;
  const float dy = p.y - anchor.y;
  return Vector2(anchor.x + dx * c - dy * s, anchor.y + dy * c + dx * s);
}

bool Utils::PolygonContainsPoint2(std::span<const Vector2> p, Vector2 v) {
  bool inside = false;
  const std::size_t n = p.size();
  // j trails i, starting at the last vertex, so the closing edge is tested too. For an empty
  // polygon n - 1 wraps around, but the loop never runs.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const float xi = p[i].x, yi = p[i].y;
    const float xj = p[j].x, yj = p[j].y;
    // Skips horizontal edges, so yj - yi below is never zero.
    if ((yi > v.y) != (yj > v.y)) {
      const float crossing = xi + (v.y - yi) * (xj - xi) / (yj - yi);
      if (v.x < crossing) inside = !inside;
    }
  }
  return inside;
}

bool Utils::IsClockwisePolygon(std::span<const Vector2> polygon) {
  // Each term in single precision, the sum in double.
  double sum = 0.0;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 a = polygon[i];
    const Vector2 b = polygon[(i + 1) % n];
    // Summed, these give twice the signed area: 2 for a clockwise unit square.
    const float term = (b.x - a.x) * (b.y + a.y);
    sum += term;
  }
  return sum > 0.0;
}

bool Utils::probability(float percent) {
  const int r = Random::Range(0, kPercentDraws);
  // r is whole, so 12.5 percent succeeds for 0 to 12, 13 draws in 100.
  return static_cast<float>(r) < percent;
}

SpriteRenderer& Utils::CreateSpriteClone(SpriteRenderer& src, Transform& parent) {
  GameObject& clone = GameObject::Create("clone", &parent);
  Transform& t = clone.transform();
  t.SetLocalPosition(Vector3(0.0f, 0.0f, src.transform().position().z));
  t.SetLocalRotation(QuaternionIdentity());
  t.SetLocalScale(Vector3(1.0f));
  SpriteRenderer& renderer = clone.AddComponent<SpriteRenderer>();
  renderer.SetSharedMaterial(src.material());
  renderer.SetDrawMode(src.drawMode());
  renderer.SetSprite(src.sprite());
  renderer.SetTileMode(src.tileMode());
  renderer.SetSize(src.size());
  renderer.SetEnabled(src.enabled());
  return renderer;
}

}  // namespace fm
