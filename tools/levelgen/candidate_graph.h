// The graph of possible connections a maze is carved from: grid or polar nodes, the
// corridors that may join them, and the chambers that merge several nodes into one.
#pragma once

#include <vector>

#include "tools/levelgen/maze_layout.h"

namespace levelgen {

/// Nodes and possible links of a maze under design.
struct CandidateGraph {
  /// A possible corridor between two nodes, with its centre line from a to b.
  struct Link {
    int a = 0;
    int b = 0;
    Path line;
  };
  std::vector<Vec2> nodes;
  std::vector<int> nodeRoom;  ///< chamber of each node, -1 when none
  std::vector<Link> links;
  std::vector<MazeRoom> rooms;
  int startNode = 0;
  Vec2 size;
  bool roundSlab = false;
  int cols = 0;  ///< grid candidates: node (c, r) has index r·cols + c
  int rows = 0;

  /// Adds a node; returns its index.
  int AddNode(Vec2 p) {
    nodes.push_back(p);
    nodeRoom.push_back(-1);
    return static_cast<int>(nodes.size()) - 1;
  }
  /// Adds a straight link.
  void AddLink(int a, int b) { links.push_back({a, b, {nodes[a], nodes[b]}}); }
};

/// Margin of solid slab kept around the channels (world units).
inline constexpr double kBorderWall = 12;
/// Thinnest wall the designer plans between neighbouring channels (world units).
inline constexpr double kMinWall = 16;
/// Free ring a turning piece keeps to its chamber wall (world units): wider than a channel.
inline constexpr double kPieceGap = 33;
/// Half-length of the gliding paddle (world units).
inline constexpr double kPaddleHalfLength = 11;
/// Shortest rotor arm worth placing (world units).
inline constexpr double kMinRotorArm = 12;

/// Grid (plain, organic, diagonal) candidates of a plan, chambers placed.
CandidateGraph BuildGridCandidates(const LevelPlan& plan, Rng& rng);
/// Polar candidates of a plan: a hub, rings and spokes.
CandidateGraph BuildPolarCandidates(const LevelPlan& plan, Rng& rng);

}  // namespace levelgen
