/*
 * Moves the particles through the parts of a time step that lie outside neighbour search and
 * relaxation. Viscosity changes velocities, forces and gravity then turn into velocity and a first
 * move, springs shift positions directly, and the velocity is finally derived again from the
 * distance covered. That last step relies on ApplyForcesAndAdvance having saved prevPos earlier in
 * the same step, so position changes made in between count as velocity. Viscosity comes in two
 * forms with one formula: pair by pair in array order, or four pairs at once from a grouping.
 */
#include "fluid/solver/time_step.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "fluid/solver/cpu_features.h"
#include "fluid/solver/lanes.h"

namespace fluid_solver {
namespace {

// The direction and q of four pairs, one lane per pair, from their first 16 bytes (GroupedPair).
[[gnu::always_inline]] inline void LoadPairValues(const Lanes p[kLanes], Lanes* nx, Lanes* ny,
                                              Lanes* q) {
  // With nx, ny and q in lanes 1 to 3 of each pair, this gathers nx0, nx1, ny0, ny1; the shuffles
  // after it join the halves into four nx, four ny and four q. Lane 0 is not used.
  const Lanes direction01 = __builtin_shufflevector(p[0], p[1], 1, 5, 2, 6);
  const Lanes direction23 = __builtin_shufflevector(p[2], p[3], 1, 5, 2, 6);
  const Lanes q01 = __builtin_shufflevector(p[0], p[1], 3, 7, 3, 7);
  const Lanes q23 = __builtin_shufflevector(p[2], p[3], 3, 7, 3, 7);
  *nx = __builtin_shufflevector(direction01, direction23, 0, 1, 4, 5);
  *ny = __builtin_shufflevector(direction01, direction23, 2, 3, 6, 7);
  *q = __builtin_shufflevector(q01, q23, 0, 1, 4, 5);
}

// Where frozen particles are parked: far from the play area and from each other.
constexpr int32_t kParkingBase = 100000;
// The array index picks the spot: index 3 is parked at (103000, 103000).
constexpr int32_t kParkingSpacing = 1000;
// f32 machine epsilon, added to spring lengths before dividing by them.
constexpr float kSpringEpsilon = 1.1920929e-07f;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

}  // namespace

// Setting prevPos along with pos matters: otherwise UpdateVelocities would read the jump to the
// parking spot as an enormous velocity.
void ParkFrozenParticles(FluidParticle* particles, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    FluidParticle& p = particles[i];
    if (p.freezed < 1) continue;
    const auto v = static_cast<float>(kParkingBase + kParkingSpacing * i);
    p.pos = p.prevPos = FluidVector2{v, v};
    p.velocity = p.force = FluidVector2{0.0f, 0.0f};
  }
}

// Works in place, so a pair sees the velocities left by the pairs before it, and reordering the
// array changes the result. What one particle loses the other gains, which keeps the sum of their
// velocities up to rounding.
void ApplyViscosity(FluidParticle* particles, const FluidPair* pairs, int32_t pairCount,
                    const FluidSimulationPars& pars, float dt) {
  if (pars.viscocityA == 0.0f && pars.viscocityB == 0.0f) return;
  const float halfDt = dt * 0.5f;
  for (int32_t k = 0; k < pairCount; ++k) {
    const FluidPair& pair = pairs[k];
    FluidVector2& va = particles[pair.i1].velocity;
    FluidVector2& vb = particles[pair.i2].velocity;
    const float nx = pair.cachedValues.rNx;
    const float ny = pair.cachedValues.rNy;
    const float u = (va.x - vb.x) * nx + (va.y - vb.y) * ny;
    // Only a positive u, the speed of i1 relative to i2 along the pair's direction, is damped.
    // With dt 0.1, q 0.5, coefficients 1 and 0.5 and u = 2, the impulse is 0.05 * 0.5 * (2 + 2) =
    // 0.1, and for a unit direction u falls to 1.8.
    if (u <= 0.0f) continue;
    const float impulse =
        halfDt * (1.0f - pair.cachedValues.q) * (pars.viscocityA * u + pars.viscocityB * (u * u));
    // An impulse over the limit is dropped whole, not cut down to the limit.
    if (impulse > pars.maxDisplacement) continue;
    const float ix = impulse * nx;
    const float iy = impulse * ny;
    va.x -= ix;
    va.y -= iy;
    vb.x += ix;
    vb.y += iy;
  }
}

