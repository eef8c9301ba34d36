// Outlines of the solid areas of a ground texture: the marching-squares scan and perimeter walk,
// the discard of short and much-overlapped outlines, smoothing and padding.
//
// A walk point (x, y) stands for the pixel corner shared by pixels x - 1 and x of rows y and
// y + 1, which lies at (x - 0.5, y + 0.5) in texture space. Solid ground stays on the left of
// the walk: outlines of solid areas run counter-clockwise, holes clockwise.
#pragma once

#include <cstdint>
#include <vector>

#include "fluid/solver/fluid_records.h"
#include "fluid/solver/ground_cells.h"

namespace fluid_solver {

/// Outlines with fewer walk points than this are dropped.
inline constexpr size_t kMinOutlinePoints = 100;
/// Outlines that other walks crossed this many times or more are dropped.
inline constexpr int32_t kMaxOutlineOverlaps = 11;

/// One traced outline: its walk points in walk order and how often later walks crossed it.
struct Outline {
  uint32_t id = 0;
  int32_t overlaps = 0;
  std::vector<FluidVector2> points;
};

/// The marching-squares case of cell (x, y): bits 1, 2, 4, 8 for the pixels (x - 1, y + 1),
/// (x, y + 1), (x - 1, y) and (x, y) being solid.
int CellCase(const CellGrid& grid, int32_t x, int32_t y);

/// Scans the grid from the top right, walks every outline (giving walked cells their own records)
/// and returns the outlines kept, in list order.
std::vector<Outline> TraceOutlines(CellGrid& grid);

/// Averages an outline's walk points in groups of five into polyline vertices at pixel corners.
std::vector<FluidVector2> SmoothOutline(const std::vector<FluidVector2>& points);

/// Moves every vertex against its vertex normal by the padding of its segment's octant.
std::vector<FluidVector2> PadOutline(const std::vector<FluidVector2>& vertices,
                                     const float padding[8]);

/// Unit normal (dy, -dx) / (|d| + tiny) of the segment from a to b.
FluidVector2 SegmentNormal(FluidVector2 a, FluidVector2 b);

}  // namespace fluid_solver
