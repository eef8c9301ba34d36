// The native liquid solver's entry points: plain unmangled functions that the driver calls with
// the addresses of its particle, pair and spring arrays.
//
// Calling order: FluidInit first; then per step FluidUpdateNeighbours, FluidStepBeforeCollisions,
// the driver's own collider pass, FluidStepAfterCollisions (or FluidFullStep2Iterations on its
// own). FluidInitGround and FluidResetGround may come at any time after FluidInit. The solver
// keeps module-level state, is not re-entrant and must be called from one thread.
#pragma once

#include "fluid/solver/fluid_records.h"

#if defined(FLUID_SOLVER_BUILD)
#define FLUID_SOLVER_API __attribute__((visibility("default")))
#else
#define FLUID_SOLVER_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/// Creates the neighbour state for up to maxParticlesCount particles (at least 1), replacing any
/// previous one.
FLUID_SOLVER_API void FluidInit(int32_t maxParticlesCount, const FluidSimulationPars* pars);

/// Finds every pair closer than pars->h, writes them to allPairs and the neighbour lists, sets
/// each particle's neighboursCount and returns the number of pairs written.
FLUID_SOLVER_API int32_t FluidUpdateNeighbours(FluidParticle* particles, int32_t particlesCount,
                                               FluidPair* allPairs, int32_t maxPairs,
                                               const FluidSimulationPars* pars);

/// First half of a step: parks frozen particles, applies viscosity, forces, the advance, springs
/// and the double-density relaxation, using the last search's pairs and lists.
FLUID_SOLVER_API void FluidStepBeforeCollisions(FluidParticle* particles, int32_t particlesCount,
                                                const FluidSimulationPars* pars,
                                                const FluidSpring* springs, int32_t springsCount,
                                                float dt);

/// Second half of a step: ground collisions (when a ground exists), then velocities from the
/// net displacement.
FLUID_SOLVER_API void FluidStepAfterCollisions(FluidParticle* particles, int32_t particlesCount,
                                               const FluidSimulationPars* pars, float dt,
                                               float groundCollisionsRotation);

/// A self-contained step: its own search, then two half steps of dt / 2 without springs or a
/// collider pass. Returns the number of pairs.
FLUID_SOLVER_API int32_t FluidFullStep2Iterations(FluidParticle* particles, int32_t particlesCount,
                                                  FluidPair* allPairs, int32_t maxPairs,
                                                  const FluidSimulationPars* pars, float dt,
                                                  float groundCollisionsRotation);

/// Builds the ground field from a w x h texture (row y starts at y * w; red channel read).
FLUID_SOLVER_API void FluidInitGround(int32_t w, int32_t h, const FluidColor* pixels, float fluidR,
                                      FluidVector2 worldCollisionOffset, FluidVector2 textureOffset,
                                      float world2collisionScale, float padding, float threshold);

/// Removes the ground field; ground collisions stop.
FLUID_SOLVER_API void FluidResetGround(void);

#ifdef __cplusplus
}  // extern "C"
#endif