namespace {

// Where the grouped viscosity finds the first 16 bytes of each grouped entry's pair: the copies
// of a grouping just made, or the pairs themselves through a kept grouping's positions.
struct CopiedPairs {
  const GroupedPair* copies;
  GroupedPair At(int32_t e) const { return copies[e]; }
};
struct IndexedPairs {
  const FluidPair* pairs;
  const int32_t* sources;
  GroupedPair At(int32_t e) const {
    GroupedPair fields;
    // Copies only the leading bytes, so GroupedPair has to match the start of FluidPair's layout.
    std::memcpy(&fields, &pairs[sources[e]], sizeof fields);
    return fields;
  }
};

// The grouped viscosity; inline so that each build below compiles it for its own instruction
// set and pair source.
template <typename PairSource>
[[gnu::always_inline]] inline void ViscosityInGroups(FluidParticle* particles,
                                                     const PairSource& source, int32_t groupCount,
                                                     const FluidSimulationPars& pars, float dt) {
  // All four pairs are loaded before any is stored. Two lanes working on the same particle would
  // therefore lose a change, since the later store overwrites the earlier one; even a masked lane
  // writes its old velocity back. Later groups do see the stores of earlier ones.
  const Lanes halfDt = Splat(dt * 0.5f);
  const Lanes viscosityA = Splat(pars.viscocityA);
  const Lanes viscosityB = Splat(pars.viscocityB);
  const Lanes maxDisplacement = Splat(pars.maxDisplacement);
  const int32_t entries = groupCount * kLanes;
  for (int32_t e = 0; e < entries; e += kLanes) {
    Lanes fields[kLanes];
    FluidVector2* va[kLanes];
    FluidVector2* vb[kLanes];
#pragma GCC unroll 4
    for (int32_t lane = 0; lane < kLanes; ++lane) {
      const GroupedPair pair = source.At(e + lane);
      std::memcpy(&fields[lane], &pair, sizeof fields[lane]);
      va[lane] = &particles[pair.i1].velocity;
      vb[lane] = &particles[pair.i2].velocity;
    }
    Lanes vax, vay, vbx, vby;
    Transpose(LoadPair(*va[0]), LoadPair(*va[1]), LoadPair(*va[2]), LoadPair(*va[3]), &vax, &vay);
    Transpose(LoadPair(*vb[0]), LoadPair(*vb[1]), LoadPair(*vb[2]), LoadPair(*vb[3]), &vbx, &vby);
    Lanes nx, ny, q;
    LoadPairValues(fields, &nx, &ny, &q);
    // The mask below negates the skip tests instead of reversing them: a u that is not a number
    // fails both comparisons and is applied, just as in the pair-by-pair loop.
    const Lanes u = (vax - vbx) * nx + (vay - vby) * ny;
    const Lanes impulse = halfDt * (1.0f - q) * (viscosityA * u + viscosityB * (u * u));
    // The pairs that the array order would skip keep their velocities untouched.
    const LaneMask apply = ~(u <= 0.0f) & ~(impulse > maxDisplacement);
    const Lanes ix = impulse * nx;
    const Lanes iy = impulse * ny;
    LanePair a[kLanes];
    LanePair b[kLanes];
    Interleave(apply ? vax - ix : vax, apply ? vay - iy : vay, &a[0], &a[1], &a[2], &a[3]);
    Interleave(apply ? vbx + ix : vbx, apply ? vby + iy : vby, &b[0], &b[1], &b[2], &b[3]);
#pragma GCC unroll 4
    for (int32_t lane = 0; lane < kLanes; ++lane) {
      StorePair(*va[lane], a[lane]);
      StorePair(*vb[lane], b[lane]);
    }
  }
}

// The grouped viscosity from the groups' copies where they are current, else from the pairs.
[[gnu::always_inline]] inline void ViscosityFromGroups(FluidParticle* particles,
                                                       const FluidPair* pairs,
                                                       const PairGroups& groups,
                                                       const FluidSimulationPars& pars,
                                                       float dt) {
  if (groups.Copies() != nullptr) {
    ViscosityInGroups(particles, CopiedPairs{groups.Copies()}, groups.GroupCount(), pars, dt);
  } else {
    ViscosityInGroups(particles, IndexedPairs{pairs, groups.Sources()}, groups.GroupCount(), pars,
                      dt);
  }
}

// The two wrappers differ only in their build attribute; the inlined body takes on the instruction
// set of the function it lands in.
void ViscosityInGroupsPortable(FluidParticle* particles, const FluidPair* pairs,
                               const PairGroups& groups, const FluidSimulationPars& pars,
                               float dt) {
  ViscosityFromGroups(particles, pairs, groups, pars, dt);
}

FLUID_SOLVER_AVX2_BUILD void ViscosityInGroupsAvx2(FluidParticle* particles,
                                                   const FluidPair* pairs,
                                                   const PairGroups& groups,
                                                   const FluidSimulationPars& pars, float dt) {
  ViscosityFromGroups(particles, pairs, groups, pars, dt);
}

}  // namespace

