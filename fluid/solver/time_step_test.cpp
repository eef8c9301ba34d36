/*
 * Checks the passes of a solver step on a handful of particles, where results can be worked out by
 * hand. World owns the particles, pair array and parameters and hands them to the solver, which
 * keeps the search's findings between calls, so a search must come before whatever reads its pairs
 * or neighbour lists. Some tests run whole steps; others call one pass directly, to see its output
 * before the velocity update replaces it.
 */
#include "fluid/solver/time_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "fluid/solver/fluid_solver.h"
#include "fluid/solver/liquid_scene.h"

namespace fluid_solver {
namespace {

using scene::LiquidPars;
using scene::ParticleAt;

// A small world: particles, room for every pair, and parameters with no viscosity or gravity
// unless a test sets them.
struct World {
  // Gravity and viscosity start at zero, but relaxation still acts on particles within the radius.
  // The pair array has room to spare: five particles get 5 * 6 / 2 + 1 = 16 entries and form at
  // most 10 pairs.
  explicit World(std::vector<FluidParticle> initial) : particles(std::move(initial)) {
    pars = LiquidPars(static_cast<int32_t>(particles.size()));
    pars.gravity = FluidVector2{0.0f, 0.0f};
    pars.viscocityA = pars.viscocityB = 0.0f;
    const auto n = particles.size();
    pairs.resize(n * (n + 1) / 2 + 1);
    FluidInit(Count(), &pars);
    FluidResetGround();
  }
  int32_t Count() const { return static_cast<int32_t>(particles.size()); }
  int32_t Search() {
    return FluidUpdateNeighbours(particles.data(), Count(), pairs.data(),
                                 static_cast<int32_t>(pairs.size()), &pars);
  }
  void Before(float dt, const std::vector<FluidSpring>& springs = {}) {
    FluidStepBeforeCollisions(particles.data(), Count(), &pars, springs.data(),
                              static_cast<int32_t>(springs.size()), dt);
  }
  void After(float dt) { FluidStepAfterCollisions(particles.data(), Count(), &pars, dt, 0.0f); }
  void Step(float dt, const std::vector<FluidSpring>& springs = {}) {
    // The search goes first because the relaxation in Before walks its neighbour lists; After then
    // turns the displacement since prevPos into velocities.
    Search();
    Before(dt, springs);
    After(dt);
  }

