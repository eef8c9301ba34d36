// Where things go in the channels: distances along the channels from the start, the
// start region, and well spread spots for keys, crystals, coins and hidden sprites.
#pragma once

#include <vector>

#include "tools/levelgen/level.h"
#include "tools/levelgen/rng.h"

namespace levelgen {

/// Distance along the channel cells (8-connected) from the cell of `from`; infinite where
/// the channels do not lead.
Field ChannelDistance(const RasterFrame& frame, const Mask& channel, Vec2 from);

/// A disc that placements must avoid.
struct KeepOut {
  Vec2 centre;
  double radius = 0;
};

/// The start region: the channel area nearest the start (along the channels), at least
/// `margin` from every wall and outside the keep-outs, of about `area` square units.
/// Empty when the channels near the start are too small.
Path StartRegion(const MazeGeometry& geometry, const Field& distance, double area, double margin,
                 const std::vector<KeepOut>& keepOuts);

/// A candidate spot for a collectible.
struct Spot {
  Vec2 pos;
  double clearance = 0;
  double distance = 0;  ///< along the channels from the start
};

/// Reachable spots on a 3-unit lattice with at least minClearance to the walls, outside
/// the keep-outs.
std::vector<Spot> FreeSpots(const MazeGeometry& geometry, const Field& distance, double minClearance,
                            const std::vector<KeepOut>& keepOuts);

/// Up to count spots, each as far as possible from the points taken before (farthest-point
/// order), never closer than minSeparation to them.
std::vector<Spot> SpreadSpots(const std::vector<Spot>& spots, std::vector<Vec2> taken, int count,
                              double minSeparation);

}  // namespace levelgen
