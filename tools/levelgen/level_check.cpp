/*
 * Checks a written scene by rebuilding the playfield from its JSON and measuring it on a raster.
 * The collider paths become solid and channel masks and a clearance field; the children yield the
 * emitter, the collectibles and the discs that pieces can sweep. A flood fill from the start
 * region then shows what the liquid reaches, and the checkpoint and item tests depend on it.
 * Problems collect in the report, while a missing essential such as the emitter ends the check
 * early. Lengths are world units centred on the root, except that checkpoints are spaced in level
 * space.
 */
#include "tools/levelgen/level_check.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "tools/levelgen/polygon.h"
#include "tools/levelgen/raster.h"

namespace levelgen {
namespace {

constexpr double kCell = 0.5;
constexpr double kMinEmitterArea = 2500, kMaxEmitterArea = 4000;
constexpr double kEmitterMargin = 2.5;    // 3 units, less the raster's half cell
constexpr double kItemClearance = 10;     // 12 units, less tolerance
constexpr double kPieceFreeRing = 30;     // a piece leaves at least a channel's width free
constexpr double kCheckpointSpacing = 5;  // as the game scatters them
constexpr double kCheckpointReach = 2;    // a checkpoint on a wall is struck from the channel beside it
constexpr int kMaxVertices = 2500;
// Subtracted from the world waypoints of moving pieces to make them relative to the root, as the
// other coordinates are.
const Vec2 kRoot{0, 20};

// Scales first and then shifts, so the offset must already be in scaled units.
Path ReadPath(const Json& points, double scale, Vec2 offset) {
  Path out;
  for (const Json& p : points) out.push_back(Vec2{p[0].get<double>(), p[1].get<double>()} * scale + offset);
  return out;
}

// Returns the first component of the type, or null. The pointer leads into the given object and is
// valid only as long as that object lives unchanged.
const Json* FindComponent(const Json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const Json& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

Vec2 Position(const Json& object) {
  if (!object.contains("position")) return {};
  return {object["position"][0].get<double>(), object["position"][1].get<double>()};
}

// Checkpoints of one path as the game places them (level space).
void AddCheckpoints(const Path& p, std::vector<Vec2>& out) {
  if (p.size() < 4) return;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    out.push_back(a);
    const double len = Distance(a, b);
    if (len <= kCheckpointSpacing) continue;
    // A length of 12 gives 2.4, so 2 points at 4 and 8. Halves round to the even number in the
    // default rounding mode: 12.5 gives 2 points and 7.5 also gives 2, where std::round would give
    // 3 for the first.
    const int count = static_cast<int>(std::nearbyint(len / kCheckpointSpacing));
    for (int j = 1; j <= count; ++j) out.push_back(a + (b - a) / len * (len / (count + 1)) * j);
  }
}

// Disc that a piece can touch at some time, in world units centred on the root.
struct Sweep {
  Vec2 centre;
  double radius = 0;
};

}  // namespace

// Expects the basic fields, such as the root's scale and the children's names, to be present and
// of the right type; the checks cover the design and do not validate the JSON itself.
LevelCheckReport CheckLevelScene(const Json& scene, bool quest) {
  LevelCheckReport report;
  auto fail = [&](const std::string& what) { report.problems.push_back(what); };
  const Json& root = scene["root"];
  // Only the first scale component is read and applied to both axes, so the root must be scaled
  // uniformly.
  const double s = root["scale"][0].get<double>();
  const Json* level = FindComponent(root, "LevelObject");
  if (!level) {
    fail("root has no LevelObject");
    return report;
  }
  report.cameraType = (*level)["cameraType"].get<std::string>();
  const Json* polygon = FindComponent(root, "PolygonCollider2D");
  if (!polygon || root.value("layer", "") != "Colliders") {
    fail("root needs a PolygonCollider2D on the Colliders layer");
    return report;
  }

  // Outlines, in world units centred on the root.
  std::vector<Path> paths;
  // Unscaled copy of the outlines, kept because the checkpoint spacing applies before the root's
  // scale.
  std::vector<Path> local;
  for (const Json& p : (*polygon)["paths"]) {
    paths.push_back(ReadPath(p, s, {}));
    local.push_back(ReadPath(p, 1, {}));
    report.vertices += static_cast<int>(p.size());
  }
  if (paths.size() < 2) {
    fail("collider has no channel outlines");
    return report;
  }
  for (size_t k = 0; k < paths.size(); ++k)
    if (paths[k].size() < 4) fail("path " + std::to_string(k) + " has fewer than 4 points");
  if (auto crossing = FindCrossing(paths)) fail("outlines are not simple: " + *crossing);
  // Path 0 is the slab that the others must stay inside. The break limits this to one message per
  // path.
  for (size_t k = 1; k < paths.size(); ++k)
    for (Vec2 p : paths[k])
      if (!ContainsEvenOdd({paths[0]}, p)) {
        fail("path " + std::to_string(k) + " leaves the maze outline");
        break;
      }
  if (report.vertices > kMaxVertices) fail("too many outline points: " + std::to_string(report.vertices));

  Vec2 lo = paths[0].front(), hi = lo;
  for (Vec2 p : paths[0]) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const RasterFrame frame = RasterFrame::Covering(lo, hi, kCell, 3);
  const Mask solid = FillEvenOdd(frame, paths);
  const Mask inSlab = FillEvenOdd(frame, {paths[0]});
  Mask channel(frame.Size(), 0);
  // Even-odd filling makes the slab solid, a channel inside it empty and an island in the channel
  // solid again, so the channel is what lies in the slab without being solid.
  for (size_t k = 0; k < frame.Size(); ++k) channel[k] = inSlab[k] && !solid[k];
  const Field clearance = Clearance(frame, channel);

  // Width: every channel cell lies in a disc of the minimum width inside the channels.
  {
    // Cells with enough clearance serve as disc centres and are grown back by the radius. In a
    // channel 24 wide the clearance stays near 12, so for a minimum of 30 it holds no centre and
    // its cells count as narrow, except where discs from a wider part reach. The extra cell
    // absorbs raster error.
    const double r = kCheckedMinWidth / 2;
    Mask centres(frame.Size(), 0);
    for (size_t k = 0; k < frame.Size(); ++k) centres[k] = clearance[k] >= r;
    const Mask covered = Dilated(frame, centres, r + kCell);
    size_t narrow = 0;
    for (size_t k = 0; k < frame.Size(); ++k) narrow += channel[k] && !covered[k];
    if (narrow > 0) fail(std::to_string(narrow) + " channel cells lie in parts narrower than 30");
  }

  // Children by role.
  const Json* emitter = nullptr;
  std::vector<Sweep> sweeps;
  std::vector<std::pair<std::string, Vec2>> items;
  // Static, so that references to it stay valid when an object has no children.
  static const Json kNone = Json::array();
  const Json& children = root.contains("children") ? root["children"] : kNone;
  for (const Json& child : children) {
    const std::string name = child["name"].get<std::string>();
    const Vec2 pos = Position(child) * s;
    // The role tests are separate, not alternatives, so a child with several of these components
    // is counted under each.
    if (FindComponent(child, "FluidEmitter")) {
      if (emitter) fail("more than one emitter");
      emitter = &child;
    }
    if (FindComponent(child, "Key")) {
      report.key = true;
      items.push_back({name, pos});
    }
    if (FindComponent(child, "Star")) {
      ++report.coins;
      items.push_back({name, pos});
      if ((*FindComponent(child, "Star"))["colorID"] != 0) fail(name + " is not collected by the liquid's colour");
    }
    if (FindComponent(child, "HiddenSprite")) ++report.hiddenSprites;
    if (const Json* crystal = FindComponent(child, "Crystal")) {
      ++report.crystals;
      items.push_back({name, pos});
      const std::string ring = (*crystal)["collectProgress"].get<std::string>();
      bool found = false;
      // The reference must read as parent name, slash, child name: for a crystal named A with a
      // child B it is A/B, and B must carry a SpriteRenderer.
      for (const Json& c : child.contains("children") ? child["children"] : kNone)
        found = found || (name + "/" + c["name"].get<std::string>() == ring && FindComponent(c, "SpriteRenderer"));
      if (!found) fail(name + " does not reference its ring sprite");
    }
    if (FindComponent(child, "FluidCollider")) {
      ++report.pieces;
      const Json* shape = FindComponent(child, "PolygonCollider2D");
      if (!shape || child.value("layer", "") != "Colliders") {
        fail(name + " needs a polygon collider on the Colliders layer");
        continue;
      }
      double arm = 0;
      // The farthest vertex from the piece's own origin, so a disc of this radius covers the shape
      // at every angle.
      for (Vec2 p : ReadPath((*shape)["paths"][0], s, {})) arm = std::max(arm, Length(p));
      if (const Json* move = FindComponent(child, "Move")) {
        // Waypoints are world positions: whatever the level's turn, the piece stays within
        // their reach of the root, so the sweep is centred on the root.
        double reach = 0;
        for (const Json& p : (*move)["points"])
          reach = std::max(reach, Length(Vec2{p[0].get<double>(), p[1].get<double>()} - kRoot));
        // Waypoints are not multiplied by the scale because they are world values already. A
        // waypoint 40 from the root with an arm of 20 gives a disc of radius 60 around the root.
        sweeps.push_back({{0, 0}, reach + arm});
      } else if (FindComponent(child, "AlwaysRotate")) {
        sweeps.push_back({pos, arm});
      } else {
        fail(name + " neither moves nor turns");
      }
    }
  }
  if (quest && (report.crystals < 3 || report.crystals > 5)) fail("a quest level needs 3 to 5 crystals");
  if (!quest && report.crystals > 0) fail("crystals on a level that is not a quest level");
  if (!emitter) {
    fail("no emitter");
    return report;
  }

  // Start region: inside the channels, off the walls, the right size.
  const Json* region = FindComponent(*emitter, "PolygonCollider2D");
  if (!region || !region->value("isTrigger", false)) {
    fail("the emitter needs a trigger polygon");
    return report;
  }
  // The emitter's position is in level space, so it is scaled before it serves as the offset.
  const Path start = ReadPath((*region)["paths"][0], s, Position(*emitter) * s);
  report.emitterArea = std::fabs(TwiceSignedArea(start)) / 2;
  if (report.emitterArea < kMinEmitterArea || report.emitterArea > kMaxEmitterArea)
    fail("start region of " + std::to_string(static_cast<int>(report.emitterArea)) + " square units");
  const Mask inStart = FillEvenOdd(frame, {start});
  // The cell count is no valid index and stands for not found.
  size_t startCell = frame.Size();
  bool offWalls = true;
  for (size_t k = 0; k < frame.Size(); ++k) {
    if (!inStart[k]) continue;
    // A cell too close to a wall fails the region and is also passed over as the seed of the flood
    // fill, which is the first cell with enough margin.
    if (!channel[k] || clearance[k] < kEmitterMargin) offWalls = false;
    else if (startCell == frame.Size()) startCell = k;
  }
  if (!offWalls) fail("start region comes within 3 units of a wall");
  if (startCell == frame.Size()) {
    fail("start region is empty");
    return report;
  }

  // Reach: with or without the pieces in the way, the liquid reaches every channel cell.
  const Mask reached = FloodFill(frame, channel, startCell);
  Mask open = channel;
  // Blocks the full disc of every piece at once, a harsher case than any single moment of play, so
  // a route that survives is open wherever the pieces stand.
  for (size_t k = 0; k < frame.Size(); ++k)
    for (const Sweep& w : sweeps)
      if (Distance(frame.Centre(k), w.centre) <= w.radius) open[k] = 0;
  const Mask reachedAround = FloodFill(frame, open, startCell);
  // A pocket is channel unreachable even without pieces. Cut counts cells outside the discs that
  // are unreachable once the discs are blocked, so the swept cells themselves do not count, while
  // a pocket outside the discs counts in both.
  size_t cut = 0, pocket = 0;
  for (size_t k = 0; k < frame.Size(); ++k) {
    pocket += channel[k] && !reached[k];
    cut += open[k] && !reachedAround[k];
  }
  if (pocket > 0) fail(std::to_string(pocket) + " channel cells cannot be reached from the start");
  if (cut > 0) fail("pieces can cut off " + std::to_string(cut) + " channel cells");
  // A disc of radius 20 needs a clearance of 50 at its centre, which leaves a ring 30 wide around
  // it.
  for (const Sweep& w : sweeps) {
    int i = 0, j = 0;
    if (!frame.CellOf(w.centre, &i, &j) || clearance[frame.Index(i, j)] < w.radius + kPieceFreeRing)
      fail("a piece leaves less than a channel's width free in its chamber");
  }

  // Checkpoints: each lies on a wall beside reached channel.
  std::vector<Vec2> checkpoints;
  // Starts at 1 because the slab outline gets no checkpoints.
  for (size_t k = 1; k < local.size(); ++k) AddCheckpoints(local[k], checkpoints);
  report.checkpoints = static_cast<int>(checkpoints.size());
  // Two units at 0.5 per cell make 4 cells, so the search covers a 9 × 9 square around the
  // checkpoint. The point lies on a wall, and its own cell may therefore be solid.
  const int reach = static_cast<int>(std::ceil(kCheckpointReach / kCell));
  int unreached = 0;
  for (Vec2 c : checkpoints) {
    int i = 0, j = 0;
    frame.CellOf(c * s, &i, &j);
    bool ok = false;
    for (int dj = -reach; dj <= reach && !ok; ++dj)
      for (int di = -reach; di <= reach && !ok; ++di) {
        const int ni = i + di, nj = j + dj;
        // The range tests come before the lookup, since the square can extend past the raster's
        // edge.
        ok = ni >= 0 && nj >= 0 && ni < frame.nx && nj < frame.ny && reached[frame.Index(ni, nj)];
      }
    unreached += !ok;
  }
  if (unreached > 0) fail(std::to_string(unreached) + " checkpoints lie beyond the liquid's reach");

  // Collectibles: in reached channel, clear of walls and pieces.
  for (const auto& [name, pos] : items) {
    int i = 0, j = 0;
    if (!frame.CellOf(pos, &i, &j) || !reached[frame.Index(i, j)] || clearance[frame.Index(i, j)] < kItemClearance)
      fail(name + " is not in a reachable channel spot");
    for (const Sweep& w : sweeps)
      if (Distance(pos, w.centre) < w.radius + 6) fail(name + " lies where a piece sweeps");
  }
  return report;
}

}  // namespace levelgen
