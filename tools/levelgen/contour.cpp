/*
 * Turns a sampled scalar field into closed outlines round its positive regions, and thins such
 * outlines. TraceContours runs marching squares: each lattice square records directed segments
 * between the edges it crosses, and a second pass follows those links from edge to edge into
 * loops. SimplifyClosed then drops vertices that lie within a tolerance of the simplified line.
 */
#include "tools/levelgen/contour.h"

#include <cassert>
#include <cstdint>

namespace levelgen {
namespace {

struct Crossing {
  int64_t edge;  // global id of the lattice edge crossed
  bool exit;     // going counter-clockwise round the square: from positive to non-positive
  Vec2 point;
};

}  // namespace

std::vector<Path> TraceContours(const RasterFrame& frame, const Field& field) {
  const int nx = frame.nx, ny = frame.ny;
  assert(field.size() == frame.Size());
  // next[e]: the edge where the segment starting on edge e ends; point[e]: the crossing.
  std::vector<int64_t> next(static_cast<size_t>(nx) * ny * 2, -1);
  std::vector<Vec2> point(next.size());
  // Each lattice point owns two edge ids, even for the edge toward i + 1 and odd for the one
  // toward j + 1. With nx = 10, point (3, 2) owns 46 and 47. Neighbouring squares thus name a
  // shared edge alike, which is what joins their segments.
  auto hEdge = [&](int i, int j) { return (static_cast<int64_t>(j) * nx + i) * 2; };
  auto vEdge = [&](int i, int j) { return (static_cast<int64_t>(j) * nx + i) * 2 + 1; };

  for (int j = 0; j + 1 < ny; ++j) {
    for (int i = 0; i + 1 < nx; ++i) {
      const int ci[4] = {i, i + 1, i + 1, i};
      const int cj[4] = {j, j, j + 1, j + 1};
      float v[4];
      for (int c = 0; c < 4; ++c) v[c] = field[frame.Index(ci[c], cj[c])];
      const int64_t edges[4] = {hEdge(i, j), vEdge(i + 1, j), hEdge(i, j + 1), vEdge(i, j)};
      Crossing found[4];
      int count = 0;
      for (int e = 0; e < 4; ++e) {
        const int a = e, b = (e + 1) % 4;  // counter-clockwise corner order
        const bool pa = v[a] > 0, pb = v[b] > 0;
        if (pa == pb) continue;
        // The signs differ, so the divisor is never zero; values 3 and -1 put the crossing at t =
        // 0.75.
        const double t = v[a] / static_cast<double>(v[a] - v[b]);
        const Vec2 A = frame.Centre(ci[a], cj[a]), B = frame.Centre(ci[b], cj[b]);
        found[count++] = {edges[e], pa, Lerp(A, B, t)};
      }
      if (count == 0) continue;
      // Segments run from an exit to an entry, keeping the positive side on one hand. The
      // neighbour walks the shared edge the other way, so its entry is the exit there and each
      // next slot is set once.
      auto link = [&](const Crossing& from, const Crossing& to) {
        next[from.edge] = to.edge;
        point[from.edge] = from.point;
        point[to.edge] = to.point;
      };
      if (count == 2) {
        if (found[0].exit) link(found[0], found[1]);
        else link(found[1], found[0]);
        continue;
      }
      // Saddle: join the positive corners through the centre when the centre is positive.
      const bool centrePositive = (v[0] + v[1] + v[2] + v[3]) > 0;
      // All four edges are crossed here, so found[c] is the crossing on edge c.
      for (int c = 0; c < 4; ++c) {
        if (!found[c].exit) continue;
        const int to = centrePositive ? (c + 1) % 4 : (c + 3) % 4;
        link(found[c], found[to]);
      }
    }
  }

  std::vector<Path> loops;
  std::vector<uint8_t> used(next.size(), 0);
  for (size_t start = 0; start < next.size(); ++start) {
    if (next[start] < 0 || used[start]) continue;
    Path loop;
    int64_t e = static_cast<int64_t>(start);
    // Following the links leads back to the start when the contour closes. That needs non-positive
    // samples along the field's border; otherwise the chain ends at an edge with no successor.
    while (!used[e]) {
      used[e] = 1;
      loop.push_back(point[e]);
      e = next[e];
      assert(e >= 0);
      if (e < 0) break;
    }
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  }
  return loops;
}

namespace {

// Douglas-Peucker step: keeps the vertex farthest from the chord if it exceeds the tolerance, then
// treats both halves alike. The end points are the caller's to mark.
void SimplifyRange(const Path& p, size_t first, size_t last, double tolerance,
                   std::vector<uint8_t>& keep) {
  if (last <= first + 1) return;
  double worst = -1;
  size_t at = first;
  for (size_t k = first + 1; k < last; ++k) {
    const double d = DistanceToSegment(p[k], p[first], p[last]);
    if (d > worst) {
      worst = d;
      at = k;
    }
  }
  if (worst <= tolerance) return;
  keep[at] = 1;
  SimplifyRange(p, first, at, tolerance, keep);
  SimplifyRange(p, at, last, tolerance, keep);
}

}  // namespace

Path SimplifyClosed(const Path& polygon, double tolerance) {
  const size_t n = polygon.size();
  if (n < 4) return polygon;
  // A closed ring has no ends to draw a chord between, so vertex 0 and the vertex farthest from it
  // serve as fixed anchors.
  size_t far = 0;
  double farDist = -1;
  for (size_t k = 1; k < n; ++k) {
    const double d = Distance(polygon[0], polygon[k]);
    if (d > farDist) {
      farDist = d;
      far = k;
    }
  }
  Path ring(polygon);
  // Repeating the first point at index n lets the second range run back to the start; the copy
  // loop stops before n, so it is not output twice.
  ring.push_back(polygon[0]);
  std::vector<uint8_t> keep(ring.size(), 0);
  keep[0] = keep[far] = 1;
  SimplifyRange(ring, 0, far, tolerance, keep);
  SimplifyRange(ring, far, n, tolerance, keep);
  Path out;
  for (size_t k = 0; k < n; ++k)
    if (keep[k]) out.push_back(polygon[k]);
  return out;
}

}  // namespace levelgen