  std::vector<FluidParticle> particles;
  std::vector<FluidPair> pairs;
  FluidSimulationPars pars;
};

// With dt = 0.075 the vertical velocity becomes -0.15 and the fall -0.01125. The final velocity is
// recomputed from rounded positions and divided by dt, so it is compared with a tolerance, while
// prevPos is a plain copy.
TEST(TimeStep, ALoneParticleFallsUnderGravity) {
  World world({ParticleAt({10, 20}, 0)});
  world.pars.gravity = FluidVector2{0.5f, -2.0f};
  const float dt = 0.075f;
  world.Step(dt);
  const FluidParticle& p = world.particles[0];
  EXPECT_NEAR(p.velocity.x, 0.5f * dt, 1e-5f);
  EXPECT_NEAR(p.velocity.y, -2.0f * dt, 1e-5f);
  EXPECT_NEAR(p.pos.x - 10.0f, 0.5f * dt * dt, 1e-5f);
  EXPECT_NEAR(p.pos.y - 20.0f, -2.0f * dt * dt, 1e-5f);
  EXPECT_EQ(p.prevPos.x, 10.0f);
}

// A velocity of (30, 40) has length 50, so a limit of 10 scales it by 0.2 to (6, 8), and x moves
// from 1 to 1.6 rather than to 4. A force of 20 over 0.1 s adds 2, with no mass involved.
TEST(TimeStep, ForcesAreAddedOnceAndTheSpeedIsLimitedBeforeTheAdvance) {
  struct Case {
    const char* name;
    FluidVector2 velocity;
    FluidVector2 force;
    float limit;
    FluidVector2 expected;
  };
  const Case cases[] = {
      {"clamped to the limit", {30, 40}, {0, 0}, 10.0f, {6, 8}},
      {"below the limit", {3, 4}, {0, 0}, 10.0f, {3, 4}},
      {"force added then cleared", {0, 0}, {20, 0}, 100.0f, {2, 0}},
  };
  for (const Case& c : cases) {
    std::vector<FluidParticle> particles{ParticleAt({1, 2}, 0)};
    particles[0].velocity = c.velocity;
    particles[0].force = c.force;
    FluidSimulationPars pars = LiquidPars(1);
    pars.gravity = FluidVector2{0, 0};
    pars.velocityLimit = c.limit;
    // The pass runs alone, because a full step would end by overwriting the velocity with one
    // derived from the displacement.
    ApplyForcesAndAdvance(particles.data(), 1, pars, 0.1f);
    EXPECT_FLOAT_EQ(particles[0].velocity.x, c.expected.x) << c.name;
    EXPECT_FLOAT_EQ(particles[0].velocity.y, c.expected.y) << c.name;
    EXPECT_EQ(particles[0].force.x, 0.0f) << c.name;
    // The advance moves by the limited velocity.
    EXPECT_EQ(particles[0].prevPos.x, 1.0f) << c.name;
    EXPECT_FLOAT_EQ(particles[0].pos.x, 1.0f + 0.1f * c.expected.x) << c.name;
    EXPECT_FLOAT_EQ(particles[0].pos.y, 2.0f + 0.1f * c.expected.y) << c.name;
  }
}

// Each case that changes nothing isolates one reason: with maxDisplacement 0 a positive impulse is
// over the limit and is dropped whole, and with both coefficients 0 the huge limit rules out that
// explanation. The impulses are equal and opposite, so velocities of 1 and -1 keep summing to 0.
TEST(TimeStep, ViscosityActsOnlyWithinItsSettings) {
  struct Case {
    const char* name;
    float a;
    float b;
    float maxDisplacement;
    bool changes;
  };
  const Case cases[] = {
      {"approaching pair slows down", 0.5f, 0.1f, 100.0f, true},
      {"zero maxDisplacement discards every impulse", 0.5f, 0.1f, 0.0f, false},
      {"both coefficients zero skip the pass", 0.0f, 0.0f, 1e9f, false},
  };
  for (const Case& c : cases) {
    World world({ParticleAt({0, 0}, 0), ParticleAt({5, 0}, 1)});
    world.particles[0].velocity = FluidVector2{1, 0};
    world.particles[1].velocity = FluidVector2{-1, 0};
    world.pars.viscocityA = c.a;
    world.pars.viscocityB = c.b;
    world.pars.maxDisplacement = c.maxDisplacement;
    world.Search();
    ApplyViscosity(world.particles.data(), world.pairs.data(), 1, world.pars, 0.1f);
    const float v0 = world.particles[0].velocity.x;
    const float v1 = world.particles[1].velocity.x;
    EXPECT_EQ(v0 != 1.0f, c.changes) << c.name;
    EXPECT_FLOAT_EQ(v0 + v1, 0.0f) << c.name;  // momentum is kept
    if (c.changes) {
      EXPECT_LT(v0, 1.0f) << c.name;
    }
  }
}

// Particle 0 moves left, away from its resting neighbour on the right. The coefficient and the
// limit are both large enough to let an impulse through, so only the direction of motion can
// suppress it.
TEST(TimeStep, ViscosityIgnoresSeparatingPairs) {
  World world({ParticleAt({0, 0}, 0), ParticleAt({5, 0}, 1)});
  world.particles[0].velocity = FluidVector2{-1, 0};
  world.pars.viscocityA = 1.0f;
  world.pars.maxDisplacement = 100.0f;
  world.Search();
  ApplyViscosity(world.particles.data(), world.pairs.data(), 1, world.pars, 0.1f);
  EXPECT_EQ(world.particles[0].velocity.x, -1.0f);
  EXPECT_EQ(world.particles[1].velocity.x, 0.0f);
}

// The offset (3, 4) gives distance 5, so q = 0.5 and the density is (1 - 0.5)^2 = 0.25. A rest
// density of 0 makes the pressure repulsive, and equal, opposite moves keep the midpoint at (4.5,
// 9).
TEST(TimeStep, RelaxationPushesAPairApartAboutItsCentre) {
  const float h = 10.0f;
  World world({ParticleAt({3, 7}, 0), ParticleAt({3 + 0.3f * h, 7 + 0.4f * h}, 1)});
  world.pars.restDensity = 0.0f;
  world.pars.k = 4.0f;
  world.pars.knear = 1.0f;
  world.Search();
  world.Before(0.1f);
  const FluidVector2 a = world.particles[0].pos;
  const FluidVector2 b = world.particles[1].pos;
  EXPECT_FLOAT_EQ(world.particles[0].density, 0.25f);
  EXPECT_GT(std::hypot(b.x - a.x, b.y - a.y), 0.5f * h);
  EXPECT_NEAR((a.x + b.x) * 0.5f, 3.0f + 0.15f * h, 1e-5f);
  EXPECT_NEAR((a.y + b.y) * 0.5f, 7.0f + 0.2f * h, 1e-5f);
  // Still on the joining line (direction 3 : 4).
  EXPECT_NEAR((b.x - a.x) * 4.0f, (b.y - a.y) * 3.0f, 1e-4f);
}

// At distance 10.5 with h = 10, q is 1.05. The pair then adds no density, and with a rest density
// of 0 there is no pressure to move either particle.
TEST(TimeStep, RelaxationDropsNeighboursThatLeftTheRadius) {
  World world({ParticleAt({0, 0}, 0), ParticleAt({5, 0}, 1)});
  world.pars.restDensity = 0.0f;
  world.Search();
  world.particles[1].pos = FluidVector2{10.5f, 0};  // moved beyond h since the search
  world.Before(0.1f);
  EXPECT_EQ(world.particles[0].density, 0.0f);
  EXPECT_EQ(world.particles[0].pos.x, 0.0f);
  EXPECT_EQ(world.particles[1].pos.x, 10.5f);
  EXPECT_EQ(world.particles[0].neighboursCount, 1);  // the search's count stays
  EXPECT_FLOAT_EQ(world.particles[1].cachedValues.q, 1.05f);
  // The pruning lasts until the next search: moving back changes nothing.
  world.particles[1].pos = FluidVector2{5, 0};
  world.Before(0.1f);
  EXPECT_EQ(world.particles[0].density, 0.0f);
}

// Two particles at one point have no joining line to be pushed along. A density of 0 shows that
// the pair is passed over entirely, since q = 0 would otherwise contribute 1.
TEST(TimeStep, RelaxationIgnoresCoincidentParticles) {
  World world({ParticleAt({4, 4}, 0), ParticleAt({4, 4}, 1)});
  world.pars.restDensity = 0.0f;
  world.Search();
  world.Before(0.1f);
  EXPECT_EQ(world.particles[0].pos.x, 4.0f);
  EXPECT_EQ(world.particles[1].pos.x, 4.0f);
  EXPECT_EQ(world.particles[0].density, 0.0f);
}

// The ends start 20 apart, twice the interaction radius, so the spring alone can change their
// distance.
TEST(TimeStep, SpringsMoveTheirEndsTowardsTheRestLength) {
  struct Case {
    const char* name;
    float restLen;
    int sign;  // +1: apart, -1: together, 0: (almost) still
  };
  const Case cases[] = {{"at rest length", 20.0f, 0}, {"stretched", 10.0f, -1}, {"compressed", 30.0f, 1}};
  for (const Case& c : cases) {
    World world({ParticleAt({0, 0}, 0), ParticleAt({20, 0}, 1)});  // beyond h: no relaxation
    world.pars.springK = 2.0f;
    const float dt = 0.1f;
    world.Step(dt, {FluidSpring{c.restLen, 0, 1}});
    const float length = world.particles[1].pos.x - world.particles[0].pos.x;
    if (c.sign == 0) {
      // Rounding may leave a tiny residue even at rest length; the bound comes to 1.3e-9.
      EXPECT_LE(std::fabs(world.particles[0].pos.x), 0.5f * dt * dt * 2.0f * 1.3e-7f) << c.name;
    } else {
      EXPECT_EQ(length > 20.0f ? 1 : -1, c.sign) << c.name;
    }
  }
}

TEST(TimeStep, FrozenParticlesAreParkedFarAwayAtRest) {
  std::vector<FluidParticle> particles;
  for (int32_t i = 0; i < 5; ++i) particles.push_back(ParticleAt({float(i), 0}, i));
  particles[3].freezed = 1;
  particles[3].velocity = FluidVector2{5, 5};
  particles[3].force = FluidVector2{1, 1};
  World world(particles);
  world.Step(0.1f);
  const FluidParticle& p = world.particles[3];
  EXPECT_EQ(p.prevPos.x, 103000.0f);
  EXPECT_EQ(p.prevPos.y, 103000.0f);
  EXPECT_EQ(p.pos.x, 103000.0f);  // no gravity here
  EXPECT_EQ(p.velocity.x, 0.0f);
  EXPECT_EQ(p.force.y, 0.0f);
  // The search inside Step still saw particle 3 among the others, at x = 3. Once it is parked, the
  // four left within the radius form 4 * 3 / 2 = 6 pairs instead of 10.
  EXPECT_EQ(world.Search(), 6);  // the four others only
}

// The records are filled with a nonzero byte pattern so that even a stray write of zeros would
// show in the byte comparison. The solver is set up for three particles, but each call gets a
// count of 0.
TEST(TimeStep, NoParticlesLeaveEveryRecordUnchanged) {
  std::vector<FluidParticle> particles(3);
  std::memset(particles.data(), 0x5a, sizeof(FluidParticle) * particles.size());
  const std::vector<FluidParticle> before = particles;
  FluidSimulationPars pars = LiquidPars(3);
  std::vector<FluidPair> pairs(7);
  FluidInit(3, &pars);
  EXPECT_EQ(FluidUpdateNeighbours(particles.data(), 0, pairs.data(), 7, &pars), 0);
  FluidStepBeforeCollisions(particles.data(), 0, &pars, nullptr, 0, 0.1f);
  FluidStepAfterCollisions(particles.data(), 0, &pars, 0.1f, 0.0f);
  EXPECT_EQ(FluidFullStep2Iterations(particles.data(), 0, pairs.data(), 7, &pars, 0.1f, 0.0f), 0);
  EXPECT_EQ(std::memcmp(particles.data(), before.data(), sizeof(FluidParticle) * 3), 0);
}

}  // namespace
}  // namespace fluid_solver
