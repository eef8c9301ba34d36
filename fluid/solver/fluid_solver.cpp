// The solver's entry points and its module-level state: one neighbour state with the viscosity
// groups of its last search, one optional ground field and the step counter. All calls come from
// the driver's thread, one at a time.
#include "fluid/solver/fluid_solver.h"

#include <cassert>
#include <memory>

#include "fluid/solver/ground_field.h"
#include "fluid/solver/neighbour_search.h"
#include "fluid/solver/pair_groups.h"
#include "fluid/solver/time_step.h"

namespace {

using fluid_solver::GroundField;
using fluid_solver::NeighbourState;
using fluid_solver::PairGroups;

std::unique_ptr<NeighbourState> gNeighbours;
// The last search's pairs in groups, built by the first step that needs them; unusable when
// they need more groups than there is room for.
std::unique_ptr<PairGroups> gGroups;
bool gGroupsCurrent = false;
bool gGroupsUsable = false;
std::unique_ptr<GroundField> gGround;
// Advanced by every step; kept for parity with the driver's bookkeeping, read by nothing.
int64_t gStepCounter = 0;

NeighbourState& Neighbours() {
  assert(gNeighbours != nullptr && "FluidInit must come first");
  return *gNeighbours;
}

int32_t Search(FluidParticle* particles, int32_t count, FluidPair* pairs, int32_t maxPairs,
               float h) {
  gGroupsCurrent = false;
  return Neighbours().Search(particles, count, pairs, maxPairs, h);
}

// Viscosity over the last search's pairs, in groups where they fit.
void ApplyViscosity(FluidParticle* particles, const FluidSimulationPars& pars, float dt) {
  if (pars.viscocityA == 0.0f && pars.viscocityB == 0.0f) return;  // no need for groups
  NeighbourState& neighbours = Neighbours();
  if (!gGroupsCurrent) {
    gGroupsUsable = gGroups->Build(neighbours.Pairs(), neighbours.PairCount());
    gGroupsCurrent = true;
  }
  if (gGroupsUsable) {
    fluid_solver::ApplyViscosity(particles, neighbours.Pairs(), *gGroups, pars, dt);
  } else {
    fluid_solver::ApplyViscosity(particles, neighbours.Pairs(), neighbours.PairCount(), pars, dt);
  }
}

void CollideWithGround(FluidParticle* particles, int32_t count, const FluidSimulationPars& pars,
                       float rotation) {
  if (gGround != nullptr) gGround->Collide(particles, count, pars.r, rotation);
}

}  // namespace

extern "C" {

void FluidInit(int32_t maxParticlesCount, const FluidSimulationPars* pars) {
  assert(pars != nullptr);
  gNeighbours.reset();
  gNeighbours = std::make_unique<NeighbourState>(maxParticlesCount, pars->h);
  gGroups.reset();
  gGroups = std::make_unique<PairGroups>(gNeighbours->Capacity(), gNeighbours->PairLimit());
  gGroupsCurrent = false;
}

int32_t FluidUpdateNeighbours(FluidParticle* particles, int32_t particlesCount, FluidPair* allPairs,
                              int32_t maxPairs, const FluidSimulationPars* pars) {
  assert(pars != nullptr);
  return Search(particles, particlesCount, allPairs, maxPairs, pars->h);
}

void FluidStepBeforeCollisions(FluidParticle* particles, int32_t particlesCount,
                               const FluidSimulationPars* pars, const FluidSpring* springs,
                               int32_t springsCount, float dt) {
  assert(pars != nullptr && dt > 0.0f);
  NeighbourState& neighbours = Neighbours();
  ++gStepCounter;
  fluid_solver::ParkFrozenParticles(particles, particlesCount);
  ApplyViscosity(particles, *pars, dt);
  fluid_solver::ApplyForcesAndAdvance(particles, particlesCount, *pars, dt);
  if (springsCount >= 1) fluid_solver::ApplySprings(particles, springs, springsCount, *pars, dt);
  fluid_solver::Relax(particles, particlesCount, neighbours, *pars, dt);
}

void FluidStepAfterCollisions(FluidParticle* particles, int32_t particlesCount,
                              const FluidSimulationPars* pars, float dt,
                              float groundCollisionsRotation) {
  assert(pars != nullptr && dt > 0.0f);
  CollideWithGround(particles, particlesCount, *pars, groundCollisionsRotation);
  fluid_solver::UpdateVelocities(particles, particlesCount, dt);
}

int32_t FluidFullStep2Iterations(FluidParticle* particles, int32_t particlesCount,
                                 FluidPair* allPairs, int32_t maxPairs,
                                 const FluidSimulationPars* pars, float dt,
                                 float groundCollisionsRotation) {
  assert(pars != nullptr && dt > 0.0f);
  NeighbourState& neighbours = Neighbours();
  ++gStepCounter;
  fluid_solver::ParkFrozenParticles(particles, particlesCount);
  Search(particles, particlesCount, allPairs, maxPairs, pars->h);
  const float half = dt * 0.5f;
  for (int iteration = 0; iteration < 2; ++iteration) {
    ApplyViscosity(particles, *pars, half);
    fluid_solver::ApplyForcesAndAdvance(particles, particlesCount, *pars, half);
    fluid_solver::Relax(particles, particlesCount, neighbours, *pars, half);
    CollideWithGround(particles, particlesCount, *pars, groundCollisionsRotation);
    fluid_solver::UpdateVelocities(particles, particlesCount, half);
  }
  return neighbours.PairCount();
}

void FluidInitGround(int32_t w, int32_t h, const FluidColor* pixels, float fluidR,
                     FluidVector2 worldCollisionOffset, FluidVector2 textureOffset,
                     float world2collisionScale, float padding, float threshold) {
  fluid_solver::GroundSettings settings;
  settings.fluidR = fluidR;
  settings.worldCollisionOffset = worldCollisionOffset;
  settings.textureOffset = textureOffset;
  settings.world2collisionScale = world2collisionScale;
  settings.padding.fill(padding);
  settings.threshold = threshold;
  gGround.reset();
  // A texture without pixels has no ground.
  if (w <= 0 || h <= 0 || pixels == nullptr) return;
  gGround = std::make_unique<GroundField>(w, h, pixels, settings);
}

void FluidResetGround(void) { gGround.reset(); }

}  // extern "C"
