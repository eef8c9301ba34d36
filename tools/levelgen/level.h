// A generated level in world units centred on the level root (level space × root scale):
// its outlines, the start region, collectibles, pieces and the channel graph.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/level_plan.h"
#include "tools/levelgen/raster.h"
#include "tools/levelgen/vec2.h"

namespace levelgen {

/// The collider outlines and the channel raster they enclose.
struct MazeGeometry {
  RasterFrame frame;
  Mask channel;             ///< cells inside path 0 and outside the solid area
  Field clearance;          ///< distance of channel cells to the nearest wall
  std::vector<Path> paths;  ///< path 0 the slab outline, then channel outlines and islands
};

/// A node of the channel graph: a junction, a dead end, a chamber or the start.
struct GraphNode {
  Vec2 pos;
  std::string kind;  ///< "start", "room", "junction", "dead_end" or "bend"
  double radius = 0; ///< chamber radius, or half the widest corridor at the node
};

/// A corridor of the channel graph, with its centre line from node a to node b.
struct GraphEdge {
  int a = 0;
  int b = 0;
  double width = 0;
  Path line;
};

/// A moving or turning solid piece in a chamber.
struct Piece {
  Vec2 centre;                      ///< rest position
  Path outline;                     ///< in the piece's own frame (world units)
  Vec2 pivot;                       ///< centre of the disc the piece can ever reach
  double sweep = 0;                 ///< radius of that disc
  double halfLength = 0;            ///< arm length from the piece's centre
  bool paddle = false;              ///< glides with waypoints instead of spinning
  double speed = 0;                 ///< spin in degrees per second (rotors)
  std::vector<Vec2> waypoints;      ///< paddle waypoints (world units, centred on the root)
  std::vector<double> orientations; ///< paddle angle at each waypoint (degrees)
};

/// A picture revealed by the liquid.
struct HiddenSpriteSpot {
  Vec2 pos;
  double size = 0;
  std::string sprite;
};

/// Everything the level files are written from.
struct Level {
  LevelPlan plan;
  MazeGeometry geometry;
  Field pictureDistance;  ///< smoothed signed distance to the walls (positive in the solid)
  Vec2 start;             ///< where the liquid starts
  Path emitter;           ///< start region outline
  std::optional<Vec2> key;
  std::vector<Vec2> crystals;  ///< in quest order
  std::vector<Vec2> coins;
  std::vector<HiddenSpriteSpot> hidden;
  std::vector<Piece> pieces;
  std::vector<GraphNode> nodes;
  std::vector<GraphEdge> edges;
  int startNode = 0;
};

}  // namespace levelgen
