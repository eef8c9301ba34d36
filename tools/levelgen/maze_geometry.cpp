/*
 * Turns a maze layout into wall outlines and a channel raster, and separately into a navigation
 * graph. BuildGeometry paints corridors and chambers into a mask, cleans it, keeps what connects
 * to the start and traces the result into closed paths, with the slab outline first. It then
 * rasterises those paths again, so that the channel mask and clearance agree with the simplified
 * outlines. BuildChannelGraph reads the layout alone and does not depend on the raster.
 */
#include "tools/levelgen/maze_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/levelgen/candidate_graph.h"
#include "tools/levelgen/contour.h"
#include "tools/levelgen/polygon.h"

namespace levelgen {

Path SlabOutline(Vec2 size, bool round, double corner) {
  Path out;
  if (round) {
    const double r = std::min(size.x, size.y) / 2 - 0.5;
    constexpr int kSegments = 96;
    for (int k = 0; k < kSegments; ++k) out.push_back(FromAngle(2 * std::numbers::pi * k / kSegments) * r);
    return out;
  }
  const Vec2 half = size * 0.5 - Vec2{0.5, 0.5};
  // The order of the centres matches the start angles below: corner 0 lies at +x, -y and sweeps
  // from -90 to 0 degrees. Nine points per corner give 36 in all, and the straight sides are the
  // gaps between corners.
  const Vec2 centres[4] = {{half.x - corner, -half.y + corner}, {half.x - corner, half.y - corner},
                           {-half.x + corner, half.y - corner}, {-half.x + corner, -half.y + corner}};
  constexpr int kCornerSteps = 8;
  for (int c = 0; c < 4; ++c) {
    const double a0 = (c - 1) * std::numbers::pi / 2;
    for (int s = 0; s <= kCornerSteps; ++s)
      out.push_back(centres[c] + FromAngle(a0 + std::numbers::pi / 2 * s / kCornerSteps) * corner);
  }
  return out;
}

namespace {

// Islands smaller than this (square units) read as specks, not walls: they become channel.
constexpr double kMinIslandArea = 600;
// Length over which a corridor eases from the base width to its own (world units).
constexpr double kWidthTaper = 18;

// Fills solid areas that are cut off from the outer wall and too small. The solid mask is a copy
// made beforehand, so opening one island does not affect the search for the next. Cell 0 has to be
// solid for the outer wall to be found.
void OpenSmallIslands(const RasterFrame& f, Mask& channel) {
  const Mask solid = Inverted(channel);
  Mask seen = FloodFill(f, solid, 0);  // the solid around the channels, from a corner cell
  // With cells of 0.5 units a cell covers 0.25 square units, so the limit of 600 becomes 2400
  // cells.
  const size_t minCells = static_cast<size_t>(kMinIslandArea / (f.cell * f.cell));
  for (size_t k = 0; k < f.Size(); ++k) {
    if (seen[k] || !solid[k]) continue;
    const Mask island = FloodFill(f, solid, k);
    size_t cells = 0;
    for (size_t m = 0; m < f.Size(); ++m) cells += island[m];
    for (size_t m = 0; m < f.Size(); ++m) {
      if (!island[m]) continue;
      seen[m] = 1;
      if (cells < minCells) channel[m] = 1;
    }
  }
}

}  // namespace

MazeGeometry BuildGeometry(const MazeLayout& layout, Vec2 start) {
  MazeGeometry g;
  g.frame = RasterFrame::Covering(layout.size * -0.5, layout.size * 0.5, kCellSize, 3);
  const RasterFrame& f = g.frame;
  Mask paint(f.Size(), 0);
  for (const MazeCorridor& c : layout.corridors)
    PaintCorridor(f, paint, c.line, c.width, c.endWidth, kWidthTaper, 1);
  for (const MazeRoom& r : layout.rooms) {
    // A chamber is painted if it is the start or a corridor ends at one of its nodes; others would
    // leave a hole without a way in.
    bool used = r.start;
    for (size_t n = 0; n < layout.nodes.size() && !used; ++n) {
      // Compares addresses to see whether the node's chamber is r. This works because r refers
      // into layout.rooms; a copy in the loop would never match.
      if (layout.nodeRoom[n] < 0 || layout.rooms.data() + layout.nodeRoom[n] != &r) continue;
      for (const MazeCorridor& c : layout.corridors)
        used = used || c.from == static_cast<int>(n) || c.to == static_cast<int>(n);
    }
    if (used) PaintDisc(f, paint, r.centre, r.radius, 1);
  }
  // Pillars come after all corridors and discs, because the later paint wins and they must cut
  // through both.
  for (const MazeRoom& r : layout.rooms)
    if (r.pillar > 0) PaintDisc(f, paint, r.centre, r.pillar, 0);

  // Keep a solid border inside the slab.
  const Path slab = SlabOutline(layout.size, layout.roundSlab, layout.slabCorner);
  const Mask inSlab = FillEvenOdd(f, {slab});
  const Mask border = Eroded(f, inSlab, kBorderWall - 4);
  for (size_t k = 0; k < paint.size(); ++k) paint[k] = paint[k] && border[k];

  // Opening removes channels narrower than 30.5 units and may split the channel, so the fill from
  // the start has to come after it. The start must lie in a channel cell that survives this step.
  Mask channel = Opened(f, Closed(f, paint, kCornerRounding), kOpeningRadius);
  int si = 0, sj = 0;
  f.CellOf(start, &si, &sj);
  channel = FloodFill(f, channel, f.Index(si, sj));
  // Runs after the fill, which has made unreachable pockets solid, so their cells count towards
  // the size of an island.
  OpenSmallIslands(f, channel);

  Field sdf = SignedDistance(f, channel);
  Smooth(f, sdf, 2);
  g.paths.push_back(slab);
  for (const Path& loop : TraceContours(f, sdf)) {
    Path simple = SimplifyClosed(loop, kOutlineTolerance);
    // The value is twice the area, so loops of 20 square units or less are dropped.
    if (simple.size() >= 4 && std::fabs(TwiceSignedArea(simple)) > 40) g.paths.push_back(std::move(simple));
  }

  // Even-odd counting makes this work: a wall point is inside the slab path alone (1, solid), a
  // channel point also inside a channel loop (2, open), and an island point inside a third (3,
  // solid).
  const Mask solid = FillEvenOdd(f, g.paths);
  g.channel.assign(f.Size(), 0);
  for (size_t k = 0; k < f.Size(); ++k) g.channel[k] = inSlab[k] && !solid[k];
  g.clearance = Clearance(f, g.channel);
  return g;
}

void BuildChannelGraph(const MazeLayout& layout, Level& level) {
  // Chamber nodes collapse into one graph node per chamber.
  std::vector<int> graphOf(layout.nodes.size(), -1);
  std::vector<int> roomNode(layout.rooms.size(), -1);
  // Creates a graph node on first use and returns the stored index afterwards. Nodes of one
  // chamber share the entry in roomNode. For other nodes the radius is half the widest corridor
  // ending there, and a corridor that loops back counts twice in the degree.
  auto nodeFor = [&](int n) {
    if (graphOf[n] >= 0) return graphOf[n];
    const int room = layout.nodeRoom[n];
    if (room >= 0 && roomNode[room] >= 0) return graphOf[n] = roomNode[room];
    GraphNode node;
    if (room >= 0) {
      node.pos = layout.rooms[room].centre;
      node.kind = layout.rooms[room].start ? "start" : "room";
      node.radius = layout.rooms[room].radius;
    } else {
      node.pos = layout.nodes[n];
      int degree = 0;
      for (const MazeCorridor& c : layout.corridors) {
        degree += (c.from == n) + (c.to == n);
        if (c.from == n || c.to == n) node.radius = std::max(node.radius, c.width / 2);
      }
      node.kind = n == layout.startNode ? "start" : degree == 1 ? "dead_end" : degree == 2 ? "bend" : "junction";
    }
    level.nodes.push_back(node);
    graphOf[n] = static_cast<int>(level.nodes.size()) - 1;
    if (room >= 0) roomNode[room] = graphOf[n];
    return graphOf[n];
  };
  level.startNode = nodeFor(layout.startNode);
  for (const MazeCorridor& c : layout.corridors) {
    GraphEdge e;
    e.a = nodeFor(c.from);
    e.b = nodeFor(c.to);
    e.width = c.width;
    // A sparse centre line: a point every 10 units or so is plenty for navigation.
    e.line.push_back(c.line.front());
    double run = 0;
    for (size_t k = 1; k + 1 < c.line.size(); ++k) {
      // Distance adds up since the last kept point: with points 4 units apart, every third is
      // kept, at 12. Both end points are stored in any case.
      run += Distance(c.line[k - 1], c.line[k]);
      if (run >= 10) {
        e.line.push_back(c.line[k]);
        run = 0;
      }
    }
    e.line.push_back(c.line.back());
    // Drops straight links that start and end in the same graph node, but keeps loops with inner
    // points.
    if (e.a != e.b || c.line.size() > 2) level.edges.push_back(std::move(e));
  }
}

}  // namespace levelgen
