// Test helpers: random polygons with holes, and brute-force references computed in double.
#pragma once

#include "engine/physics2d/segment2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace fm::test {

using Paths = std::vector<std::vector<Vector2>>;

/// A star-shaped closed path of n points around the centre, radii drawn in [rMin, rMax].
inline std::vector<Vector2> RandomStarPath(std::mt19937& rng, Vector2 center, float rMin, float rMax,
                                           int n) {
    std::uniform_real_distribution<float> radius(rMin, rMax);
    std::vector<Vector2> path;
    for (int i = 0; i < n; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / n;
        const float r = radius(rng);
        path.push_back(center + r * Vector2{static_cast<float>(std::cos(angle)),
                                            static_cast<float>(std::sin(angle))});
    }
    return path;
}

/// An outline with holes (and holes inside holes, which are islands). Holes may overlap each
/// other and the outline; the even-odd rule gives every such polygon a well-defined area.
inline Paths RandomPolygonWithHoles(std::mt19937& rng, int holes, int pointsPerPath) {
    Paths paths{RandomStarPath(rng, {0.0f, 0.0f}, 35.0f, 50.0f, pointsPerPath * 2)};
    std::uniform_real_distribution<float> where(-30.0f, 30.0f);
    std::uniform_real_distribution<float> size(2.0f, 12.0f);
    for (int i = 0; i < holes; ++i) {
        const float r = size(rng);
        paths.push_back(RandomStarPath(rng, {where(rng), where(rng)}, r * 0.4f, r, pointsPerPath));
    }
    return paths;
}

/// Even-odd containment by the textbook crossing count, in double.
inline bool ReferenceContains(const Paths& paths, Vector2 p) {
    bool inside = false;
    for (const auto& path : paths) {
        if (path.size() < 3) continue;
        for (std::size_t i = 0; i < path.size(); ++i) {
            const Vector2 a = path[i];
            const Vector2 b = path[(i + 1) % path.size()];
            if ((a.y > p.y) == (b.y > p.y)) continue;
            const double x = a.x + (double{p.y} - a.y) * (double{b.x} - a.x) / (double{b.y} - a.y);
            if (x > p.x) inside = !inside;
        }
    }
    return inside;
}

/// Distance from p to the nearest edge of the paths, in double.
inline double ReferenceBoundaryDistance(const Paths& paths, Vector2 p) {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& path : paths) {
        if (path.size() < 3) continue;
        for (std::size_t i = 0; i < path.size(); ++i) {
            const Vector2 a = path[i];
            const Vector2 b = path[(i + 1) % path.size()];
            const double abx = double{b.x} - a.x, aby = double{b.y} - a.y;
            const double apx = double{p.x} - a.x, apy = double{p.y} - a.y;
            const double lengthSq = abx * abx + aby * aby;
            const double t = lengthSq > 0 ? std::clamp((apx * abx + apy * aby) / lengthSq, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(apx - t * abx, apy - t * aby));
        }
    }
    return best;
}

/// The paths mapped through a function of points.
template <class Map>
Paths MapPaths(const Paths& paths, Map&& map) {
    Paths mapped;
    for (const auto& path : paths) {
        auto& out = mapped.emplace_back();
        for (const Vector2& p : path) out.push_back(map(p));
    }
    return mapped;
}

/// The closed paths' edges.
inline std::vector<Segment2D> EdgesOf(const Paths& paths) {
    std::vector<Segment2D> edges;
    for (const auto& path : paths) {
        for (std::size_t i = 0; i < path.size(); ++i) edges.push_back({path[i], path[(i + 1) % path.size()]});
    }
    return edges;
}

/// A uniformly random point of the box.
inline Vector2 RandomPointIn(std::mt19937& rng, const Bounds2D& box) {
    std::uniform_real_distribution<float> x(box.min.x, box.max.x);
    std::uniform_real_distribution<float> y(box.min.y, box.max.y);
    return {x(rng), y(rng)};
}

}  // namespace fm::test
