// The per-step collision pass of the ground field: particles against the walls of their cell,
// and the recovery of particles that got inside solid ground.
#include <algorithm>
#include <bit>
#include <cmath>

#include "fluid/solver/ground_field.h"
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
  constexpr int32_t kBlock = 64;
  int32_t listed[kBlock];
  int32_t places[kBlock];
  for (int32_t first = 0; first < count; first += kBlock) {
    const int32_t last = std::min(count, first + kBlock);
    int32_t n = 0;
    for (int32_t i = first; i < last; ++i) {
      const FluidVector2 t = ToTexture(particles[i].pos);
      const int32_t place = grid_.Locate(t.x, t.y);
      listed[n] = i;
      places[n] = place;
      n += grid_.KindAt(place) != CellKind::kFree ? 1 : 0;
    }
    for (int32_t k = 0; k < n; ++k) ResolveParticle(particles[listed[k]], places[k], r);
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
