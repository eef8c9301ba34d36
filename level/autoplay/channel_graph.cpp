/*
 * Measures distances and plans routes along the centre lines of the channels. The constructor
 * gives each edge a polyline from node a to node b with running lengths, so a place is an edge
 * plus a distance along it. Locate turns a point into such a place; a shortest-path search from a
 * place yields the node distances that Distance and Route build on. The const methods write to
 * shared scratch buffers, so one graph must not be used from two threads at once.
 */
#include "level/autoplay/channel_graph.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include <glm/geometric.hpp>

#include "level/autoplay/maze_geometry.h"

namespace fm::autoplay {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Ends of a centre line closer than this to their node count as touching it.
constexpr float kJoinDistance = 0.5f;
// Marks, in the search's previous-edge table, nodes entered straight from the start place.
constexpr int kSeedThroughA = -2;
// Both marks differ from −1, which stands for a node not reached, and lie below 0, the first edge
// index, so the walk back in Route stops at either.
constexpr int kSeedThroughB = -3;

// Projects p onto the segment and clamps to its ends: for a = (0, 0), b = (10, 0) and p = (4, 3),
// t is 0.4 and the result (4, 0). A segment of no length gives t = 0 and a, avoiding a division by
// zero.
Vector2 ClosestOnSegment(Vector2 a, Vector2 b, Vector2 p, float& t) {
  const Vector2 ab = b - a;
  const float lengthSquared = glm::dot(ab, ab);
  t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

}  // namespace

// Given lines must run from a to b, since all later distances count from a. An empty line between
// (−135, 0) and (135, 0) becomes those two points with running lengths 0 and 270. Ends already
// within the join distance are left as they are. Every line ends up with at least one point.
ChannelGraph::ChannelGraph(std::vector<ChannelNode> nodes, std::vector<ChannelEdge> edges)
    : nodes_(std::move(nodes)), edges_(std::move(edges)) {
  nodeEdges_.resize(nodes_.size());
  arc_.resize(edges_.size());
  for (std::size_t e = 0; e < edges_.size(); ++e) {
    ChannelEdge& edge = edges_[e];
    assert(edge.a >= 0 && edge.a < static_cast<int>(nodes_.size()));
    assert(edge.b >= 0 && edge.b < static_cast<int>(nodes_.size()));
    const Vector2 a = nodes_[static_cast<std::size_t>(edge.a)].position;
    const Vector2 b = nodes_[static_cast<std::size_t>(edge.b)].position;
    if (edge.line.empty() || glm::distance(edge.line.front(), a) > kJoinDistance) edge.line.insert(edge.line.begin(), a);
    if (glm::distance(edge.line.back(), b) > kJoinDistance) edge.line.push_back(b);
    std::vector<float>& arc = arc_[e];
    arc.assign(edge.line.size(), 0.0f);
    for (std::size_t i = 1; i < edge.line.size(); ++i) {
      const float length = glm::distance(edge.line[i - 1], edge.line[i]);
      arc[i] = arc[i - 1] + length;
      // Pieces without length are left out of the segments, so an edge of zero length can never be
      // the result of Locate.
      if (length > 0.0f) segments_.push_back({static_cast<int>(e), arc[i - 1], edge.line[i - 1], edge.line[i]});
    }
    nodeEdges_[static_cast<std::size_t>(edge.a)].push_back(static_cast<int>(e));
    // An edge that returns to its own node is listed there once.
    if (edge.b != edge.a) nodeEdges_[static_cast<std::size_t>(edge.b)].push_back(static_cast<int>(e));
  }
}

float ChannelGraph::EdgeLength(int edge) const {
  assert(edge >= 0 && edge < static_cast<int>(edges_.size()));
  return arc_[static_cast<std::size_t>(edge)].back();
}

GraphPosition ChannelGraph::Locate(Vector2 point) const {
  GraphPosition best;
  float bestDistance = kInfinity;
  for (const Segment& segment : segments_) {
    float t = 0.0f;
    const Vector2 closest = ClosestOnSegment(segment.start, segment.end, point, t);
    const float distance = glm::distance(closest, point);
    if (distance < bestDistance) {
      bestDistance = distance;
      best.edge = segment.edge;
      // A segment that begins 40 along its edge and is 20 long, met at t = 0.25, gives 45.
      best.along = segment.along + t * glm::distance(segment.start, segment.end);
      best.point = closest;
      best.offset = distance;
    }
  }
  return best;
}

// The nearest centre line may belong to a neighbouring channel behind a wall, so the nearest point
// in clear sight is taken instead. Sorting first lets the wall tests stop at the first success. If
// nothing is in sight, the plain nearest point is returned.
GraphPosition ChannelGraph::Locate(Vector2 point, const MazeGeometry& maze) const {
  candidates_.clear();
  for (const Segment& segment : segments_) {
    float t = 0.0f;
    const Vector2 closest = ClosestOnSegment(segment.start, segment.end, point, t);
    const float distance = glm::distance(closest, point);
    candidates_.push_back({distance, {segment.edge, segment.along + t * glm::distance(segment.start, segment.end),
                                      closest, distance}});
  }
  // Stable: of equally near points the first segment's wins, as in the plain search.
  std::stable_sort(candidates_.begin(), candidates_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& candidate : candidates_)
    if (maze.SegmentClear(point, candidate.second.point)) return candidate.second;
  return candidates_.empty() ? GraphPosition{} : candidates_.front().second;
}

// Places outside the edge are clamped to its ends, which also keeps i between 1 and the last index
// below. With running lengths 0, 10, 30 and along = 15, i is 2 and t is 5 / 20 = 0.25.
Vector2 ChannelGraph::PointAt(int edge, float along) const {
  assert(edge >= 0 && edge < static_cast<int>(edges_.size()));
  const std::vector<Vector2>& line = edges_[static_cast<std::size_t>(edge)].line;
  const std::vector<float>& arc = arc_[static_cast<std::size_t>(edge)];
  if (along <= 0.0f) return line.front();
  if (along >= arc.back()) return line.back();
  const auto next = std::upper_bound(arc.begin(), arc.end(), along);
  const std::size_t i = static_cast<std::size_t>(next - arc.begin());
  const float span = arc[i] - arc[i - 1];
  const float t = span > 0.0f ? (along - arc[i - 1]) / span : 0.0f;
  return line[i - 1] + (line[i] - line[i - 1]) * t;
}

// Dijkstra's search from a place that usually lies inside an edge, so both ends are seeded: 30
// along an edge of 100 starts a at 30 and b at 70. Nodes that cannot be reached keep an infinite
// distance. From a place off the graph all of them do.
void ChannelGraph::Search(const GraphPosition& from, std::vector<float>& distances,
                          std::vector<int>& previousEdge) const {
  distances.assign(nodes_.size(), kInfinity);
  previousEdge.assign(nodes_.size(), -1);
  if (from.edge < 0) return;
  const ChannelEdge& start = edges_[static_cast<std::size_t>(from.edge)];
  const float length = EdgeLength(from.edge);
  auto seed = [&](int node, float distance, int mark) {
    if (distance < distances[static_cast<std::size_t>(node)]) {
      distances[static_cast<std::size_t>(node)] = distance;
      previousEdge[static_cast<std::size_t>(node)] = mark;
    }
  };
  seed(start.a, from.along, kSeedThroughA);
  seed(start.b, length - from.along, kSeedThroughB);
  // Few nodes: a plain selection of the nearest open node beats a heap.
  std::vector<bool>& done = doneScratch_;
  done.assign(nodes_.size(), false);
  for (;;) {
    int current = -1;
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
      if (!done[n] && distances[n] < kInfinity && (current < 0 || distances[n] < distances[static_cast<std::size_t>(current)]))
        current = static_cast<int>(n);
    }
    if (current < 0) break;
    done[static_cast<std::size_t>(current)] = true;
    for (const int e : nodeEdges_[static_cast<std::size_t>(current)]) {
      const ChannelEdge& edge = edges_[static_cast<std::size_t>(e)];
      const int other = edge.a == current ? edge.b : edge.a;
      const float distance = distances[static_cast<std::size_t>(current)] + EdgeLength(e);
      if (distance < distances[static_cast<std::size_t>(other)]) {
        distances[static_cast<std::size_t>(other)] = distance;
        // This also overwrites a seed mark when the way round through other edges is shorter than
        // along the starting edge, and Route then follows those edges.
        previousEdge[static_cast<std::size_t>(other)] = e;
      }
    }
  }
}

