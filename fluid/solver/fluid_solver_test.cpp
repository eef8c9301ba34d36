/*
 * Runs the solver's entry points on dam-break scenes and compares whole runs by hashing the final
 * particle records, so a difference in one bit counts as a failure. The entry points share one
 * module-level state, so runs to be compared go one after the other, each starting from a new
 * initialisation. The same calls are also made through a dynamically loaded library and checked
 * against the linked copy.
 */
#include "fluid/solver/fluid_solver.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fluid/solver/fluid_plugin.h"
#include "fluid/solver/liquid_scene.h"

namespace {

using fluid_solver::scene::BoxScene;
using fluid_solver::scene::DamBreak;
using fluid_solver::scene::HashBytes;

// Hashes the raw bytes of the records, velocities and counters included, so two runs that agree in
// position but differ elsewhere still give different values.
uint64_t ParticleHash(const BoxScene& scene) {
  return HashBytes(scene.particles.data(), scene.particles.size() * sizeof(FluidParticle));
}

// A dam break with a few frozen particles, springs between some neighbours and a turned ground.
uint64_t RunDamBreak(int frames) {
  BoxScene scene = DamBreak(200);
  for (int i = 0; i < 200; i += 37) scene.particles[i].freezed = 1;
  fluid_solver::scene::InitSolver(scene);
  std::vector<FluidSpring> springs;
  // Joins 0-1, 3-4 and so on up to 198-199, so no particle has two springs and every third one has
  // none.
  for (uint16_t i = 1; i < 200; i += 3) springs.push_back(FluidSpring{4.0f, uint16_t(i - 1), i});
  const auto count = static_cast<int32_t>(scene.particles.size());
  for (int frame = 0; frame < frames; ++frame) {
    FluidPlugin::FluidUpdateNeighbours(scene.particles.data(), count, scene.pairs.data(),
                                       static_cast<int32_t>(scene.pairs.size()), &scene.pars);
    // One search serves both half steps, the second reusing pairs found before the first moved
    // anything. The rotation changes from frame to frame but not between the halves, so the ground
    // pass has to map its walls anew in one half and can reuse them in the other.
    for (int half = 0; half < 2; ++half) {
      FluidPlugin::FluidStepBeforeCollisions(scene.particles.data(), count, &scene.pars,
                                             springs.data(), static_cast<int32_t>(springs.size()),
                                             0.075f);
      FluidPlugin::FluidStepAfterCollisions(scene.particles.data(), count, &scene.pars, 0.075f,
                                            0.01f * static_cast<float>(frame % 7));
    }
  }
  // The whole pair array is hashed, so entries left behind by earlier, larger searches must match
  // as well.
  return ParticleHash(scene) ^ HashBytes(scene.pairs.data(), scene.pairs.size() * sizeof(FluidPair));
}

TEST(FluidSolver, TheSameInputsGiveBitIdenticalResults) {
  const uint64_t first = RunDamBreak(300);
  const uint64_t second = RunDamBreak(300);
  EXPECT_EQ(first, second);
  // Guards the equality above: it would mean nothing if the hash ignored the data or the scene had
  // stopped changing.
  EXPECT_NE(first, RunDamBreak(299));
}

TEST(FluidSolver, FullStepEqualsASearchAndTwoHalfSteps) {
  BoxScene full = DamBreak(150);
  BoxScene split = full;
  const auto count = static_cast<int32_t>(full.particles.size());
  const auto maxPairs = static_cast<int32_t>(full.pairs.size());
  fluid_solver::scene::InitSolver(full);
  for (int frame = 0; frame < 100; ++frame) {
    FluidFullStep2Iterations(full.particles.data(), count, full.pairs.data(), maxPairs, &full.pars,
                             0.15f, 0.0f);
  }
  // Without a new start the second run would inherit the neighbour state the first one left in the
  // module.
  fluid_solver::scene::InitSolver(split);
  for (int frame = 0; frame < 100; ++frame) fluid_solver::scene::RunFrame(split, 0.15f);
  EXPECT_EQ(ParticleHash(full), ParticleHash(split));
}

TEST(FluidSolver, TheSharedLibraryExportsTheEntryPointsAndComputesTheSame) {
  void* library = dlopen(FLUID_SOLVER_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const char* names[] = {"FluidInit",        "FluidUpdateNeighbours",    "FluidStepBeforeCollisions",
                         "FluidStepAfterCollisions", "FluidFullStep2Iterations", "FluidInitGround",
                         "FluidResetGround"};
  for (const char* name : names) EXPECT_NE(dlsym(library, name), nullptr) << name;
  // Internal C++ methods must stay hidden. A lookup also gives null for a name that matches
  // nothing, so this string has to follow the method's signature.
  EXPECT_EQ(dlsym(library, "_ZN12fluid_solver14NeighbourState6SearchEP13FluidParticleiP9FluidPairif"),
            nullptr);

  using Init = void (*)(int32_t, const FluidSimulationPars*);
  using FullStep = int32_t (*)(FluidParticle*, int32_t, FluidPair*, int32_t,
                               const FluidSimulationPars*, float, float);
  // The cast checks nothing, so the pointer types above must be kept equal to the declarations in
  // the header.
  auto init = reinterpret_cast<Init>(dlsym(library, "FluidInit"));
  auto fullStep = reinterpret_cast<FullStep>(dlsym(library, "FluidFullStep2Iterations"));
  ASSERT_TRUE(init && fullStep);
  BoxScene shared = DamBreak(100);
  BoxScene linked = shared;
  const auto count = static_cast<int32_t>(shared.particles.size());
  const auto maxPairs = static_cast<int32_t>(shared.pairs.size());
  init(count, &shared.pars);
  FluidInit(count, &linked.pars);
  // The linked copy may still hold a ground from an earlier test in this process, while the loaded
  // library was never given one.
  FluidResetGround();
  for (int frame = 0; frame < 50; ++frame) {
    fullStep(shared.particles.data(), count, shared.pairs.data(), maxPairs, &shared.pars, 0.15f, 0);
    FluidFullStep2Iterations(linked.particles.data(), count, linked.pairs.data(), maxPairs,
                             &linked.pars, 0.15f, 0);
  }
  EXPECT_EQ(ParticleHash(shared), ParticleHash(linked));
  dlclose(library);
}

TEST(FluidSolver, ResettingTheGroundStopsGroundCollisions) {
  BoxScene scene = DamBreak(50);
  fluid_solver::scene::InitSolver(scene);
  FluidResetGround();
  for (int frame = 0; frame < 400; ++frame) fluid_solver::scene::RunFrame(scene, 0.15f);
  float lowest = 1e9f;
  for (const FluidParticle& p : scene.particles) lowest = std::min(lowest, p.pos.y);
  EXPECT_LT(lowest, 0.0f);  // fell through the floor
}

}  // namespace
