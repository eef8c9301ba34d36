// ChannelGraph: the maze's corridors as a graph of centre lines, for planning where the liquid
// should flow. Nodes are the start, chambers, junctions, dead ends and bends; an edge is one
// corridor with its centre line from node a to node b. Every centre line is extended to the
// centres of its two nodes, so that routes through a chamber pass its middle.
//
// A place in the maze is located on the nearest centre line (GraphPosition). Distances and
// routes run along the centre lines: a shortest-path search over the nodes, entered and left
// through the two ends of the edges the places lie on. Everything is in level space.
#pragma once

#include <span>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace fm::autoplay {

class MazeGeometry;

/// A node of the channel graph.
struct ChannelNode {
  std::string kind;            ///< "start", "room", "junction", "dead_end" or "bend".
  Vector2 position{0.0f};      ///< Level space.
  float radius = 0.0f;         ///< Chamber radius, or half the widest corridor there.
};

/// A corridor between two nodes, by their indices.
struct ChannelEdge {
  int a = 0;                   ///< Node at the start of the line.
  int b = 0;                   ///< Node at the end of the line.
  float width = 0.0f;          ///< Width in the middle.
  std::vector<Vector2> line;   ///< Centre line from a to b, level space.
};

/// A place on the graph: a point of one edge's centre line.
struct GraphPosition {
  int edge = -1;               ///< Edge index; -1 for no place (an empty graph).
  float along = 0.0f;          ///< Arc length from the edge's node a.
  Vector2 point{0.0f};         ///< The centre-line point.
  float offset = 0.0f;         ///< Distance from the located point to `point`.
};

/// The corridors of a maze with distances and routes along them.
class ChannelGraph {
 public:
  ChannelGraph() = default;
  /// A graph of the nodes and the edges between them (edge node indices must be in range).
  ChannelGraph(std::vector<ChannelNode> nodes, std::vector<ChannelEdge> edges);

  /// The nodes.
  std::span<const ChannelNode> nodes() const { return nodes_; }
  /// The edges, centre lines extended to their nodes.
  std::span<const ChannelEdge> edges() const { return edges_; }
  /// Length of an edge's centre line.
  float EdgeLength(int edge) const;

  /// The nearest centre-line point to a level-space point.
  GraphPosition Locate(Vector2 point) const;
  /// The nearest centre-line point that can be seen from `point` past the maze's walls (the
  /// nearest of all when none can).
  GraphPosition Locate(Vector2 point, const MazeGeometry& maze) const;
  /// The centre-line point `along` units from node a of an edge (clamped to the edge).
  Vector2 PointAt(int edge, float along) const;

  /// Shortest distance along the centre lines from every node to `from`, one entry per node.
  void NodeDistances(const GraphPosition& from, std::vector<float>& distances) const;
  /// Distance along the centre lines between two places, given NodeDistances of `from`.
  float Distance(const GraphPosition& from, std::span<const float> fromDistances,
                 const GraphPosition& to) const;
  /// The route from `from` to `to` as a polyline from from.point to to.point (appended to `route`,
  /// which is cleared first). Empty when they are not connected.
  void Route(const GraphPosition& from, const GraphPosition& to, std::vector<Vector2>& route) const;

 private:
  struct Segment {
    int edge;
    float along;  // arc length at the segment's start
    Vector2 start;
    Vector2 end;
  };
  // Appends the centre line of an edge from arc length s0 to s1 (either direction).
  void AppendLine(int edge, float s0, float s1, std::vector<Vector2>& route) const;
  // Node-distance search from `from`, keeping the node each node was reached from.
  void Search(const GraphPosition& from, std::vector<float>& distances,
              std::vector<int>& previousEdge) const;

  std::vector<ChannelNode> nodes_;
  std::vector<ChannelEdge> edges_;
  std::vector<std::vector<float>> arc_;  // cumulative arc length per edge point
  std::vector<Segment> segments_;
  std::vector<std::vector<int>> nodeEdges_;  // edges meeting at each node
  // Scratch of the searches, kept so that a frame's planning allocates nothing.
  mutable std::vector<float> scratchDistances_;
  mutable std::vector<int> scratchPrevious_;
  mutable std::vector<bool> doneScratch_;
  mutable std::vector<int> chainScratch_;
  mutable std::vector<std::pair<float, GraphPosition>> candidates_;
};

}  // namespace fm::autoplay
