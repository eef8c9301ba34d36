// The per-step collision pass of the ground field: particles against the walls of their cell,
// and the recovery of particles that got inside solid ground.
#include <algorithm>
#include <bit>
#include <cmath>

#include "fluid/solver/cpu_features.h"
#include "fluid/solver/ground_field.h"
#include "fluid/solver/lanes.h"
#include "fluid/solver/neighbour_search.h"

namespace fluid_solver {
namespace {

// Sample ladders of the recovery rays, in texture cells.
constexpr float kRayStep = 0.1f;
constexpr int32_t kWallSearchFirstStep = 5;  // the wall search starts half a cell out
// Moves whose direction is this close to the wall's (cross product) never count as crossing.
constexpr float kParallelCross = 0.1f;

float Cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// Whether the path p1 -> p2 crosses the wall q1 -> q2 (ends included).
bool PathCrosses(FluidVector2 p1, FluidVector2 p2, FluidVector2 q1, FluidVector2 q2) {
  const float rx = p2.x - p1.x;
  const float ry = p2.y - p1.y;
  const float sx = q2.x - q1.x;
  const float sy = q2.y - q1.y;
  const float denominator = Cross(rx, ry, sx, sy);
  if (std::fabs(denominator) < kParallelCross) return false;
  const float qx = q1.x - p1.x;
  const float qy = q1.y - p1.y;
  const float t = Cross(qx, qy, sx, sy) / denominator;
  const float u = Cross(qx, qy, rx, ry) / denominator;
  return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

// Particles a block at a time: those whose cells are not free, with their cells' places.
constexpr int32_t kOccupiedBlock = 64;
struct OccupiedCells {
  const FluidParticle* particles;
  const CellGrid* grid;
  // GroundField::ToTexture under the pass's rotation.
  FluidVector2 worldOffset;
  float scale;
  float cosine;
  float sine;
  FluidVector2 textureOffset;
  int32_t listed[kOccupiedBlock];
  int32_t places[kOccupiedBlock];
};

// Lists the particles first ... last - 1 whose cells are not free and returns how many there
// are, without a branch per particle. GroundField::ToTexture and CellGrid::Locate for four
// particles at a time: each lane computes their IEEE operations, and the conversion through
// double is exact as in Locate. A last group of fewer than four repeats its last particle.
[[gnu::always_inline]] inline int32_t ListOccupied(OccupiedCells& block, int32_t first,
                                                   int32_t last) {
  using Doubles = double __attribute__((vector_size(32)));
  const CellGrid& grid = *block.grid;
  const Lanes scale = Splat(block.scale);
  const Lanes cosine = Splat(block.cosine);
  const Lanes sine = Splat(block.sine);
  const Lanes lastX = Splat(static_cast<float>(grid.Width()) - 0.5f);
  const Lanes lastY = Splat(static_cast<float>(grid.Height()) - 0.5f);
  const Lanes zero = Splat(0.0f);
  int32_t n = 0;
  for (int32_t i = first; i < last; i += kLanes) {
    LanePair p[kLanes];
    for (int32_t lane = 0; lane < kLanes; ++lane) {
      p[lane] = LoadPair(block.particles[std::min(i + lane, last - 1)].pos);
    }
    Lanes px;
    Lanes py;
    Transpose(p[0], p[1], p[2], p[3], &px, &py);
    const Lanes x = (px + block.worldOffset.x) * scale;
    const Lanes y = (py + block.worldOffset.y) * scale;
    const Lanes tx = x * cosine - y * sine + block.textureOffset.x;
    const Lanes ty = x * sine + y * cosine + block.textureOffset.y;
    const LaneMask inside = (tx > -0.5f) & (tx < lastX) & (ty > -0.5f) & (ty < lastY);
    const LaneMask cx = __builtin_convertvector(
        __builtin_convertvector(inside ? tx : zero, Doubles) + 0.5, LaneMask);
    const LaneMask cy = __builtin_convertvector(
        __builtin_convertvector(inside ? ty : zero, Doubles) + 0.5, LaneMask);
    const LaneMask place = inside ? cy * grid.Width() + cx : LaneMask{-1, -1, -1, -1};
    const int32_t lanes = std::min(kLanes, last - i);
    for (int32_t lane = 0; lane < lanes; ++lane) {
      block.listed[n] = i + lane;
      block.places[n] = place[lane];
      n += grid.KindAt(place[lane]) != CellKind::kFree ? 1 : 0;
    }
  }
  return n;
}

int32_t ListOccupiedPortable(OccupiedCells& block, int32_t first, int32_t last) {
  return ListOccupied(block, first, last);
}

FLUID_SOLVER_AVX2_BUILD int32_t ListOccupiedAvx2(OccupiedCells& block, int32_t first,
                                                 int32_t last) {
  return ListOccupied(block, first, last);
}

}  // namespace

void GroundField::Collide(FluidParticle* particles, int32_t count, float r, float rotation) {
  SetRotation(rotation);
  // The walls mapped by earlier passes hold as long as the rotation and the radius stay the
  // same, as they do while the level rests; any other pass maps the walls it meets anew.
  const uint32_t rotationBits = std::bit_cast<uint32_t>(rotation);
  const uint32_t rBits = std::bit_cast<uint32_t>(r);
  if (pass_ == 0 || rotationBits != mappedRotation_ || rBits != mappedR_) {
    mappedRotation_ = rotationBits;
    mappedR_ = rBits;
    if (++pass_ == 0) {  // after 2^32 changes: forget every mapping
      for (WorldSegment& w : world_) w.pass = 0;
      pass_ = 1;
    }
  }
  // Most particles are in free cells and need nothing. A block at a time, the others are listed
  // first without a branch per particle, whose outcome the processor could not foresee; a
  // particle's resolve touches no other particle, so the order of the resolves is unchanged.
  OccupiedCells block;
  block.particles = particles;
  block.grid = &grid_;
  block.worldOffset = settings_.worldCollisionOffset;
  block.scale = settings_.world2collisionScale;
  block.cosine = cos_;
  block.sine = sin_;
  block.textureOffset = settings_.textureOffset;
  for (int32_t first = 0; first < count; first += kOccupiedBlock) {
    const int32_t last = std::min(count, first + kOccupiedBlock);
    const int32_t n = RunBuild(ListOccupiedPortable, ListOccupiedAvx2, block, first, last);
    for (int32_t k = 0; k < n; ++k) {
      ResolveParticle(particles[block.listed[k]], block.places[k], r);
    }
  }
}

void GroundField::ResolveParticle(FluidParticle& particle, int32_t place, float r) {
  const GroundCell& cell = grid_.AtPlace(place);
  if (cell.kind == CellKind::kSolid) {
    ResolveInsideSolid(particle, r);
    return;
  }
  if (cell.segment1 != nullptr) CollideSegment(particle, *cell.segment1, r);
  if (cell.segment2 != nullptr) CollideSegment(particle, *cell.segment2, r);
}

void GroundField::ResolveInsideSolid(FluidParticle& particle, float r) {
  const FluidVector2 now = ToTexture(particle.pos);
  const FluidVector2 start = ToTexture(particle.prevPos);
  const float dx = now.x - start.x;
  const float dy = now.y - start.y;
  const float length = std::sqrt(dx * dx + dy * dy) + kTinyDistance;
  const FluidVector2 dir{dx / length, dy / length};
  const int32_t width = grid_.Width();
  const int32_t height = grid_.Height();

  // The wall cell the particle passed on its way in, counted in texture cells.
  const float wallReach = 3.0f * r;
  for (int32_t step = kWallSearchFirstStep;; ++step) {
    const float t = static_cast<float>(step) * kRayStep;
    if (!(t < wallReach)) break;
    int32_t cx = 0;
    int32_t cy = 0;
    if (!CellIndex(start.x + dir.x * t, width, &cx) || !CellIndex(start.y + dir.y * t, height, &cy)) {
      continue;
    }
    const GroundCell& cell = grid_.At(cx, cy);
    if (cell.kind != CellKind::kWall) continue;
    particle.pos = ToWorld(FluidVector2{static_cast<float>(cx), static_cast<float>(cy)});
    if (cell.segment1 != nullptr) CollideSegment(particle, *cell.segment1, r);
    if (cell.segment2 != nullptr) CollideSegment(particle, *cell.segment2, r);
    return;
  }

  // No wall nearby: put the particle r beyond the first wall sample of a longer ray (or its
  // previous position), on the side away from where it is now.
  FluidVector2 anchor = start;
  const float fallbackReach = 2.0f * r + 2.0f;
  for (int32_t step = 1;; ++step) {
    const float t = static_cast<float>(step) * kRayStep;
    if (!(t < fallbackReach)) break;
    const FluidVector2 sample{start.x + dir.x * t, start.y + dir.y * t};
    const GroundCell* cell = grid_.Find(sample.x, sample.y);
    if (cell != nullptr && cell->kind == CellKind::kWall) {
      anchor = sample;
      break;
    }
  }
  const FluidVector2 w = ToWorld(anchor);
  const float ax = w.x - particle.pos.x;
  const float ay = w.y - particle.pos.y;
  const float away = std::sqrt(ax * ax + ay * ay) + kTinyDistance;
  particle.pos = FluidVector2{w.x + r * ax / away, w.y + r * ay / away};
}

void GroundField::CollideSegment(FluidParticle& particle, const GroundSegment& segment,
                                 float r) {
  WorldSegment& w = world_[segment.id];
  if (w.pass != pass_) {
    w.wall = PrepareWall(ToWorld(segment.a), ToWorld(segment.b), ToWorldDirection(segment.normal),
                         r);
    w.pass = pass_;
  }
  particle.pos = CollideWithWall(particle.pos, particle.prevPos, w.wall);
}

WallContact PrepareWall(FluidVector2 wallA, FluidVector2 wallB, FluidVector2 n, float r) {
  WallContact wall{};
  // The wall shifted against its normal by r: centres keep 2r from that line.
  wall.a = FluidVector2{wallA.x - n.x * r, wallA.y - n.y * r};
  wall.b = FluidVector2{wallB.x - n.x * r, wallB.y - n.y * r};
  wall.n = n;
  wall.contact = 2.0f * r;
  wall.tangentA = Cross(n.x, n.y, wall.a.x, wall.a.y);
  wall.tangentB = Cross(n.x, n.y, wall.b.x, wall.b.y);
  // The ends of a finite wall are never NaN, so these are fmin and fmax without a library call.
  wall.low = wall.tangentA < wall.tangentB ? wall.tangentA : wall.tangentB;
  wall.high = wall.tangentA > wall.tangentB ? wall.tangentA : wall.tangentB;
  return wall;
}

FluidVector2 CollideWithWall(FluidVector2 pos, FluidVector2 prevPos, FluidVector2 wallA,
                             FluidVector2 wallB, FluidVector2 n, float r) {
  return CollideWithWall(pos, prevPos, PrepareWall(wallA, wallB, n, r));
}

FluidVector2 CollideWithWall(FluidVector2 pos, FluidVector2 prevPos, const WallContact& wall) {
  const FluidVector2 a = wall.a;
  const FluidVector2 b = wall.b;
  const FluidVector2 n = wall.n;
  const float contact = wall.contact;
  const float low = wall.low;
  const float high = wall.high;
  const float s = n.x * (pos.x - a.x) + n.y * (pos.y - a.y);
  const float tangentC = Cross(n.x, n.y, pos.x, pos.y);

  FluidVector2 push{0.0f, 0.0f};
  float separation = 0.0f;
  if (tangentC >= low && tangentC <= high) {
    if (std::fabs(s) - contact > 0.0f) return pos;
    // The shifted line repels from both sides: a centre behind it is pushed further in, where
    // the recovery from inside the ground takes over (pushing it out instead would be undone by
    // the tunnelling guard and pin it in place).
    push = s > 0.0f ? FluidVector2{-n.x, -n.y} : n;
    separation = std::fabs(s) - contact;
  } else {
    const bool beforeLow = tangentC < low;
    if ((beforeLow ? low - tangentC : tangentC - high) > contact) return pos;
    const FluidVector2 end = (beforeLow == (wall.tangentA <= wall.tangentB)) ? a : b;
    const float ex = end.x - pos.x;
    const float ey = end.y - pos.y;
    const float d2 = ex * ex + ey * ey;
    if (d2 >= contact * contact) return pos;
    const float d = std::sqrt(d2);
    if (d > 0.0f) push = FluidVector2{ex / d, ey / d};
    separation = d - contact;
  }
  const FluidVector2 moved{pos.x + push.x * separation, pos.y + push.y * separation};
  // A move that came through the wall from behind is undone.
  return PathCrosses(prevPos, moved, a, b) ? prevPos : moved;
}

}  // namespace fluid_solver
