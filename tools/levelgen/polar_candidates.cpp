// Polar candidates: a round hub at the centre, concentric rings of nodes joined along the
// rings by arcs and between rings by spokes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/levelgen/candidate_graph.h"

namespace levelgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kArcStep = 6 * std::numbers::pi / 180;  // arc centre lines: a point every 6°

Path Arc(double radius, double from, double to) {
  const int steps = std::max(2, static_cast<int>(std::ceil((to - from) / kArcStep)));
  Path line;
  for (int s = 0; s <= steps; ++s) line.push_back(FromAngle(from + (to - from) * s / steps) * radius);
  return line;
}

}  // namespace

CandidateGraph BuildPolarCandidates(const LevelPlan& plan, Rng& rng) {
  CandidateGraph g;
  g.size = plan.size;
  g.roundSlab = true;
  const double outer = std::min(plan.size.x, plan.size.y) / 2;
  const bool piece = plan.paddle || plan.rotors > 0;
  const double hub =
      std::min(70.0, (piece ? kPieceGap + kPaddleHalfLength + 1 : 40.0) + 0.1 * (outer - 150));
  const double width = plan.widthMax, wall = kMinWall + 4;

  const int hubNode = g.AddNode({0, 0});
  MazeRoom room;
  room.radius = hub;
  room.paddle = plan.paddle;
  room.rotor = !plan.paddle && plan.rotors > 0;
  g.rooms.push_back(room);
  g.nodeRoom[hubNode] = 0;

  // Rings of nodes; a ring has as many nodes as the one inside it, or twice as many when
  // there is room, and every inner node has an outer node at its own angle, so spokes run
  // straight out from the centre and never crowd one another.
  std::vector<std::vector<int>> rings;
  std::vector<std::vector<double>> angles;
  const double arcPitch = std::max(plan.pitch, 58.0);
  const double phase = rng.Range(0, kTwoPi);
  for (double r = hub + wall + width / 2; r + width / 2 + kBorderWall <= outer; r += width + wall) {
    std::vector<double> ringAngles;
    if (angles.empty()) {
      const int n = std::max(4, static_cast<int>(kTwoPi * r / arcPitch));
      for (int j = 0; j < n; ++j) ringAngles.push_back(phase + kTwoPi * j / n);
    } else {
      const std::vector<double>& inner = angles.back();
      const bool split = kTwoPi * r / (2.0 * inner.size()) >= arcPitch;
      for (size_t j = 0; j < inner.size(); ++j) {
        ringAngles.push_back(inner[j]);
        if (split) ringAngles.push_back(inner[j] + kTwoPi / (2.0 * inner.size()));
      }
    }
    const int n = static_cast<int>(ringAngles.size());
    std::vector<int> ring;
    for (double a : ringAngles) ring.push_back(g.AddNode(FromAngle(a) * r));
    for (int j = 0; j < n; ++j) {
      const int k = (j + 1) % n;
      const double to = ringAngles[k] + (k == 0 ? kTwoPi : 0.0);
      g.links.push_back({ring[j], ring[k], Arc(r, ringAngles[j], to)});
    }
    if (rings.empty()) {
      for (int node : ring) g.AddLink(hubNode, node);
    } else {
      const std::vector<int>& inner = rings.back();
      const size_t step = ring.size() / inner.size();
      for (size_t j = 0; j < inner.size(); ++j) g.AddLink(inner[j], ring[j * step]);
    }
    rings.push_back(std::move(ring));
    angles.push_back(std::move(ringAngles));
  }

  if (piece || !plan.startRoom) {
    // Start on the outermost ring; a free hub may hold a pillar.
    const auto& last = rings.empty() ? std::vector<int>{hubNode} : rings.back();
    g.startNode = last[rng.Int(0, static_cast<int>(last.size()) - 1)];
    if (!piece && rng.Chance(plan.pillarChance) && hub - kPieceGap >= 8)
      g.rooms[0].pillar = std::min(13.0, hub - kPieceGap);
  } else {
    g.rooms[0].start = true;
    g.startNode = hubNode;
  }
  return g;
}

}  // namespace levelgen