// Run once per starting place; the result then answers Distance for any number of targets.
void ChannelGraph::NodeDistances(const GraphPosition& from, std::vector<float>& distances) const {
  Search(from, distances, scratchPrevious_);
}

// fromDistances must come from NodeDistances for the same starting place. For a target 20 along an
// edge of 50 whose ends are 100 and 60 away, the ways are 120 and 60 + 30 = 90, so 90 wins. On a
// shared edge the straight way along it competes too.
float ChannelGraph::Distance(const GraphPosition& from, std::span<const float> fromDistances,
                             const GraphPosition& to) const {
  if (from.edge < 0 || to.edge < 0) return kInfinity;
  assert(fromDistances.size() == nodes_.size());
  const ChannelEdge& edge = edges_[static_cast<std::size_t>(to.edge)];
  float best = std::min(fromDistances[static_cast<std::size_t>(edge.a)] + to.along,
                        fromDistances[static_cast<std::size_t>(edge.b)] + EdgeLength(to.edge) - to.along);
  if (from.edge == to.edge) best = std::min(best, std::abs(from.along - to.along));
  return best;
}

// Walks the edge from s0 to s1, backwards when s0 is larger. Bends are taken strictly between the
// two, and a point equal to the last one is dropped, so consecutive edges meeting in a node do not
// repeat it.
void ChannelGraph::AppendLine(int edge, float s0, float s1, std::vector<Vector2>& route) const {
  const std::vector<Vector2>& line = edges_[static_cast<std::size_t>(edge)].line;
  const std::vector<float>& arc = arc_[static_cast<std::size_t>(edge)];
  auto append = [&route](Vector2 p) {
    if (route.empty() || route.back() != p) route.push_back(p);
  };
  append(PointAt(edge, s0));
  if (s0 <= s1) {
    for (std::size_t i = 0; i < line.size(); ++i)
      if (arc[i] > s0 && arc[i] < s1) append(line[i]);
  } else {
    for (std::size_t i = line.size(); i-- > 0;)
      if (arc[i] < s0 && arc[i] > s1) append(line[i]);
  }
  append(PointAt(edge, s1));
}

