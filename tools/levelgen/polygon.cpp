/*
 * Answers questions about closed outlines given as point lists, where the last point joins the
 * first. Filling and containment both count crossings of a horizontal line under the same
 * half-open rule, so path direction has no effect and an outline nested in another cuts a hole.
 * The crossing search sorts edges into square buckets, compares only edges that share a bucket,
 * and returns the first problem as text. Nothing is kept between calls.
 */
#include "tools/levelgen/polygon.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>

namespace levelgen {

Mask FillEvenOdd(const RasterFrame& frame, const std::vector<Path>& paths) {
  Mask out(frame.Size(), 0);
  // Edges bucketed by the cell rows their y-range spans.
  std::vector<std::vector<std::pair<Vec2, Vec2>>> rows(frame.ny);
  for (const Path& p : paths) {
    for (size_t k = 0, n = p.size(); k < n; ++k) {
      const Vec2 a = p[k], b = p[(k + 1) % n];
      if (a.y == b.y) continue;
      const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
      // The row range is rounded outward, so an edge may land in a row whose centre line it
      // misses; the crossing test below drops it there.
      const int j0 = std::max(0, static_cast<int>(std::floor((lo - frame.y0) / frame.cell - 0.5)));
      const int j1 = std::min(frame.ny - 1, static_cast<int>(std::ceil((hi - frame.y0) / frame.cell)));
      for (int j = j0; j <= j1; ++j) rows[j].push_back({a, b});
    }
  }
  std::vector<double> xs;
  for (int j = 0; j < frame.ny; ++j) {
    const double y = frame.y0 + (j + 0.5) * frame.cell;
    xs.clear();
    for (const auto& [a, b] : rows[j]) {
      // The half-open test counts a vertex exactly on y once where the outline passes through, and
      // zero or two times at a peak or dip, so crossings stay even in number. It also guarantees
      // a.y != b.y for the division.
      if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Crossings pair up as enter and leave. With x0 = 0, cell = 0.5 and crossings at 1.0 and
      // 2.0, i0 = ceil(1.5) = 2 and i1 = floor(3.5) = 3: the cells centred at 1.25 and 1.75.
      const int i0 = std::max(0, static_cast<int>(std::ceil((xs[k] - frame.x0) / frame.cell - 0.5)));
      const int i1 =
          std::min(frame.nx - 1, static_cast<int>(std::floor((xs[k + 1] - frame.x0) / frame.cell - 0.5)));
      for (int i = i0; i <= i1; ++i) out[frame.Index(i, j)] = 1;
    }
  }
  return out;
}

bool ContainsEvenOdd(const std::vector<Path>& paths, Vec2 p) {
  bool inside = false;
  for (const Path& poly : paths) {
    for (size_t k = 0, n = poly.size(); k < n; ++k) {
      const Vec2 a = poly[k], b = poly[(k + 1) % n];
      // Casts a ray from p towards +x and flips the answer at each edge it crosses.
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
        inside = !inside;
    }
  }
  return inside;
}

namespace {

double Orient(Vec2 a, Vec2 b, Vec2 c) { return Cross(b - a, c - a); }

// A bounding box test only, so it means "on the segment" just for a p already known to be
// collinear with a and b.
bool OnSegment(Vec2 a, Vec2 b, Vec2 p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const double o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
    return true;
  // An orientation of 0 means collinear; this catches end points that touch and segments that
  // overlap along one line.
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
         (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

// Edge index runs from point index to the next point, wrapping at the end of the path.
struct EdgeRef {
  int path;
  int index;
};

}  // namespace

std::optional<std::string> FindCrossing(const std::vector<Path>& paths) {
  constexpr double kBucket = 8.0;
  std::unordered_map<int64_t, std::vector<EdgeRef>> buckets;
  // Packs both bucket coordinates into one integer; the mask keeps a negative by from overwriting
  // the bx half.
  auto key = [](int64_t bx, int64_t by) { return (bx << 32) ^ (by & 0xFFFFFFFF); };
  for (int pi = 0; pi < static_cast<int>(paths.size()); ++pi) {
    const Path& p = paths[pi];
    if (p.size() < 3) {
      std::ostringstream msg;
      msg << "path " << pi << " has fewer than 3 points";
      return msg.str();
    }
    for (int k = 0, n = static_cast<int>(p.size()); k < n; ++k) {
      const Vec2 a = p[k], b = p[(k + 1) % n];
      if (a == b) {
        std::ostringstream msg;
        msg << "path " << pi << " repeats point " << k;
        return msg.str();
      }
      // An edge enters every bucket its bounding box covers. Two edges that meet share a point,
      // and the bucket of that point holds both, so no meeting pair is missed.
      const int64_t x0 = static_cast<int64_t>(std::floor(std::min(a.x, b.x) / kBucket));
      const int64_t x1 = static_cast<int64_t>(std::floor(std::max(a.x, b.x) / kBucket));
      const int64_t y0 = static_cast<int64_t>(std::floor(std::min(a.y, b.y) / kBucket));
      const int64_t y1 = static_cast<int64_t>(std::floor(std::max(a.y, b.y) / kBucket));
      for (int64_t bx = x0; bx <= x1; ++bx)
        for (int64_t by = y0; by <= y1; ++by) buckets[key(bx, by)].push_back({pi, k});
    }
  }
  // Walk buckets in a fixed order so that the reported crossing does not depend on hashing.
  std::vector<int64_t> keys;
  keys.reserve(buckets.size());
  for (const auto& entry : buckets) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end());
  for (int64_t k : keys) {
    const std::vector<EdgeRef>& list = buckets[k];
    for (size_t u = 0; u < list.size(); ++u) {
      for (size_t v = u + 1; v < list.size(); ++v) {
        const EdgeRef e = list[u], f = list[v];
        const Path& pe = paths[e.path];
        const Path& pf = paths[f.path];
        const int ne = static_cast<int>(pe.size());
        if (e.path == f.path) {
          const int gap = std::abs(e.index - f.index);
          if (gap == 1 || gap == ne - 1) {
            // Adjacent edges share one point; they fail only when folding back on each other.
            const int first = (gap == 1) ? std::min(e.index, f.index) : std::max(e.index, f.index);
            // Starts from the earlier edge in path order so that m is the shared point. In a
            // triangle, edges 0 and 2 have gap 2 = ne - 1, so first = 2 and m is point 0.
            const Vec2 a = pe[first], m = pe[(first + 1) % ne], b = pe[(first + 2) % ne];
            // Collinear with both neighbours on the same side of m means the edges overlap; a
            // straight continuation gives a negative dot product and passes.
            if (Orient(a, m, b) == 0 && Dot(a - m, b - m) > 0) {
              std::ostringstream msg;
              msg << "path " << e.path << " folds back at point " << (first + 1) % ne;
              return msg.str();
            }
            continue;
          }
        }
        const int nf = static_cast<int>(pf.size());
        if (SegmentsMeet(pe[e.index], pe[(e.index + 1) % ne], pf[f.index], pf[(f.index + 1) % nf])) {
          std::ostringstream msg;
          msg << "edge " << e.index << " of path " << e.path << " meets edge " << f.index
              << " of path " << f.path;
          return msg.str();
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace levelgen
