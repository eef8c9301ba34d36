// The passes of one solver step, in the order a step runs them: parking of frozen particles,
// viscosity, forces with the speed limit and the advance, springs, the double-density relaxation
// and, after the collision passes, the velocity update.
//
// Each pass updates the particle array in place and in array order; later particles see the
// changes of earlier ones, so the passes are sequential by design. Where the hardware can do
// better, work is regrouped without changing a result: the viscosity runs independent pairs four
// at a time (pair_groups.h), the relaxation four neighbours of one particle at a time
// (relaxation.cpp).
#pragma once

#include <cstdint>

#include "fluid/solver/fluid_records.h"
#include "fluid/solver/neighbour_search.h"
#include "fluid/solver/pair_groups.h"

namespace fluid_solver {

/// Moves every frozen particle i far away to (100000 + 1000 i) on both axes, at rest.
void ParkFrozenParticles(FluidParticle* particles, int32_t count);

/// Viscosity impulses between approaching pairs of the last search (skipped when both
/// coefficients are 0); an impulse above maxDisplacement is discarded, not clamped.
void ApplyViscosity(FluidParticle* particles, const FluidPair* pairs, int32_t pairCount,
                    const FluidSimulationPars& pars, float dt);

/// The same viscosity over the same pairs, read from the array the groups were built from in
/// the order of the groups: the velocities come out bit-identical, four independent pairs at a
/// time.
void ApplyViscosity(FluidParticle* particles, const FluidPair* pairs, const PairGroups& groups,
                    const FluidSimulationPars& pars, float dt);

/// Adds gravity and each particle's force to its velocity, clears the force and limits the speed;
/// then saves pos in prevPos and moves the particle by dt times its velocity. One pass, since
/// each particle's two steps touch only that particle.
void ApplyForcesAndAdvance(FluidParticle* particles, int32_t count,
                           const FluidSimulationPars& pars, float dt);

/// Moves the ends of each spring towards its rest length, in spring order.
void ApplySprings(FluidParticle* particles, const FluidSpring* springs, int32_t springsCount,
                  const FluidSimulationPars& pars, float dt);

/// Double-density relaxation over the neighbour lists of the last search, pruning neighbours that
/// have left the interaction radius.
void Relax(FluidParticle* particles, int32_t count, NeighbourState& neighbours,
           const FluidSimulationPars& pars, float dt);

/// Sets every velocity from the displacement since prevPos.
void UpdateVelocities(FluidParticle* particles, int32_t count, float dt);

}  // namespace fluid_solver