// Leaves the route empty when either place is off the graph or no path joins them. Otherwise it
// runs from the start's point on the centre line to the target's, not to the points they were
// located from.
void ChannelGraph::Route(const GraphPosition& from, const GraphPosition& to, std::vector<Vector2>& route) const {
  route.clear();
  if (from.edge < 0 || to.edge < 0) return;
  std::vector<float>& distances = scratchDistances_;
  std::vector<int>& previous = scratchPrevious_;
  Search(from, distances, previous);
  const ChannelEdge& last = edges_[static_cast<std::size_t>(to.edge)];
  const float lastLength = EdgeLength(to.edge);
  const float viaA = distances[static_cast<std::size_t>(last.a)] + to.along;
  const float viaB = distances[static_cast<std::size_t>(last.b)] + lastLength - to.along;
  const float direct = from.edge == to.edge ? std::abs(from.along - to.along) : kInfinity;
  if (from.edge == to.edge && direct <= viaA && direct <= viaB) {
    AppendLine(from.edge, from.along, to.along, route);
    return;
  }
  if (std::min(viaA, viaB) == kInfinity) return;
  const int end = viaA <= viaB ? last.a : last.b;
  // Walk back from the last node to the node entered from the start place.
  std::vector<int>& chain = chainScratch_;  // edges, last first
  chain.clear();
  int node = end;
  while (previous[static_cast<std::size_t>(node)] >= 0) {
    const int e = previous[static_cast<std::size_t>(node)];
    chain.push_back(e);
    const ChannelEdge& edge = edges_[static_cast<std::size_t>(e)];
    node = edge.a == node ? edge.b : edge.a;
  }
  // The walk ended on a seeded node, and its mark tells by which end the route leaves the starting
  // edge.
  const bool throughA = previous[static_cast<std::size_t>(node)] == kSeedThroughA;
  AppendLine(from.edge, from.along, throughA ? 0.0f : EdgeLength(from.edge), route);
  for (std::size_t i = chain.size(); i-- > 0;) {
    const int e = chain[i];
    const ChannelEdge& edge = edges_[static_cast<std::size_t>(e)];
    // The chain was gathered from the far end, so it is replayed in reverse; each edge is drawn
    // forward or backward depending on which of its nodes the route has reached.
    const bool forward = edge.a == node;
    AppendLine(e, forward ? 0.0f : EdgeLength(e), forward ? EdgeLength(e) : 0.0f, route);
    node = forward ? edge.b : edge.a;
  }
  AppendLine(to.edge, end == last.a ? 0.0f : lastLength, to.along, route);
}

}  // namespace fm::autoplay
