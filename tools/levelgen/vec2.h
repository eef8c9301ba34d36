// Plain 2D vector maths for the level generator (maze units are world units unless noted).
#pragma once

#include <cmath>
#include <vector>

namespace levelgen {

/// A point or direction in the plane.
struct Vec2 {
  double x = 0;
  double y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(double k) const { return {x * k, y * k}; }
  constexpr Vec2 operator/(double k) const { return {x / k, y / k}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
};

/// A polyline or closed polygon (closed: the last point joins the first, not repeated).
using Path = std::vector<Vec2>;

/// Dot product.
inline constexpr double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
/// z of the 3D cross product; positive when b turns counter-clockwise from a.
inline constexpr double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
/// Euclidean length.
inline double Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
/// Euclidean distance.
inline double Distance(Vec2 a, Vec2 b) { return Length(a - b); }
/// Linear interpolation from a (t = 0) to b (t = 1).
inline constexpr Vec2 Lerp(Vec2 a, Vec2 b, double t) { return a + (b - a) * t; }
/// The unit vector at angle (radians, counter-clockwise from +x).
inline Vec2 FromAngle(double radians) { return {std::cos(radians), std::sin(radians)}; }
/// a rotated counter-clockwise by the angle (radians).
inline Vec2 Rotated(Vec2 a, double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}

/// Distance from p to the segment ab.
inline double DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const double len2 = Dot(ab, ab);
  double t = len2 > 0 ? Dot(p - a, ab) / len2 : 0.0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return Distance(p, a + ab * t);
}

/// Twice the signed area of a closed polygon; positive when counter-clockwise.
inline double TwiceSignedArea(const Path& poly) {
  double sum = 0;
  for (size_t i = 0, n = poly.size(); i < n; ++i) sum += Cross(poly[i], poly[(i + 1) % n]);
  return sum;
}

/// Length of a polyline (open).
inline double PolylineLength(const Path& line) {
  double sum = 0;
  for (size_t i = 1; i < line.size(); ++i) sum += Distance(line[i - 1], line[i]);
  return sum;
}

}  // namespace levelgen
