// The designed maze before rasterising: chambers, corridors between anchor nodes, and the
// slab they are cut into. All positions are in world units, centred on the level root.
#pragma once

#include <vector>

#include "tools/levelgen/level_plan.h"
#include "tools/levelgen/rng.h"
#include "tools/levelgen/vec2.h"

namespace levelgen {

/// A round chamber.
struct MazeRoom {
  Vec2 centre;
  double radius = 0;
  double pillar = 0;    ///< radius of a solid pillar in the middle (an island); 0 = none
  bool start = false;   ///< the liquid starts here
  bool rotor = false;   ///< holds a turning piece
  bool paddle = false;  ///< holds the gliding paddle (always at the maze centre)
};

/// One channel between two anchor nodes (junctions, dead ends, chamber nodes).
struct MazeCorridor {
  int from = 0;
  int to = 0;
  double width = 34;      ///< width along the middle of the corridor
  double endWidth = 34;   ///< width at both ends (the level's base width)
  Path line;  ///< centre line, from the first anchor to the second
};

/// A designed maze.
struct MazeLayout {
  Vec2 size;                 ///< slab size
  bool roundSlab = false;    ///< the slab is a disc (polar mazes)
  double slabCorner = 18;    ///< corner radius of a rectangular slab
  std::vector<Vec2> nodes;   ///< every node of the design
  std::vector<int> nodeRoom; ///< chamber of each node, -1 when none
  std::vector<MazeCorridor> corridors;
  std::vector<MazeRoom> rooms;
  std::vector<int> anchors;  ///< nodes where corridors end (degree ≠ 2, chambers, start)
  int startNode = 0;
};

/// Designs the maze of a plan. Deterministic in the generator's state.
MazeLayout DesignMaze(const LevelPlan& plan, Rng& rng);

}  // namespace levelgen
