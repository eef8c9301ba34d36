// Grid candidates: nodes on a (possibly jittered) square lattice, links to the four
// neighbours and, in the diagonal style, one diagonal per lattice square; chambers cover
// 2 × 2 blocks of nodes.
#include <algorithm>
#include <cmath>

#include "tools/levelgen/candidate_graph.h"

namespace levelgen {
namespace {

// Lowest column and row of a 2 × 2 block, which covers columns c and c + 1 and rows r and r + 1.
struct Block {
  int c = 0;
  int r = 0;
};

}  // namespace

// Nodes come first, then links, then chambers that claim nodes already in the graph. The rng calls
// are part of this order, so moving or adding one changes what a seed produces.
CandidateGraph BuildGridCandidates(const LevelPlan& plan, Rng& rng) {
  CandidateGraph g;
  g.size = plan.size;
  const Vec2 interior = plan.size - Vec2{2 * kBorderWall, 2 * kBorderWall};
  int cols = std::max(2, static_cast<int>(interior.x / plan.pitch));
  int rows = std::max(2, static_cast<int>(interior.y / plan.pitch));
  if (plan.paddle) {
    // A central chamber needs an even count; add a node column rather than lose one.
    auto even = [&](int n, double span) {
      if (n % 2 == 0) return n;
      // Seven columns become eight only if span / 8 still holds the widest corridor plus a wall;
      // otherwise they become six.
      return span / (n + 1) >= plan.widthMax + kMinWall ? n + 1 : std::max(2, n - 1);
    };
    cols = even(cols, interior.x);
    rows = even(rows, interior.y);
  }
  g.cols = cols;
  g.rows = rows;
  const double px = interior.x / cols, py = interior.y / rows, pitch = std::min(px, py);
  const double jitter = 0.0;  // straight lattice; organic mazes get their curves from smoothing
  const Vec2 origin = plan.size * -0.5 + Vec2{kBorderWall, kBorderWall};
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const Vec2 base = origin + Vec2{(c + 0.5) * px, (r + 0.5) * py};
      g.AddNode(base + Vec2{rng.Range(-jitter, jitter), rng.Range(-jitter, jitter)});
    }
  }
  // Must match the row-by-row order of the AddNode loop, since links and chambers address nodes by
  // this number.
  auto id = [cols](int c, int r) { return r * cols + c; };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (c + 1 < cols) g.AddLink(id(c, r), id(c + 1, r));
      if (r + 1 < rows) g.AddLink(id(c, r), id(c, r + 1));
      // One of the two diagonals at most is added, so links never cross inside a lattice square.
      // Other styles stop before the draw and use no random number here.
      if (plan.style == MazeStyle::Diagonal && c + 1 < cols && r + 1 < rows && rng.Chance(0.55)) {
        if (rng.Chance(0.5)) g.AddLink(id(c, r), id(c + 1, r + 1));
        else g.AddLink(id(c + 1, r), id(c, r + 1));
      }
    }
  }
  if (plan.style == MazeStyle::Path) return g;

  // Chambers: discs over 2 × 2 blocks, kept one node apart from each other.
  const double radius =
      std::min({1.5 * pitch - plan.widthMax / 2 - kMinWall, 0.8 * pitch, 64.0});
  // With equal spacing the block's nodes lie 0.7071 pitch from its centre, and the disc must reach
  // about 4 units past them. Pitch 40 needs 32.3 but allows at most 32, so there are no chambers;
  // pitch 60 needs 46.4 and allows up to 48.
  if (radius < 0.7072 * pitch + 4 || cols * rows < 12) return g;
  std::vector<uint8_t> taken(static_cast<size_t>(cols * rows), 0);
  // Tests the block and the ring of nodes around it: with columns 0 and 1 taken, a block at column
  // 2 is refused and one at column 3 fits. Positions off the lattice are skipped in the loop, so
  // the final line rejects blocks that stick out.
  auto fits = [&](Block b) {
    for (int r = b.r - 1; r <= b.r + 2; ++r)
      for (int c = b.c - 1; c <= b.c + 2; ++c)
        if (c >= 0 && r >= 0 && c < cols && r < rows && taken[id(c, r)]) return false;
    return b.c >= 0 && b.r >= 0 && b.c + 1 < cols && b.r + 1 < rows;
  };
  // Call only after fits has accepted the block, because nothing is checked here. The returned
  // index is also what nodeRoom stores for the four nodes.
  auto place = [&](Block b) {
    MazeRoom room;
    const int index = static_cast<int>(g.rooms.size());
    Vec2 centre;
    for (int r = b.r; r <= b.r + 1; ++r) {
      for (int c = b.c; c <= b.c + 1; ++c) {
        taken[id(c, r)] = 1;
        const int n = id(c, r);
        g.nodes[n] = origin + Vec2{(c + 0.5) * px, (r + 0.5) * py};
        g.nodeRoom[n] = index;
        centre += g.nodes[n] * 0.25;
      }
    }
    room.centre = centre;
    room.radius = radius;
    g.rooms.push_back(room);
    return index;
  };
  std::vector<Block> spots;
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < cols; ++c) spots.push_back({c, r});
  // Shuffled once; each later search takes the first spot in this order that still fits.
  rng.Shuffle(spots);
  auto placeAnywhere = [&]() -> int {
    for (Block b : spots)
      if (fits(b)) return place(b);
    return -1;
  };

  // The paddle goes first because it needs the exact centre, which is columns 2 and 3 of 6. Start,
  // rotors and plain rooms then share what is left, and a chamber that finds no spot is dropped
  // silently.
  if (plan.paddle && radius - kPieceGap >= kPaddleHalfLength) {
    const Block centreBlock{cols / 2 - 1, rows / 2 - 1};
    if (fits(centreBlock)) g.rooms[place(centreBlock)].paddle = true;
  }
  if (plan.startRoom) {
    const int r = placeAnywhere();
    if (r >= 0) g.rooms[r].start = true;
  }
  for (int k = 0; k < plan.rotors && radius - kPieceGap >= kMinRotorArm; ++k) {
    const int r = placeAnywhere();
    if (r >= 0) g.rooms[r].rotor = true;
  }
  for (int k = 0; k < plan.rooms; ++k) {
    const int r = placeAnywhere();
    if (r >= 0 && rng.Chance(plan.pillarChance) && radius - kPieceGap >= 8)
      g.rooms[r].pillar = std::min(13.0, radius - kPieceGap);
  }
  return g;
}

}  // namespace levelgen
