/*
 * Builds and edits grids of cells laid over the plane: byte masks and float fields indexed through
 * a shared RasterFrame. An exact squared distance transform is the base for growing, shrinking,
 * clearance and signed distance, with shrinking done by growing the complement. The painting
 * functions write straight into the caller's mask, and all but the corridor one visit just the
 * cells near a shape. Masks and fields passed in must have the size of the frame they come with.
 */
#include "tools/levelgen/raster.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace levelgen {
namespace {

// Stands for "no set cell here". It is finite because subtracting two infinities in the parabola
// intersection would give NaN.
constexpr float kFar = 1e20f;

// Exact 1D squared distance transform (lower envelope of parabolas).
void DistanceTransform1d(const float* f, int n, float* d, int* v, float* z) {
  // v holds the positions of the parabolas on the envelope and z the borders between them;
  // parabola k is lowest from z[k] to z[k + 1]. That takes n entries in v and n + 1 in z. d must
  // not overlap f, which is still read while d is written.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  int k = 0;
  v[0] = 0;
  z[0] = -kInf;
  z[1] = kInf;
  for (int q = 1; q < n; ++q) {
    const float fq = f[q] + static_cast<float>(q) * static_cast<float>(q);
    float s = 0;
    while (true) {
      const int p = v[k];
      s = (fq - (f[p] + static_cast<float>(p) * static_cast<float>(p))) /
          (2.0f * static_cast<float>(q - p));
      // A new parabola that overtakes the last one at or before its start hides it, so that one is
      // popped. z[0] is minus infinity, which keeps k from dropping below 0. For f = {0, far, far,
      // 0} only positions 0 and 3 remain, with the border at (9 - 0) / 6 = 1.5, giving d = {0, 1,
      // 1, 0}.
      if (s > z[k]) break;
      --k;
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = kInf;
  }
  // Queries go left to right, so k only moves forward and the whole transform takes linear time.
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < static_cast<float>(q)) ++k;
    const float dq = static_cast<float>(q - v[k]);
    d[q] = dq * dq + f[v[k]];
  }
}

}  // namespace

RasterFrame RasterFrame::Covering(Vec2 lo, Vec2 hi, double cell, double margin) {
  RasterFrame f;
  f.cell = cell;
  f.x0 = lo.x - margin;
  f.y0 = lo.y - margin;
  // Rounding up keeps the far side covered when the extent is no multiple of the cell: 12 units in
  // cells of 5 give 3 cells.
  f.nx = static_cast<int>(std::ceil((hi.x - lo.x + 2 * margin) / cell));
  f.ny = static_cast<int>(std::ceil((hi.y - lo.y + 2 * margin) / cell));
  return f;
}

bool RasterFrame::CellOf(Vec2 p, int* i, int* j) const {
  // Floor, not a plain cast, since a cast would turn -0.3 into cell 0. The range is checked before
  // converting to int, and i and j stay untouched on failure.
  const double fi = std::floor((p.x - x0) / cell), fj = std::floor((p.y - y0) / cell);
  if (fi < 0 || fj < 0 || fi >= nx || fj >= ny) return false;
  *i = static_cast<int>(fi);
  *j = static_cast<int>(fj);
  return true;
}

// Squared distance splits into a y part and an x part, so a pass over columns followed by one over
// rows gives the exact 2D result. With no set cell at all, every value stays near kFar.
Field SquaredCellDistanceToSet(const RasterFrame& frame, const Mask& set) {
  assert(set.size() == frame.Size());
  const int nx = frame.nx, ny = frame.ny, n = std::max(nx, ny);
  Field out(frame.Size());
  std::vector<float> f(n), d(n), z(n + 1);
  std::vector<int> v(n);
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) f[j] = set[frame.Index(i, j)] ? 0.0f : kFar;
    DistanceTransform1d(f.data(), ny, d.data(), v.data(), z.data());
    for (int j = 0; j < ny; ++j) out[frame.Index(i, j)] = d[j];
  }
  for (int j = 0; j < ny; ++j) {
    float* row = &out[frame.Index(0, j)];
    // The row is both input and output, so the transform reads from a copy.
    std::copy(row, row + nx, f.begin());
    DistanceTransform1d(f.data(), nx, row, v.data(), z.data());
  }
  return out;
}

Mask Dilated(const RasterFrame& frame, const Mask& set, double radius) {
  const Field d2 = SquaredCellDistanceToSet(frame, set);
  const double r = radius / frame.cell;
  // Compares squared cell units to avoid a root per cell. Radius 1 with cell 0.5 gives a limit of
  // 4, so a cell exactly 2 cells away is included.
  const float limit = static_cast<float>(r * r);
  Mask out(set.size());
  for (size_t k = 0; k < out.size(); ++k) out[k] = d2[k] <= limit ? 1 : 0;
  return out;
}

Mask Inverted(const Mask& set) {
  Mask out(set.size());
  for (size_t k = 0; k < set.size(); ++k) out[k] = set[k] ? 0 : 1;
  return out;
}

