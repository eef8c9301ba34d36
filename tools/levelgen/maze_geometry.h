// From a designed maze to collider outlines: paint the channels, round their corners,
// drop slivers and unreachable pockets, trace and simplify the outlines.
#pragma once

#include <vector>

#include "tools/levelgen/level.h"
#include "tools/levelgen/maze_layout.h"

namespace levelgen {

/// Raster cell size used for geometry (world units).
inline constexpr double kCellSize = 0.5;
/// Radius of the rounding of wall corners (world units).
inline constexpr double kCornerRounding = 7.5;
/// Channels narrower than twice this are removed while drawing (world units).
inline constexpr double kOpeningRadius = 15.25;
/// Largest distance of a dropped outline point from the simplified outline (world units).
inline constexpr double kOutlineTolerance = 0.3;

/// The slab outline (path 0): a rounded rectangle or a disc, counter-clockwise.
Path SlabOutline(Vec2 size, bool round, double corner);
/// Outlines and channel raster of a maze; only channels connected to `start` are kept.
MazeGeometry BuildGeometry(const MazeLayout& layout, Vec2 start);
/// The channel graph of a maze: one node per chamber and anchor, one edge per corridor.
void BuildChannelGraph(const MazeLayout& layout, Level& level);

}  // namespace levelgen
