// Segments and the few exact-sign predicates that the even-odd containment test rests on.
//
// Containment counts how often a path from a point of known status crosses the boundary.
// Points exactly on a crossing line are resolved as if every query point were moved right by
// an infinitesimal d and up by an infinitesimal e with d << e: then no query point ever lies on
// an edge or a line through a vertex, and every predicate below has one answer that all
// callers agree on. Orientations are computed in double from float coordinates, which gives
// the exact sign for all but vanishingly degenerate inputs.
#pragma once

#include "engine/physics2d/bounds2d.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

namespace fm {

/// A boundary edge from `a` to `b`.
struct Segment2D {
    Vector2 a{0.0f, 0.0f};  ///< Start point.
    Vector2 b{0.0f, 0.0f};  ///< End point.
};

/// A segment ready for nearest-point queries: start, direction and squared length.
struct PreparedSegment {
    float ax = 0.0f;        ///< Start x.
    float ay = 0.0f;        ///< Start y.
    float abx = 0.0f;       ///< Direction x (end minus start).
    float aby = 0.0f;       ///< Direction y.
    float lengthSq = 0.0f;  ///< Squared length, at least the smallest normal float.
};

/// The segment from (ax, ay) to (bx, by), prepared; the same floats wherever it is made.
inline PreparedSegment PrepareSegment(float ax, float ay, float bx, float by) {
    const float abx = bx - ax;
    const float aby = by - ay;
    return {ax, ay, abx, aby, std::max(abx * abx + aby * aby, std::numeric_limits<float>::min())};
}

/// The point of segment ab nearest to p.
inline Vector2 ClosestPointOnSegment(Vector2 a, Vector2 b, Vector2 p) {
    const Vector2 ab = b - a;
    const float lengthSq = glm::dot(ab, ab);
    if (lengthSq <= 0.0f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
    return a + ab * t;
}

/// Squared distance from p to segment ab.
inline float DistanceSquaredToSegment(Vector2 a, Vector2 b, Vector2 p) {
    const Vector2 d = p - ClosestPointOnSegment(a, b, p);
    return glm::dot(d, d);
}

/// Whether p lies within the distance whose square is given of segment ab; no division.
inline bool IsWithinOfSegment(Vector2 a, Vector2 b, Vector2 p, float distanceSq) {
    const Vector2 ab = b - a;
    const Vector2 ap = p - a;
    const float along = glm::dot(ap, ab);
    if (along <= 0.0f) return glm::dot(ap, ap) <= distanceSq;
    const float lengthSq = glm::dot(ab, ab);
    if (along >= lengthSq) {
        const Vector2 bp = p - b;
        return glm::dot(bp, bp) <= distanceSq;
    }
    const float cross = ab.x * ap.y - ab.y * ap.x;
    return cross * cross <= distanceSq * lengthSq;
}

/// Twice the signed area of triangle abc: positive when c lies left of the line a to b.
inline double Orient(Vector2 a, Vector2 b, Vector2 c) {
    const double abx = static_cast<double>(b.x) - a.x;
    const double aby = static_cast<double>(b.y) - a.y;
    const double acx = static_cast<double>(c.x) - a.x;
    const double acy = static_cast<double>(c.y) - a.y;
    return abx * acy - aby * acx;
}

/// Whether edge ab crosses the horizontal line just above height y.
inline bool StraddlesY(Vector2 a, Vector2 b, float y) { return (a.y > y) != (b.y > y); }

/// Whether edge ab crosses the vertical line just right of x.
inline bool StraddlesX(Vector2 a, Vector2 b, float x) { return (a.x > x) != (b.x > x); }

/// For an edge that straddles the line through p (StraddlesY), whether it crosses that line
/// to the right of p. `orient` is Orient(a, b, p).
inline bool CrossesRightOf(Vector2 a, Vector2 b, double orient) {
    const bool up = b.y > a.y;
    if (orient != 0.0) return (orient > 0.0) == up;
    // The edge passes through p itself: its crossing just above p lies right of p exactly when
    // the edge leans right as it rises.
    return b.x != a.x && ((b.x > a.x) == up);
}

/// For an edge that straddles the vertical line through p (StraddlesX), whether it crosses
/// that line above p. `orient` is Orient(a, b, p).
inline bool CrossesAboveOf(Vector2 a, Vector2 b, double orient) {
    // An edge through p itself crosses just right of p within d << e of p's height: below it.
    return orient != 0.0 && ((orient > 0.0) != (b.x > a.x));
}

/// Whether the horizontal ray from p to the right crosses edge ab.
inline bool RayRightCrosses(Vector2 a, Vector2 b, Vector2 p) {
    return StraddlesY(a, b, p.y) && CrossesRightOf(a, b, Orient(a, b, p));
}

}  // namespace fm