// Only unset cells inside the frame eat into the set; the frame's border does not. Shapes need a
// margin of unset cells around them to shrink on that side.
Mask Eroded(const RasterFrame& frame, const Mask& set, double radius) {
  return Inverted(Dilated(frame, Inverted(set), radius));
}

Mask Closed(const RasterFrame& frame, const Mask& set, double radius) {
  return Eroded(frame, Dilated(frame, set, radius), radius);
}

Mask Opened(const RasterFrame& frame, const Mask& set, double radius) {
  return Dilated(frame, Eroded(frame, set, radius), radius);
}

Field Clearance(const RasterFrame& frame, const Mask& set) {
  const Field d2 = SquaredCellDistanceToSet(frame, Inverted(set));
  Field out(set.size());
  // Distances run between centres, so half a cell is taken off to reach the near edge of the unset
  // cell. A direct neighbour of an unset cell gets (1 - 0.5) * cell.
  for (size_t k = 0; k < set.size(); ++k)
    out[k] = set[k] ? static_cast<float>((std::sqrt(d2[k]) - 0.5) * frame.cell) : 0.0f;
  return out;
}

Field SignedDistance(const RasterFrame& frame, const Mask& set) {
  const Field toOutside = SquaredCellDistanceToSet(frame, Inverted(set));
  const Field toInside = SquaredCellDistanceToSet(frame, set);
  Field out(set.size());
  // Direct neighbours across the boundary get -0.5 and +0.5 cells, which puts the zero crossing on
  // their shared edge.
  for (size_t k = 0; k < set.size(); ++k) {
    out[k] = set[k] ? -static_cast<float>((std::sqrt(toOutside[k]) - 0.5) * frame.cell)
                    : static_cast<float>((std::sqrt(toInside[k]) - 0.5) * frame.cell);
  }
  return out;
}

void Smooth(const RasterFrame& frame, Field& field, int passes) {
  const int nx = frame.nx, ny = frame.ny;
  // The horizontal pass writes to tmp and the vertical one reads only tmp, so no cell mixes old
  // and new neighbours. Border cells repeat themselves as the absent neighbour, which keeps the
  // weights summing to 1.
  Field tmp(field.size());
  for (int pass = 0; pass < passes; ++pass) {
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        const float c = field[frame.Index(i, j)];
        const float l = field[frame.Index(std::max(i - 1, 0), j)];
        const float r = field[frame.Index(std::min(i + 1, nx - 1), j)];
        tmp[frame.Index(i, j)] = 0.25f * l + 0.5f * c + 0.25f * r;
      }
    }
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        const float c = tmp[frame.Index(i, j)];
        const float b = tmp[frame.Index(i, std::max(j - 1, 0))];
        const float t = tmp[frame.Index(i, std::min(j + 1, ny - 1))];
        field[frame.Index(i, j)] = 0.25f * b + 0.5f * c + 0.25f * t;
      }
    }
  }
}

double Sample(const RasterFrame& frame, const Field& field, Vec2 p) {
  // Values belong to cell centres, hence the shift by half a cell.
  double fx = (p.x - frame.x0) / frame.cell - 0.5, fy = (p.y - frame.y0) / frame.cell - 0.5;
  fx = std::clamp(fx, 0.0, frame.nx - 1.0);
  fy = std::clamp(fy, 0.0, frame.ny - 1.0);
  // Stopping at nx - 2 keeps i + 1 in range, so the frame needs at least 2 cells each way. With nx
  // = 10 and fx = 9, i = 8 and tx = 1 pick column 9 exactly.
  const int i = std::min(static_cast<int>(fx), frame.nx - 2);
  const int j = std::min(static_cast<int>(fy), frame.ny - 2);
  const double tx = fx - i, ty = fy - j;
  const double a = field[frame.Index(i, j)], b = field[frame.Index(i + 1, j)];
  const double c = field[frame.Index(i, j + 1)], d = field[frame.Index(i + 1, j + 1)];
  return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

Mask FloodFill(const RasterFrame& frame, const Mask& passable, size_t seed) {
  Mask out(passable.size(), 0);
  // A seed out of range or on a blocked cell gives an empty mask.
  if (seed >= passable.size() || !passable[seed]) return out;
  std::vector<size_t> stack{seed};
  out[seed] = 1;
  const size_t nx = static_cast<size_t>(frame.nx);
  while (!stack.empty()) {
    const size_t k = stack.back();
    stack.pop_back();
    const size_t i = k % nx;
    // A neighbour beyond the grid is replaced by k itself, which is already marked and so gets
    // skipped. The tests on i stop the fill from wrapping into the next row.
    const size_t neighbours[4] = {i > 0 ? k - 1 : k, i + 1 < nx ? k + 1 : k,
                                  k >= nx ? k - nx : k, k + nx < out.size() ? k + nx : k};
    for (size_t m : neighbours) {
      if (!out[m] && passable[m]) {
        // Marking on push, not on pop, puts each cell on the stack at most once.
        out[m] = 1;
        stack.push_back(m);
      }
    }
  }
  return out;
}

namespace {

// Visits the cells whose centres lie in the box [lo, hi].
template <class F>
void ForCellsInBox(const RasterFrame& frame, Vec2 lo, Vec2 hi, F&& visit) {
  // Bounds are rounded outward, so cells slightly outside the box are visited too and callers must
  // test the exact distance. A box from 1 to 2 with x0 = 0 and cell 0.5 visits columns 1 to 4,
  // centred at 0.75 to 2.25.
  const int i0 = std::max(0, static_cast<int>(std::floor((lo.x - frame.x0) / frame.cell - 0.5)));
  const int j0 = std::max(0, static_cast<int>(std::floor((lo.y - frame.y0) / frame.cell - 0.5)));
  const int i1 = std::min(frame.nx - 1, static_cast<int>(std::ceil((hi.x - frame.x0) / frame.cell)));
  const int j1 = std::min(frame.ny - 1, static_cast<int>(std::ceil((hi.y - frame.y0) / frame.cell)));
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) visit(i, j, frame.Centre(i, j));
}

}  // namespace

