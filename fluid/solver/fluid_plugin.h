// Bindings through which the liquid driver calls the native solver. A thin layer over the C entry
// points, so that the driver reads as calls on one named plugin and tests can see its surface.
#pragma once

#include "fluid/solver/fluid_solver.h"

/// The solver's entry points as the driver calls them.
struct FluidPlugin {
  /// Creates the solver's neighbour state for a capacity.
  static void FluidInit(int32_t maxParticlesCount, const FluidSimulationPars* pars) {
    ::FluidInit(maxParticlesCount, pars);
  }
  /// Neighbour search; returns the number of pairs written.
  static int32_t FluidUpdateNeighbours(FluidParticle* particles, int32_t particlesCount,
                                       FluidPair* allPairs, int32_t maxPairs,
                                       const FluidSimulationPars* pars) {
    return ::FluidUpdateNeighbours(particles, particlesCount, allPairs, maxPairs, pars);
  }
  /// First half of a step, up to the relaxation.
  static void FluidStepBeforeCollisions(FluidParticle* particles, int32_t particlesCount,
                                        const FluidSimulationPars* pars, const FluidSpring* springs,
                                        int32_t springsCount, float dt) {
    ::FluidStepBeforeCollisions(particles, particlesCount, pars, springs, springsCount, dt);
  }
  /// Second half of a step: ground collisions and the velocity update.
  static void FluidStepAfterCollisions(FluidParticle* particles, int32_t particlesCount,
                                       const FluidSimulationPars* pars, float dt,
                                       float groundCollisionsRotation) {
    ::FluidStepAfterCollisions(particles, particlesCount, pars, dt, groundCollisionsRotation);
  }
  /// A complete step of two half steps with its own search; returns the number of pairs.
  static int32_t FluidFullStep2Iterations(FluidParticle* particles, int32_t particlesCount,
                                          FluidPair* allPairs, int32_t maxPairs,
                                          const FluidSimulationPars* pars, float dt,
                                          float groundCollisionsRotation) {
    return ::FluidFullStep2Iterations(particles, particlesCount, allPairs, maxPairs, pars, dt,
                                      groundCollisionsRotation);
  }
  /// Builds the ground field from a texture.
  static void FluidInitGround(int32_t w, int32_t h, const FluidColor* pixels, float fluidR,
                              FluidVector2 worldCollisionOffset, FluidVector2 textureOffset,
                              float world2collisionScale, float padding, float threshold) {
    ::FluidInitGround(w, h, pixels, fluidR, worldCollisionOffset, textureOffset,
                      world2collisionScale, padding, threshold);
  }
  /// Removes the ground field.
  static void FluidResetGround() { ::FluidResetGround(); }
};
