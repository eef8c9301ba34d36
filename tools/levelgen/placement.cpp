/*
 * Finds where things can go in the channels. ChannelDistance measures the way from a point to each
 * channel cell, and its field is passed to StartRegion and FreeSpots, which also check clearance
 * and keep-out circles. StartRegion outlines the nearest cells up to a given area, while FreeSpots
 * lists candidate positions that SpreadSpots can thin out to well-separated ones. Cells that
 * cannot be reached hold infinity, and the later steps rely on this to skip them.
 */
#include "tools/levelgen/placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "tools/levelgen/contour.h"

namespace levelgen {
namespace {

constexpr float kUnreached = std::numeric_limits<float>::infinity();

// A point exactly on a circle's rim counts as free.
bool InKeepOut(const std::vector<KeepOut>& keepOuts, Vec2 p) {
  for (const KeepOut& k : keepOuts)
    if (Distance(p, k.centre) < k.radius) return true;
  return false;
}

}  // namespace

// Dijkstra's search over the eight neighbours of each cell. If from lies outside the frame or in a
// wall, all distances stay infinite.
Field ChannelDistance(const RasterFrame& frame, const Mask& channel, Vec2 from) {
  Field dist(frame.Size(), kUnreached);
  int i0 = 0, j0 = 0;
  if (!frame.CellOf(from, &i0, &j0)) return dist;
  const size_t seed = frame.Index(i0, j0);
  if (!channel[seed]) return dist;
  using Item = std::pair<float, size_t>;
  // std::greater puts the smallest distance on top; the default order would give the largest.
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  dist[seed] = 0;
  queue.push({0.0f, seed});
  const float step = static_cast<float>(frame.cell);
  const float diagonal = static_cast<float>(frame.cell * std::sqrt(2.0));
  while (!queue.empty()) {
    const auto [d, k] = queue.top();
    queue.pop();
    // A cell is pushed again when a shorter way turns up, so older entries with a larger distance
    // are skipped here.
    if (d > dist[k]) continue;
    const int i = static_cast<int>(k % frame.nx), j = static_cast<int>(k / frame.nx);
    for (int dj = -1; dj <= 1; ++dj) {
      for (int di = -1; di <= 1; ++di) {
        if (di == 0 && dj == 0) continue;
        const int ni = i + di, nj = j + dj;
        if (ni < 0 || nj < 0 || ni >= frame.nx || nj >= frame.ny) continue;
        const size_t m = frame.Index(ni, nj);
        if (!channel[m]) continue;
        // With cells of 0.5, a straight step costs 0.5 and a diagonal one about 0.707.
        const float nd = d + ((di != 0 && dj != 0) ? diagonal : step);
        if (nd < dist[m]) {
          dist[m] = nd;
          queue.push({nd, m});
        }
      }
    }
  }
  return dist;
}

Path StartRegion(const MazeGeometry& geometry, const Field& distance, double area, double margin,
                 const std::vector<KeepOut>& keepOuts) {
  const RasterFrame& frame = geometry.frame;
  std::vector<size_t> cells;
  for (size_t k = 0; k < frame.Size(); ++k) {
    if (geometry.channel[k] && geometry.clearance[k] >= margin && distance[k] < kUnreached &&
        !InKeepOut(keepOuts, frame.Centre(k)))
      cells.push_back(k);
  }
  // Ties are broken by index because std::sort does not keep the order of equal items, and the cut
  // below must pick the same cells on each run.
  std::sort(cells.begin(), cells.end(), [&](size_t a, size_t b) {
    return distance[a] != distance[b] ? distance[a] < distance[b] : a < b;
  });
  // An area of 100 with cells of 0.5 needs 400 cells. With fewer candidates the result is an empty
  // path, which callers have to expect.
  const size_t wanted = static_cast<size_t>(area / (frame.cell * frame.cell));
  if (cells.size() < wanted) return {};
  Mask region(frame.Size(), 0);
  for (size_t n = 0; n < wanted; ++n) region[cells[n]] = 1;
  // The nearest cells along the channels form one blob around the start; outline it.
  Field sdf = SignedDistance(frame, region);
  Smooth(frame, sdf, 1);
  std::vector<Path> loops = TraceContours(frame, sdf);
  // Keeps the loop with the largest area, so outlines of holes or stray cells are dropped.
  Path best;
  double bestArea = 0;
  for (const Path& loop : loops) {
    const double a = std::fabs(TwiceSignedArea(loop)) / 2;
    if (a > bestArea) {
      bestArea = a;
      best = loop;
    }
  }
  return SimplifyClosed(best, 0.4);
}

std::vector<Spot> FreeSpots(const MazeGeometry& geometry, const Field& distance, double minClearance,
                            const std::vector<KeepOut>& keepOuts) {
  const RasterFrame& frame = geometry.frame;
  // Samples about every 3 world units, so 6 cells at a cell size of 0.5, and at least every cell
  // on coarse frames.
  const int stride = std::max(1, static_cast<int>(std::lround(3.0 / frame.cell)));
  std::vector<Spot> spots;
  for (int j = 0; j < frame.ny; j += stride) {
    for (int i = 0; i < frame.nx; i += stride) {
      const size_t k = frame.Index(i, j);
      if (!geometry.channel[k] || geometry.clearance[k] < minClearance || distance[k] == kUnreached)
        continue;
      const Vec2 p = frame.Centre(i, j);
      if (InKeepOut(keepOuts, p)) continue;
      spots.push_back({p, geometry.clearance[k], distance[k]});
    }
  }
  return spots;
}

// Greedy choice: takes the spot farthest from everything taken or chosen so far, then updates the
// distances. With nothing taken, all distances are infinite and tie, so the first spot in the list
// wins.
std::vector<Spot> SpreadSpots(const std::vector<Spot>& spots, std::vector<Vec2> taken, int count,
                              double minSeparation) {
  std::vector<Spot> out;
  std::vector<double> nearest(spots.size(), std::numeric_limits<double>::infinity());
  for (size_t s = 0; s < spots.size(); ++s)
    for (Vec2 t : taken) nearest[s] = std::min(nearest[s], Distance(spots[s].pos, t));
  for (int n = 0; n < count; ++n) {
    size_t best = spots.size();
    for (size_t s = 0; s < spots.size(); ++s) {
      if (nearest[s] < minSeparation) continue;
      // Prefer far spots; among equally far ones, the roomier.
      if (best == spots.size() || nearest[s] + 0.01 * spots[s].clearance >
                                      nearest[best] + 0.01 * spots[best].clearance)
        best = s;
    }
    // No spot is far enough from the others any more, so the result can hold fewer than count.
    if (best == spots.size()) break;
    out.push_back(spots[best]);
    // The chosen spot's own distance becomes 0, which rules it out next time as long as
    // minSeparation is above 0.
    for (size_t s = 0; s < spots.size(); ++s)
      nearest[s] = std::min(nearest[s], Distance(spots[s].pos, spots[best].pos));
  }
  return out;
}

}  // namespace levelgen