Field SignedDistanceToPaths(const RasterFrame& frame, const std::vector<Path>& paths, const Mask& inside,
                            double cap) {
  // Starting at cap lets each edge visit just its own box grown by cap; cells out of reach of
  // every edge keep cap.
  Field dist(frame.Size(), static_cast<float>(cap));
  for (const Path& p : paths) {
    for (size_t k = 0, n = p.size(); k < n; ++k) {
      const Vec2 a = p[k], b = p[(k + 1) % n];
      const Vec2 lo{std::min(a.x, b.x) - cap, std::min(a.y, b.y) - cap};
      const Vec2 hi{std::max(a.x, b.x) + cap, std::max(a.y, b.y) + cap};
      ForCellsInBox(frame, lo, hi, [&](int i, int j, Vec2 c) {
        float& d = dist[frame.Index(i, j)];
        d = std::min(d, static_cast<float>(DistanceToSegment(c, a, b)));
      });
    }
  }
  // The sign comes from the mask alone, so inside must match the paths.
  for (size_t k = 0; k < dist.size(); ++k)
    if (inside[k]) dist[k] = -dist[k];
  return dist;
}

void PaintStroke(const RasterFrame& frame, Mask& mask, const Path& line, double halfWidth,
                 uint8_t value) {
  // A single point has no segment to paint, so it becomes a disc. An empty line paints nothing.
  if (line.size() == 1) {
    PaintDisc(frame, mask, line[0], halfWidth, value);
    return;
  }
  for (size_t s = 1; s < line.size(); ++s) {
    const Vec2 a = line[s - 1], b = line[s];
    const Vec2 lo{std::min(a.x, b.x) - halfWidth, std::min(a.y, b.y) - halfWidth};
    const Vec2 hi{std::max(a.x, b.x) + halfWidth, std::max(a.y, b.y) + halfWidth};
    ForCellsInBox(frame, lo, hi, [&](int i, int j, Vec2 c) {
      if (DistanceToSegment(c, a, b) <= halfWidth) mask[frame.Index(i, j)] = value;
    });
  }
}

void PaintCorridor(const RasterFrame& frame, Mask& mask, const Path& line, double width, double endWidth,
                   double taper, uint8_t value) {
  const double total = PolylineLength(line);
  auto widthAt = [&](double along) {
    // Distance to the nearer end drives a smoothstep, so taper must be above 0. With width 20,
    // endWidth 10 and taper 30, 15 units in gives t = 0.5 and a width of 15. A line shorter than
    // twice the taper never reaches full width.
    const double edge = std::min(along, total - along);
    const double t = std::clamp(edge / taper, 0.0, 1.0);
    return endWidth + (width - endWidth) * t * t * (3 - 2 * t);
  };
  constexpr double kStep = 2;
  double along = 0;
  for (size_t s = 1; s < line.size(); ++s) {
    const Vec2 a = line[s - 1], b = line[s];
    const double len = Distance(a, b);
    // Splits the segment into pieces of at most kStep units, each painted at one width; a length
    // of 5 gives 3 pieces.
    const int pieces = std::max(1, static_cast<int>(std::ceil(len / kStep)));
    for (int k = 0; k < pieces; ++k) {
      const double t0 = k / static_cast<double>(pieces), t1 = (k + 1) / static_cast<double>(pieces);
      // Taking the wider end keeps a piece from being narrower than the eased width at either of
      // its ends.
      const double w = std::max(widthAt(along + len * t0), widthAt(along + len * t1));
      PaintStroke(frame, mask, {Lerp(a, b, t0), Lerp(a, b, t1)}, w / 2, value);
    }
    // Carries the length over, so the taper follows the whole line and does not restart at each
    // bend.
    along += len;
  }
}

void PaintDisc(const RasterFrame& frame, Mask& mask, Vec2 centre, double radius, uint8_t value) {
  const Vec2 r{radius, radius};
  ForCellsInBox(frame, centre - r, centre + r, [&](int i, int j, Vec2 c) {
    // Tests cell centres, so a disc smaller than a cell may set nothing.
    if (Distance(c, centre) <= radius) mask[frame.Index(i, j)] = value;
  });
}

}  // namespace levelgen
