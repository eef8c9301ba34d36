// Fluid: the particle operations (adding, moving, freezing, recolouring, turning and measuring
// the liquid). Indices passed in must name live particles.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/core/random.h"
#include "engine/physics2d/collider2d.h"
#include "fluid/fluid.h"
#include "fluid/fluid_vectors.h"

namespace fm {

namespace {

// How far outside the view a particle must be to be frozen.
constexpr float kOffScreenMargin = 100.0f;

}  // namespace

// When the liquid is full this changes nothing and returns the index of the last live particle.
// The result alone does not tell an added particle from a dropped one; compare particlesCount
// before and after.
std::int32_t Fluid::AddParticle(Vector2 pos, Vector2 velocity, std::uint16_t colorID) {
  if (particlesCount >= capacity()) return particlesCount - 1;
  FluidParticle& particle = particles[static_cast<std::size_t>(particlesCount)];
  // The slot may hold a particle from before RemoveAllParticles, which resets counts and leaves
  // the records. Without this, an old density or frozen flag would carry over.
  particle = FluidParticle{};
  particle.pos = ToFluid(pos);
  particle.prevPos = ToFluid(pos);
  particle.velocity = ToFluid(velocity);
  particle.index = static_cast<std::uint16_t>(particlesCount);
  particle.color = colorID;
  return particlesCount++;
}

// The other overload checks the index, sets both positions and clears the force; only the velocity
// is left to set here.
void Fluid::MoveParticleTo(std::int32_t idx, Vector2 pos, Vector2 velocity) {
  MoveParticleTo(idx, pos);
  particles[static_cast<std::size_t>(idx)].velocity = ToFluid(velocity);
}

// Setting prevPos along with pos matters because the keep-inside methods return a particle to
// prevPos; an old value would throw it back to where it came from. The velocity is kept.
void Fluid::MoveParticleTo(std::int32_t idx, Vector2 pos) {
  assert(idx >= 0 && idx < particlesCount);
  FluidParticle& particle = particles[static_cast<std::size_t>(idx)];
  particle.pos = ToFluid(pos);
  particle.prevPos = ToFluid(pos);
  particle.force = FluidVector2{0.0f, 0.0f};
}

// Reuses the live particles in the half-open range [startIdx, endIdx) and adds none. Each lands at
// a random point within radius of center and is unfrozen, whether or not it was frozen.
void Fluid::EmitParticles(std::int32_t startIdx, std::int32_t endIdx, Vector2 center, float radius,
                          Vector2 velocity) {
  for (std::int32_t idx = startIdx; idx < endIdx; ++idx) {
    MoveParticleTo(idx, center + radius * Random::insideUnitCircle(), velocity);
    UnfreezeParticle(idx);
  }
}

// Releases frozen particles in index order until maxCount are out. With 8 frozen and a maxCount of
// 5, the first five move and three stay frozen.
void Fluid::EmitFreezedParticles(std::int32_t maxCount, Vector2 center, float radius, Vector2 velocity) {
  if (maxCount <= 0) return;
  std::int32_t emitted = 0;
  for (std::int32_t idx = 0; idx < particlesCount; ++idx) {
    if (particles[static_cast<std::size_t>(idx)].freezed == 0) continue;
    EmitParticles(idx, idx + 1, center, radius, velocity);
    if (++emitted == maxCount) return;
  }
  // Reached only when the scan ends before maxCount, which means that no live particle is still
  // frozen.
  freezedCount = 0;
}

// Returns the frozen share of the live particles, 0.25 for one of four. The flag is tested first
// so that freezing a particle twice counts it once; freezedCount must match the number of flags
// set.
float Fluid::FreezeParticle(std::int32_t idx) {
  assert(idx >= 0 && idx < particlesCount);
  FluidParticle& particle = particles[static_cast<std::size_t>(idx)];
  if (particle.freezed == 0) {
    particle.freezed = 1;
    ++freezedCount;
  }
  return static_cast<float>(freezedCount) / static_cast<float>(particlesCount);
}

// Mirrors FreezeParticle: a particle that is not frozen leaves the count alone, and the new share
// is returned.
float Fluid::UnfreezeParticle(std::int32_t idx) {
  assert(idx >= 0 && idx < particlesCount);
  FluidParticle& particle = particles[static_cast<std::size_t>(idx)];
  if (particle.freezed > 0) {
    particle.freezed = 0;
    --freezedCount;
  }
  return static_cast<float>(freezedCount) / static_cast<float>(particlesCount);
}

void Fluid::FreezeParticlesOutsideScreen() {
  const Camera* camera = _camera.get();
  if (camera == nullptr) return;
  // Viewport corners (0, 0) and (1, 1) are the lower left and upper right of the view.
  const Vector3 min = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
  const Vector3 max = camera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
  FreezeParticlesOutsideRect({min.x, min.y}, {max.x, max.y});
}

// Freezes what lies beyond the rectangle widened by the margin on each side. It never unfreezes,
// so a particle that is back inside stays frozen until UnfreezeParticle or an emit method releases
// it.
void Fluid::FreezeParticlesOutsideRect(Vector2 min, Vector2 max) {
  for (std::int32_t idx = 0; idx < particlesCount; ++idx) {
    const FluidVector2 p = particles[static_cast<std::size_t>(idx)].pos;
    if (p.x < min.x - kOffScreenMargin || p.x > max.x + kOffScreenMargin || p.y < min.y - kOffScreenMargin ||
        p.y > max.y + kOffScreenMargin) {
      FreezeParticle(idx);
    }
  }
}

// Resets counts only. The records stay in the arrays, and AddParticle clears each slot as it is
// taken again.
void Fluid::RemoveAllParticles() {
  particlesCount = 0;
  freezedCount = 0;
  springsCount = 0;
}

// Measures the gap between the particle and the collider's closest point. A gap below
// kKeepInsideDistance is tolerated; from that distance on, the particle returns to prevPos.
void Fluid::KeepParticleInsideCollider(std::int32_t pid, const Collider2D& hit) {
  assert(pid >= 0 && pid < particlesCount);
  FluidParticle& particle = particles[static_cast<std::size_t>(pid)];
  const Vector2 position = ToVector(particle.pos);
  const Vector2 offset = position - hit.ClosestPoint(position);
  if (std::sqrt(offset.x * offset.x + offset.y * offset.y) < kKeepInsideDistance) return;
  particle.pos = particle.prevPos;
}

// Unlike the single-particle version this allows no gap: failing the overlap test is enough. The
// particle ends up inside only if its prevPos was inside.
void Fluid::KeepParticlesInsideCollider(const Collider2D& collider) {
  for (std::int32_t idx = 0; idx < particlesCount; ++idx) {
    FluidParticle& particle = particles[static_cast<std::size_t>(idx)];
    if (!collider.OverlapPoint(ToVector(particle.pos))) particle.pos = particle.prevPos;
  }
}

// Turns pos counterclockwise for a positive angle and ignores the anchor's z. prevPos and velocity
// keep their old values. Turning (3, 1) by 90 degrees about (1, 1) takes the offset (2, 0) to (0,
// 2), giving (1, 3).
void Fluid::RotateAllParticlesAroundPoint(Vector3 anchor, float degree) {
  const float radians = degree * kDeg2Rad;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  for (std::int32_t idx = 0; idx < particlesCount; ++idx) {
    FluidVector2& p = particles[static_cast<std::size_t>(idx)].pos;
    const float dx = p.x - anchor.x;
    const float dy = p.y - anchor.y;
    p.x = anchor.x + (dx * cosine - dy * sine);
    p.y = anchor.y + (dx * sine + dy * cosine);
  }
}

// Shifts prevPos with pos, so the step between the two stays the same and the shift does not look
// like motion.
void Fluid::MoveAllParticles(Vector2 movement) {
  for (std::int32_t idx = 0; idx < particlesCount; ++idx) {
    FluidParticle& particle = particles[static_cast<std::size_t>(idx)];
    particle.pos = ToFluid(ToVector(particle.pos) + movement);
    particle.prevPos = ToFluid(ToVector(particle.prevPos) + movement);
  }
}

// With no live particles this divides zero by zero and gives NaN, so check particlesCount first.
Vector2 Fluid::GetAveragePosition() const {
  Vector2 sum{0.0f, 0.0f};
  for (std::int32_t idx = 0; idx < particlesCount; ++idx) sum += ToVector(particles[static_cast<std::size_t>(idx)].pos);
  return sum / static_cast<float>(particlesCount);
}

Bounds Fluid::GetBounds() const {
  constexpr float kFar = std::numeric_limits<float>::max();
  // Starting from crossed extremes lets the first particle set both corners. With no particles
  // they stay crossed and the box has no meaning.
  Vector2 min{kFar, kFar};
  Vector2 max{-kFar, -kFar};
  for (std::int32_t idx = 0; idx < particlesCount; ++idx) {
    const FluidVector2 p = particles[static_cast<std::size_t>(idx)].pos;
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  return Bounds({(max.x + min.x) / 2.0f, (max.y + min.y) / 2.0f, 0.0f}, {max.x - min.x, max.y - min.y, 0.0f});
}

void Fluid::SetParticleColor(std::int32_t pid, std::uint16_t colorID) {
  assert(pid >= 0 && pid < particlesCount);
  particles[static_cast<std::size_t>(pid)].color = colorID;
}

// Compares squared distances to spare the root. A particle exactly at the radius is left out; pid
// itself is at distance zero and is recoloured for any radius but zero.
void Fluid::SetParticlesColorInRadius(std::int32_t pid, float radius, std::uint16_t colorID) {
  assert(pid >= 0 && pid < particlesCount);
  const Vector2 center = ToVector(particles[static_cast<std::size_t>(pid)].pos);
  for (std::int32_t idx = 0; idx < particlesCount; ++idx) {
    FluidParticle& particle = particles[static_cast<std::size_t>(idx)];
    const Vector2 offset = ToVector(particle.pos) - center;
    if (offset.x * offset.x + offset.y * offset.y < radius * radius) particle.color = colorID;
  }
}

// Recolours both ends of each pair that names pid, so pid takes the colour as well, provided that
// some record names it.
void Fluid::SetParticlesNeigbourColor(std::int32_t pid, std::uint16_t colorID) {
  assert(pid >= 0 && pid < particlesCount);
  // The whole array: records past pairsCount still hold pairs of earlier searches.
  for (const FluidPair& pair : allPairs) {
    if (pair.i1 != pid && pair.i2 != pid) continue;
    particles[pair.i1].color = colorID;
    particles[pair.i2].color = colorID;
  }
}

std::uint16_t Fluid::GetMostPopularColor() {
  colorCounts_.assign(knownColors.size(), 0);  // allocates only when the palette grows
  for (std::int32_t idx = 0; idx < particlesCount; ++idx) {
    const std::uint16_t color = particles[static_cast<std::size_t>(idx)].color;
    assert(color < colorCounts_.size() && "colour id outside knownColors");
    // Where asserts are compiled out, this skips an id outside the palette instead of writing past
    // the counts.
    if (color < colorCounts_.size()) ++colorCounts_[color];
  }
  std::size_t best = 0;
  for (std::size_t id = 1; id < colorCounts_.size(); ++id) {
    // The strict comparison lets the lower id win a tie: colours 0, 1, 1, 0 give 0. With no live
    // particles the result is also 0.
    if (colorCounts_[id] > colorCounts_[best]) best = id;
  }
  return static_cast<std::uint16_t>(best);
}

void Fluid::SetForce(std::int32_t pid, Vector2 force) {
  assert(pid >= 0 && pid < particlesCount);
  particles[static_cast<std::size_t>(pid)].force = ToFluid(force);
}

// Replaces the springs with one for each pair of a fresh neighbour search, at rest at the pair's
// present distance. pairsCount and allPairs are overwritten on the way. The springs array is as
// long as allPairs, so one spring per pair fits.
void Fluid::RememberCurrentFluidShape() {
  springsCount = 0;
  pairsCount = UpdateNeighbours();
  for (std::int32_t k = 0; k < pairsCount; ++k) {
    const FluidPair& pair = allPairs[static_cast<std::size_t>(k)];
    const Vector2 offset = ToVector(particles[pair.i2].pos) - ToVector(particles[pair.i1].pos);
    springs[static_cast<std::size_t>(springsCount++)] =
        FluidSpring{std::sqrt(offset.x * offset.x + offset.y * offset.y), pair.i1, pair.i2};
  }
}

}  // namespace fm
