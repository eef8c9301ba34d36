#include "engine/physics2d/convex_hull.h"

#include "engine/physics2d/segment2d.h"

#include <algorithm>

namespace fm {

std::vector<Vector2> ConvexHull(std::span<const Vector2> points) {
    std::vector<Vector2> sorted(points.begin(), points.end());
    std::sort(sorted.begin(), sorted.end(), [](Vector2 p, Vector2 q) {
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.size() < 3) return sorted;

    // Andrew's monotone chain: lower hull left to right, then upper hull right to left.
    std::vector<Vector2> hull(2 * sorted.size());
    std::size_t k = 0;
    for (const Vector2& p : sorted) {
        while (k >= 2 && Orient(hull[k - 2], hull[k - 1], p) <= 0.0) --k;
        hull[k++] = p;
    }
    const std::size_t lowerSize = k + 1;
    for (auto it = sorted.rbegin() + 1; it != sorted.rend(); ++it) {
        while (k >= lowerSize && Orient(hull[k - 2], hull[k - 1], *it) <= 0.0) --k;
        hull[k++] = *it;
    }
    hull.resize(k - 1);  // the last point repeats the first
    return hull;
}

}  // namespace fm
