/*
 * Turns a plan into a finished level by trial: up to 16 seeds are tried, and the first design
 * whose written scene passes the check is kept. An attempt lays out the maze, draws its geometry,
 * then places pieces, start region, key, crystals, coins and hidden sprites in that order. Each
 * step limits the next: pieces give keep-out discs, and chosen spots join a list that later ones
 * are spread away from. One random generator runs through the whole attempt, so a changed or
 * reordered draw alters everything after it.
 */
#include "tools/levelgen/level_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tools/levelgen/candidate_graph.h"
#include "tools/levelgen/level_check.h"
#include "tools/levelgen/level_scene.h"
#include "tools/levelgen/maze_geometry.h"
#include "tools/levelgen/placement.h"
#include "tools/levelgen/rng.h"

namespace levelgen {
namespace {

constexpr double kStartArea = 3200;        // square units of liquid at the start
constexpr double kStartMargin = 4.5;       // start region to walls
constexpr double kMinStartArea = 2500, kMaxStartArea = 4000;
constexpr double kPieceThickness = 3.5;    // half-thickness of piece arms
constexpr double kItemClearance = 12;      // keys and crystals: distance to walls
constexpr double kCoinClearance = 14;
constexpr double kHiddenClearance = 18;
constexpr int kAttempts = 16;
constexpr double kPictureDistanceCap = 32;  // shading reaches no farther from a wall

// TryBuildLevel draws an index from 0 to 9, so this list and that range must change together.
const char* const kHiddenSprites[] = {"star", "heart", "moon", "skull", "fish",
                                      "eye",  "flower", "bolt", "crown", "note"};

// Sizes each piece from the clearance measured at its room's centre. A room too tight for its
// piece is skipped without failing the design, so a level can end up with fewer pieces than rooms
// marked for them.
std::vector<Piece> PlacePieces(const MazeLayout& layout, const MazeGeometry& geometry, Rng& rng) {
  std::vector<Piece> pieces;
  for (const MazeRoom& room : layout.rooms) {
    if (!room.rotor && !room.paddle) continue;
    int i = 0, j = 0;
    if (!geometry.frame.CellOf(room.centre, &i, &j)) continue;
    const double free = geometry.clearance[geometry.frame.Index(i, j)];
    Piece p;
    p.centre = p.pivot = room.centre;
    if (room.paddle) {
      p.paddle = true;
      p.halfLength = kPaddleHalfLength;
      // How far the paddle's centre may wander: reach, arm and gap together stay within the free
      // radius.
      const double reach = std::min(18.0, free - kPieceGap - p.halfLength);
      if (reach < 0) continue;
      p.sweep = reach + p.halfLength;
      p.outline = RotorOutline(2, p.halfLength, kPieceThickness);
      double angle = rng.Range(0, 90);
      const int count = rng.Int(3, 5);
      for (int k = 0; k < count; ++k) {
        // The first waypoint is the room centre itself, so the rest position taken from it below
        // equals the pivot.
        const double r = k == 0 ? 0.0 : reach * rng.Range(0.5, 1.0);
        p.waypoints.push_back(room.centre + FromAngle(rng.Range(0, 2 * std::numbers::pi)) * r);
        p.orientations.push_back(std::round(angle));
        angle += rng.Range(50, 130);
      }
      p.centre = p.waypoints.front();
    } else {
      p.halfLength = std::min(30.0, free - kPieceGap);
      if (p.halfLength < kMinRotorArm) continue;
      p.sweep = p.halfLength;
      p.outline = RotorOutline(rng.Int(2, 4), p.halfLength, kPieceThickness);
      p.speed = std::round(rng.Range(25, 55)) * (rng.Chance(0.5) ? 1 : -1);
    }
    pieces.push_back(std::move(p));
  }
  return pieces;
}

// Midpoint of the bounding box, not the centre of area: the triangle (0, 0), (10, 0), (0, 10)
// gives (5, 5). The path must not be empty.
Vec2 Centroid(const Path& p) {
  Vec2 lo = p.front(), hi = p.front();
  for (Vec2 q : p) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  return (lo + hi) * 0.5;
}

}  // namespace

// Goes round the arms, adding seven points of a half circle at each tip and one notch point before
// the next arm. It needs at least two arms, because the notch distance divides by sin(pi / arms).
Path RotorOutline(int arms, double halfLength, double halfThickness) {
  Path out;
  constexpr int kTipSteps = 6;
  const double pi = std::numbers::pi;
  for (int k = 0; k < arms; ++k) {
    const double theta = 2 * pi * k / arms;
    const Vec2 tipCentre = FromAngle(theta) * (halfLength - halfThickness);
    for (int s = 0; s <= kTipSteps; ++s)
      out.push_back(tipCentre + FromAngle(theta - pi / 2 + pi * s / kTipSteps) * halfThickness);
    // The point where the sides of neighbouring arms meet. With half-thickness 3.5, two arms give
    // 3.5, which continues the straight bar, and four arms give about 4.95.
    out.push_back(FromAngle(theta + pi / arms) * (halfThickness / std::sin(pi / arms)));
  }
  return out;
}

// The same plan and seed repeat the same draws. The reason is written only on failure, and why
// must point to a string.
std::optional<Level> TryBuildLevel(const LevelPlan& plan, uint64_t seed, std::string* why) {
  Rng rng(seed);
  Level level;
  level.plan = plan;
  const MazeLayout layout = DesignMaze(plan, rng);
  if (layout.corridors.empty()) {
    *why = "no corridors";
    return std::nullopt;
  }
  const int startRoom = layout.nodeRoom[layout.startNode];
  level.start = startRoom >= 0 ? layout.rooms[startRoom].centre : layout.nodes[layout.startNode];
  level.geometry = BuildGeometry(layout, level.start);
  const MazeGeometry& g = level.geometry;
  const Field distance = ChannelDistance(g.frame, g.channel, level.start);

  level.pieces = PlacePieces(layout, g, rng);
  std::vector<KeepOut> keepOuts;
  for (const Piece& p : level.pieces) keepOuts.push_back({p.pivot, p.sweep + 4});
  level.emitter = StartRegion(g, distance, kStartArea, kStartMargin, keepOuts);
  // An empty region counts as area 0 and is rejected below, so Centroid always receives a point.
  const double area = level.emitter.empty() ? 0 : std::fabs(TwiceSignedArea(level.emitter)) / 2;
  if (area < kMinStartArea || area > kMaxStartArea) {
    *why = "start region of " + std::to_string(static_cast<int>(area)) + " square units";
    return std::nullopt;
  }
  const Vec2 emitterCentre = Centroid(level.emitter);

  std::vector<KeepOut> itemKeepOuts = keepOuts;
  // Items keep 14 units from a piece's sweep, where the start region keeps 4.
  for (KeepOut& k : itemKeepOuts) k.radius += 10;
  std::vector<Spot> itemSpots = FreeSpots(g, distance, kItemClearance, itemKeepOuts);
  std::vector<Spot> keySpots;
  for (const Spot& s : itemSpots)
    if (Distance(s.pos, emitterCentre) > 60) keySpots.push_back(s);
  if (!keySpots.empty()) {
    double best = -1;
    for (const Spot& s : keySpots) {
      // Favours far spots but leaves some chance: one at distance 500 scores at least 400, so no
      // spot nearer than 400 can beat it.
      const double score = s.distance * rng.Range(0.8, 1.0);
      if (score > best) {
        best = score;
        level.key = s.pos;
      }
    }
  }
  std::vector<Vec2> taken{emitterCentre};
  if (level.key) taken.push_back(*level.key);
  if (plan.crystals > 0) {
    std::vector<Spot> picked = SpreadSpots(itemSpots, taken, plan.crystals, 40);
    // Getting fewer crystals than planned is accepted down to three. A missing key, coin or hidden
    // sprite does not fail the attempt.
    if (static_cast<int>(picked.size()) < 3) {
      *why = "no room for three crystals";
      return std::nullopt;
    }
    std::sort(picked.begin(), picked.end(), [](const Spot& a, const Spot& b) { return a.distance < b.distance; });
    for (const Spot& s : picked) {
      level.crystals.push_back(s.pos);
      taken.push_back(s.pos);
    }
  }
  if (plan.coins > 0) {
    // The spread is computed once before the loop, so the additions to taken affect the hidden
    // sprites and not the coins themselves.
    for (const Spot& s : SpreadSpots(FreeSpots(g, distance, kCoinClearance, itemKeepOuts), taken, plan.coins, 30)) {
      level.coins.push_back(s.pos);
      taken.push_back(s.pos);
    }
  }
  if (plan.hiddenSprites > 0) {
    const auto spots = SpreadSpots(FreeSpots(g, distance, kHiddenClearance, itemKeepOuts), taken, plan.hiddenSprites, 40);
    for (const Spot& s : spots) {
      HiddenSpriteSpot h;
      h.pos = s.pos;
      // Leaves 3 units between picture and wall: clearance 18 gives size 30, and from 19 on the
      // cap of 32 holds.
      h.size = std::min(32.0, 2 * (s.clearance - 3));
      h.sprite = std::string("builtin:hidden_") + kHiddenSprites[rng.Int(0, 9)];
      level.hidden.push_back(h);
    }
  }
  BuildChannelGraph(layout, level);
  // Drops path 0, the slab outline, so the shading distance is measured to channel walls and
  // islands only.
  const std::vector<Path> walls(g.paths.begin() + 1, g.paths.end());
  level.pictureDistance = SignedDistanceToPaths(g.frame, walls, g.channel, kPictureDistanceCap);
  return level;
}

Level BuildLevel(const LevelPlan& plan) {
  std::string why;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::optional<Level> level = TryBuildLevel(plan, plan.seed + 7919ull * attempt, &why);
    if (!level) continue;
    // Checks the scene as written rather than the Level, so an error in the JSON output also
    // rejects the attempt.
    const LevelCheckReport report = CheckLevelScene(SceneJson(*level), plan.quest);
    if (report.problems.empty()) return std::move(*level);
    why = report.problems.front();
  }
  throw std::runtime_error("level " + plan.name + ": no valid design (" + why + ")");
}

}  // namespace levelgen
