// Fine square grids over a level: masks of channel cells, distance fields and the shape
// painting and morphology that turn a designed maze into clean channel outlines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/levelgen/vec2.h"

namespace levelgen {

/// One byte per cell; 1 = set.
using Mask = std::vector<uint8_t>;
/// One float per cell.
using Field = std::vector<float>;

/// The lattice of a level's grids: cell (i, j) is centred at (x0 + (i + ½)·cell, y0 + (j + ½)·cell).
struct RasterFrame {
  double x0 = 0;
  double y0 = 0;
  double cell = 0.5;
  int nx = 0;
  int ny = 0;

  /// A frame of the given cell size covering [lo, hi] plus a margin.
  static RasterFrame Covering(Vec2 lo, Vec2 hi, double cell, double margin);
  /// Number of cells.
  size_t Size() const { return static_cast<size_t>(nx) * static_cast<size_t>(ny); }
  /// Linear index of cell (i, j).
  size_t Index(int i, int j) const { return static_cast<size_t>(j) * nx + i; }
  /// Centre of cell (i, j).
  Vec2 Centre(int i, int j) const { return {x0 + (i + 0.5) * cell, y0 + (j + 0.5) * cell}; }
  /// Centre of the cell with linear index k.
  Vec2 Centre(size_t k) const { return Centre(static_cast<int>(k % nx), static_cast<int>(k / nx)); }
  /// The cell holding p; false when p lies outside the frame.
  bool CellOf(Vec2 p, int* i, int* j) const;
};

/// Squared distance, in cells², from every cell centre to the nearest set cell centre.
Field SquaredCellDistanceToSet(const RasterFrame& frame, const Mask& set);
/// Cells within radius (maze units) of a set cell.
Mask Dilated(const RasterFrame& frame, const Mask& set, double radius);
/// Set cells farther than radius (maze units) from every unset cell.
Mask Eroded(const RasterFrame& frame, const Mask& set, double radius);
/// Dilation then erosion: fills gaps and rounds inward corners narrower than 2·radius.
Mask Closed(const RasterFrame& frame, const Mask& set, double radius);
/// Erosion then dilation: drops parts narrower than 2·radius, rounds outward corners.
Mask Opened(const RasterFrame& frame, const Mask& set, double radius);
/// Cells not set.
Mask Inverted(const Mask& set);
/// For every set cell, the distance (maze units) from its centre to the nearest unset cell's
/// edge; 0 on unset cells.
Field Clearance(const RasterFrame& frame, const Mask& set);
/// Signed distance (maze units) to the boundary of the set: negative inside, positive outside.
Field SignedDistance(const RasterFrame& frame, const Mask& set);
/// Separable 1-2-1 smoothing, applied the given number of times.
void Smooth(const RasterFrame& frame, Field& field, int passes);
/// Bilinear sample of a field at p (clamped to the frame).
double Sample(const RasterFrame& frame, const Field& field, Vec2 p);
/// The 4-connected component of passable cells holding the seed cell.
Mask FloodFill(const RasterFrame& frame, const Mask& passable, size_t seed);

/// Signed distance (maze units) from every cell centre to the nearest edge of the closed
/// paths, capped at `cap`: negative on cells of `inside`, positive elsewhere. Smooth, unlike
/// the raster distance, so it suits shading.
Field SignedDistanceToPaths(const RasterFrame& frame, const std::vector<Path>& paths, const Mask& inside,
                            double cap);

/// Sets the cells within halfWidth of a polyline (round caps and joins) to value.
void PaintStroke(const RasterFrame& frame, Mask& mask, const Path& line, double halfWidth,
                 uint8_t value);
/// Sets the cells of a corridor to value: a stroke whose width eases from endWidth at both
/// ends to width along the middle (the ease takes `taper` units at each end).
void PaintCorridor(const RasterFrame& frame, Mask& mask, const Path& line, double width, double endWidth,
                   double taper, uint8_t value);
/// Sets the cells of a disc to value.
void PaintDisc(const RasterFrame& frame, Mask& mask, Vec2 centre, double radius, uint8_t value);

}  // namespace levelgen