// Matches the array-order overload only if pairs that share a particle sit in different groups and
// keep their array order.
void ApplyViscosity(FluidParticle* particles, const FluidPair* pairs, const PairGroups& groups,
                    const FluidSimulationPars& pars, float dt) {
  if (pars.viscocityA == 0.0f && pars.viscocityB == 0.0f) return;
  RunBuild(ViscosityInGroupsPortable, ViscosityInGroupsAvx2, particles, pairs, groups, pars, dt);
}

// Velocity is updated first and the move uses the new value. Forces are added like gravity,
// without a mass, and cleared here, so they act for one call.
void ApplyForcesAndAdvance(FluidParticle* particles, int32_t count,
                           const FluidSimulationPars& pars, float dt) {
  const float limit = pars.velocityLimit;
  for (int32_t i = 0; i < count; ++i) {
    FluidParticle& p = particles[i];
    p.velocity.x += (pars.gravity.x + p.force.x) * dt;
    p.velocity.y += (pars.gravity.y + p.force.y) * dt;
    p.force = FluidVector2{0.0f, 0.0f};
    const float speed = Length(p.velocity.x, p.velocity.y);
    // Scaling both components keeps the direction: with a limit of 10, (12, 16) has speed 20 and
    // becomes (6, 8). UpdateVelocities applies no such limit.
    if (speed > limit) {
      const float scale = limit / speed;
      p.velocity.x *= scale;
      p.velocity.y *= scale;
    }
    p.prevPos = p.pos;
    p.pos.x += dt * p.velocity.x;
    p.pos.y += dt * p.velocity.y;
  }
}

// Shifts both ends by equal and opposite amounts, each spring seeing the moves of those before it.
// With stiffness 0.1, rest length 4.5 and ends at x = 0 and 6, f is about -0.15, so the ends move
// to 0.15 and 5.85.
void ApplySprings(FluidParticle* particles, const FluidSpring* springs, int32_t springsCount,
                  const FluidSimulationPars& pars, float dt) {
  const float stiffness = 0.5f * (dt * dt) * pars.springK;
  for (int32_t k = 0; k < springsCount; ++k) {
    const FluidSpring& spring = springs[k];
    FluidVector2& a = particles[spring.i1].pos;
    FluidVector2& b = particles[spring.i2].pos;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // The epsilon keeps the divisions below from being 0 / 0 when both ends coincide; dx and dy
    // are then zero, so such a spring moves nothing.
    const float s = Length(dx, dy) + kSpringEpsilon;
    const float f = stiffness * (spring.restLen - s);
    const float mx = f * dx / s;
    const float my = f * dy / s;
    a.x -= mx;
    a.y -= my;
    b.x += mx;
    b.y += my;
  }
}

// Needs a nonzero dt, the one the positions were advanced with. A particle that went from 2.0 to
// 2.3 in 0.075 gets velocity 4, whatever moved it.
void UpdateVelocities(FluidParticle* particles, int32_t count, float dt) {
  const float inverseDt = 1.0f / dt;
  for (int32_t i = 0; i < count; ++i) {
    FluidParticle& p = particles[i];
    p.velocity.x = (p.pos.x - p.prevPos.x) * inverseDt;
    p.velocity.y = (p.pos.y - p.prevPos.y) * inverseDt;
  }
}

}  // namespace fluid_solver
