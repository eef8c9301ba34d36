/*
 * Checks how many particles an emitter gives and where they land. The count is tested as a pure
 * function; the other tests place a triangular region in the world and let an engine step run the
 * emitter's Start, or call Emit directly. The liquid itself is disabled, so positions can be
 * compared with the region after the step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/core/core_test_support.h"
#include "engine/core/random.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "fluid/fluid_emitter.h"
#include "fluid/fluid_test_support.h"

namespace fm {
namespace {

using testing::FluidTest;

struct CountCase {
  std::int32_t emitAsStart;
  std::int32_t capacity;
  std::int32_t expected;
};

class EmissionCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(EmissionCountTest, ScalesPer300ParticlesAndRoundsHalvesToEven) {
  EXPECT_EQ(FluidEmitter::EmissionCount(GetParam().emitAsStart, GetParam().capacity), GetParam().expected);
}

// The cases with capacity 2 land on halves: 75 gives 0.5 and goes to 0, 225 gives 1.5 and goes to
// 2, 375 gives 2.5 and goes to 2.
INSTANTIATE_TEST_SUITE_P(Counts, EmissionCountTest,
                         ::testing::Values(CountCase{600, 200, 400}, CountCase{150, 200, 100}, CountCase{150, 300, 150},
                                           CountCase{75, 2, 0}, CountCase{225, 2, 2}, CountCase{375, 2, 2},
                                           CountCase{0, 200, 0}));

class FluidEmitterTest : public FluidTest {
 protected:
  FluidEmitterTest() { fluid.SetEnabled(false); }  // particles stay where they are emitted

  // A triangular region far from the origin, so that a point left at (0, 0) would show.
  FluidEmitter& AddEmitter(std::int32_t emitAsStart, Vector2 at) {
    GameObject& object = GameObject::Create("FluidEmitter");
    object.transform().SetPosition({at.x, at.y, 0.0f});
    auto& region = object.AddComponent<PolygonCollider2D>();
    // The triangle covers half of its 40 by 30 bounds, so about every second draw misses and the
    // retry loop is really exercised.
    region.SetPaths(std::vector<std::vector<Vector2>>{{{0, 0}, {40, 0}, {0, 30}}});
    region.SetIsTrigger(true);
    auto& emitter = object.AddComponent<FluidEmitter>();
    emitter.emitAsStart = emitAsStart;
    return emitter;
  }
};

TEST_F(FluidEmitterTest, FillsItsRegionAtStartWithDistinctParticlesAtRest) {
  // 150 / 300 × 200 gives the 100 particles expected below.
  FluidEmitter& emitter = AddEmitter(150, {100.0f, 50.0f});
  const Collider2D& region = *emitter.GetComponent<Collider2D>();
  EXPECT_EQ(fluid.particlesCount, 0) << "waits for its Start";
  engine.Step();

  ASSERT_EQ(fluid.particlesCount, 100);
  std::set<std::pair<float, float>> seen;
  for (std::int32_t i = 0; i < 100; ++i) {
    const FluidParticle& particle = fluid.particles[static_cast<std::size_t>(i)];
    // A set drops equal positions, so its final size shows whether two particles share a point.
    seen.insert({particle.pos.x, particle.pos.y});
    EXPECT_TRUE(region.OverlapPoint({particle.pos.x, particle.pos.y})) << i;
    EXPECT_EQ(particle.color, 0);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST_F(FluidEmitterTest, DrawsXThenYUntilThePointIsInside) {
  FluidEmitter& emitter = AddEmitter(3, {100.0f, 50.0f});
  Random::InitState(99);
  emitter.Emit(fluid);  // two particles for a capacity of 200
  ASSERT_EQ(fluid.particlesCount, 2);

  // The same seed replays the emitter's random sequence, so this loop must make the same draws in
  // the same order. Swapping x and y, or drawing once more in Emit, would break the match.
  Random::InitState(99);
  const Collider2D& region = *emitter.GetComponent<Collider2D>();
  Vector2 expected;
  do {
    // The ranges are the triangle's bounds moved to (100, 50).
    expected.x = Random::Range(100.0f, 140.0f);
    expected.y = Random::Range(50.0f, 80.0f);
  } while (!region.OverlapPoint(expected));
  EXPECT_EQ(fluid.particles[0].pos.x, expected.x);
  EXPECT_EQ(fluid.particles[0].pos.y, expected.y);
  EXPECT_EQ(fluid.particles[0].velocity.x, 0.0f);
}

TEST_F(FluidEmitterTest, TheFirstEmitterToStartFillsTheLiquid) {
  // An amount of 600 asks for 400 particles, twice the capacity of 200, so nothing is left for the
  // second emitter. Its region lies at negative x, which would expose a particle of its own.
  FluidEmitter& first = AddEmitter(600, {100.0f, 50.0f});
  AddEmitter(600, {-100.0f, 50.0f});
  engine.Step();

  ASSERT_EQ(fluid.particlesCount, 200);
  const Collider2D& region = *first.GetComponent<Collider2D>();
  for (std::int32_t i = 0; i < 200; ++i) {
    const FluidParticle& particle = fluid.particles[static_cast<std::size_t>(i)];
    EXPECT_TRUE(region.OverlapPoint({particle.pos.x, particle.pos.y})) << i;
  }
}

TEST_F(FluidEmitterTest, SamplesTheRegionWhereItIsNow) {
  FluidEmitter& emitter = AddEmitter(150, {100.0f, 50.0f});
  emitter.transform().SetPosition({-300.0f, 0.0f, 0.0f});  // moved before the first physics sync
  engine.Step();
  ASSERT_EQ(fluid.particlesCount, 100);
  // At the new place the region spans x from -300 to -260; at the old one it would start at 100.
  EXPECT_LT(fluid.particles[0].pos.x, -250.0f);
}

TEST_F(FluidEmitterTest, RegionWithoutAreaStopsWithAnError) {
  GameObject& object = GameObject::Create("FluidEmitter");
  auto& region = object.AddComponent<PolygonCollider2D>();
  // Three points on one line enclose no area, so no draw can succeed and the limit of draws is
  // reached.
  region.SetPaths(std::vector<std::vector<Vector2>>{{{0, 0}, {10, 0}, {20, 0}}});
  object.AddComponent<FluidEmitter>();
  fm::testing::LogCapture log;
  engine.Step();
  EXPECT_EQ(fluid.particlesCount, 0);
  // A single line shows that the emission stops at the first failed particle instead of failing
  // again for each one left.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_THAT(log.lines[0], ::testing::HasSubstr("no point found"));
}

}  // namespace
}  // namespace fm
