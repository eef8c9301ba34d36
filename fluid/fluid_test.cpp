/*
 * Tests the liquid from creation to its ground field. The FluidTest fixture supplies a ready
 * liquid and an engine, and most tests place particles by hand, then either call one operation
 * directly or let engine steps run the frame. Several compare floats exactly, which works because
 * their inputs are chosen so or because the same calculation is repeated. Tables of cases cover
 * quality, push-out, stepping, freezing and colour counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/random.h"
#include "engine/gfx/texture_2d.h"
#include "fluid/fluid_test_support.h"
#include "fluid/solver/fluid_plugin.h"

namespace fm {
namespace {

using testing::FluidTest;

float DistanceTo(const FluidParticle& particle, Vector2 point) {
  return std::hypot(particle.pos.x - point.x, particle.pos.y - point.y);
}

// --- Creation -------------------------------------------------------------------------------

struct QualityCase {
  PhysicsQuality quality;
  std::int32_t capacity;
  // Expected _updateNeighboursEachIteration once the liquid has been created.
  bool searchEachIteration;
};

class FluidQualityTest : public FluidTest, public ::testing::WithParamInterface<QualityCase> {
 protected:
  // The quality source is static and outlives the test, so it must be cleared or later liquids
  // would be sized by it.
  ~FluidQualityTest() override { Fluid::SetPhysicsQualitySource(nullptr); }
  // Static because the lambda given as the source captures nothing and can read the answer only
  // this way.
  static inline PhysicsQuality answer = PhysicsQuality::Low;
};

TEST_P(FluidQualityTest, QualitySizesTheArraysOnceAtCreation) {
  answer = GetParam().quality;
  Fluid::SetPhysicsQualitySource([] { return answer; });
  GameObject& object = GameObject::Create("liquid");
  // The object is inactive while the component is added, so the authored values below are in place
  // before the liquid wakes and reads them.
  object.SetActive(false);
  auto& liquid = object.AddComponent<Fluid>();
  liquid.simulationPars.capacity = 50;  // authored, kept for an unknown quality
  // Set against the expected result: creation turns it on for each quality in the table.
  liquid._use2Iterations = false;
  liquid._updateNeighboursEachIteration = true;  // authored, kept for an unknown quality
  object.SetActive(true);

  const auto capacity = static_cast<std::size_t>(GetParam().capacity);
  EXPECT_EQ(liquid.simulationPars.capacity, GetParam().capacity);
  EXPECT_EQ(liquid.particles.size(), capacity);
  // Room for n(n + 1) / 2 pairs: 45150 for 300 particles, 20100 for 200 and 1275 for 50.
  EXPECT_EQ(liquid.allPairs.size(), capacity * (capacity + 1) / 2);
  EXPECT_EQ(liquid.springs.size(), liquid.allPairs.size());
  EXPECT_EQ(liquid._updateNeighboursEachIteration, GetParam().searchEachIteration);
  EXPECT_TRUE(liquid._use2Iterations);
  EXPECT_EQ(liquid.particlesCount, 0);
}

// The value 7 matches no quality the liquid knows, so the authored capacity of 50 and the authored
// search setting must survive.
INSTANTIATE_TEST_SUITE_P(Qualities, FluidQualityTest,
                         ::testing::Values(QualityCase{PhysicsQuality::Best, 300, true},
                                           QualityCase{PhysicsQuality::Low, 200, false},
                                           QualityCase{static_cast<PhysicsQuality>(7), 50, true}));

// No quality source is set here, and the sizes match those of Low: 200 × 201 / 2 = 20100.
TEST_F(FluidTest, DefaultQualityIsLowWith20100Pairs) {
  EXPECT_EQ(fluid.simulationPars.capacity, 200);
  EXPECT_EQ(fluid.allPairs.size(), 20100u);
  EXPECT_FALSE(fluid._updateNeighboursEachIteration);
}

// --- Adding particles -------------------------------------------------------------------------

TEST_F(FluidTest, AddParticleWritesAFreshRecordAndAFullLiquidAddsNothing) {
  fluid.particles[0].density = 5.0f;  // left from an earlier level
  fluid.particles[0].freezed = 1;
  EXPECT_EQ(fluid.AddParticle({1.0f, 2.0f}, {3.0f, 4.0f}, 2), 0);
  const FluidParticle& first = fluid.particles[0];
  EXPECT_EQ(first.pos.x, 1.0f);
  EXPECT_EQ(first.prevPos.y, 2.0f);
  EXPECT_EQ(first.velocity.y, 4.0f);
  EXPECT_EQ(first.density, 0.0f);
  EXPECT_EQ(first.freezed, 0);
  EXPECT_EQ(first.color, 2);
  EXPECT_EQ(first.index, 0);

  while (fluid.particlesCount < 200) fluid.AddParticle({0.0f, static_cast<float>(fluid.particlesCount)}, {}, 0);
  // A copy, not a reference, so that the comparison below can notice a changed record.
  const FluidParticle last = fluid.particles[199];
  // The full liquid answers with the index of its last particle, although nothing was added.
  EXPECT_EQ(fluid.AddParticle({9.0f, 9.0f}, {}, 1), 199);
  EXPECT_EQ(fluid.particlesCount, 200);
  // Comparing bytes covers each field of the record at once.
  EXPECT_EQ(std::memcmp(&fluid.particles[199], &last, sizeof last), 0);
}

// --- Push-out from solid colliders ------------------------------------------------------------

struct PushOutCase {
  const char* name;
  Vector2 pos;
  Vector2 prevPos;
  // Distance from the surface to which a particle is pushed out.
  float realCollisionR;
  Vector2 expected;
};

class PushOutTest : public FluidTest, public ::testing::WithParamInterface<PushOutCase> {};

// The wall's top face is the line y = 0 for x in [-10, 10].
TEST_P(PushOutTest, MovesTheParticleToTheRightPlace) {
  const PushOutCase& c = GetParam();
  // Centred at y = -10 and 20 high, the wall reaches from y = -20 up to 0.
  BoxCollider2D& wall = AddWall({0.0f, -10.0f}, {20.0f, 20.0f});
  fluid._realCollisionR = c.realCollisionR;
  fluid.AddParticle(c.pos, {}, 0);
  // AddParticle sets prevPos equal to pos, so the case's own value has to be written afterwards.
  fluid.particles[0].prevPos = {c.prevPos.x, c.prevPos.y};

  fluid.MoveParticleOutsideCollider(0, wall);
  EXPECT_EQ(fluid.particles[0].pos.x, c.expected.x);
  EXPECT_EQ(fluid.particles[0].pos.y, c.expected.y);
}

// A particle 0.4 above the face is lifted to 1. One that went from (2.5, 0.3) to (3, -0.5) has
// crossed the face, so it returns above its previous position, at (2.5, 1), and loses its sideways
// move. With both positions inside there is no outer side to go back to, and it stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, PushOutTest,
    ::testing::Values(PushOutCase{"RestingNearIsPushedToExactlyR", {2.0f, 0.4f}, {2.0f, 0.4f}, 1.0f, {2.0f, 1.0f}},
                      PushOutCase{"EnteredGoesBackOnItsPreviousSide", {3.0f, -0.5f}, {2.5f, 0.3f}, 1.0f, {2.5f, 1.0f}},
                      PushOutCase{"BothInsideIsLeftAlone", {3.0f, -0.5f}, {3.0f, -2.0f}, 1.0f, {3.0f, -0.5f}},
                      PushOutCase{"FartherThanRIsLeftAlone", {2.0f, 1.5f}, {2.0f, 1.5f}, 1.0f, {2.0f, 1.5f}},
                      PushOutCase{"EnteredIsLeftAloneWhenRIsHalfAUnit", {3.0f, -0.2f}, {3.0f, 0.3f}, 0.5f,
                                  {3.0f, -0.2f}},
                      PushOutCase{"OnTheSurfaceFromInsideIsPushedOut", {0.0f, 0.0f}, {0.0f, 0.5f}, 1.0f, {0.0f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FluidTest, PushOutFollowsTheLineFromTheNearestSurfacePoint) {
  auto& disc = GameObject::Create("post").AddComponent<CircleCollider2D>();
  disc.SetRadius(5.0f);
  // The particle starts at (3.24, 4.32), 5.4 from the centre of a disc of radius 5. Pushed to
  // distance 1 from the surface point (3, 4), it should end near (3.6, 4.8).
  fluid.AddParticle({3.0f * 1.08f, 4.0f * 1.08f}, {}, 0);  // 0.4 outside, along (3, 4)
  fluid.MoveParticleOutsideCollider(0, disc);
  const Vector2 surface{3.0f, 4.0f};
  EXPECT_NEAR(DistanceTo(fluid.particles[0], surface), 1.0f, 1e-5f);
  // The ratio 3 / 4 shows that the particle stayed on the line through the centre.
  EXPECT_NEAR(fluid.particles[0].pos.x / fluid.particles[0].pos.y, 0.75f, 1e-6f);
}

// --- The frame step ------------------------------------------------------------------------------

// A block of liquid in free fall, no colliders: the frame must match these solver calls.
struct StepCase {
  const char* name;
  bool use2Iterations;
  bool searchEachIteration;
};

class FrameStepTest : public FluidTest, public ::testing::WithParamInterface<StepCase> {
 protected:
  void AddBlock() {
    // Ten columns and six rows, 3 units apart.
    for (int i = 0; i < 60; ++i) fluid.AddParticle({static_cast<float>(i % 10) * 3.0f, static_cast<float>(i / 10) * 3.0f}, {}, 0);
  }
};

// Runs the solver by hand on copies of the particles and parameters, then lets the engine run one
// frame on the originals. Both sides must make the same calls with the same arguments in the same
// order for the results to agree bit for bit.
TEST_P(FrameStepTest, RunsTheSolverCallsInOrder) {
  const StepCase& c = GetParam();
  AddBlock();
  fluid._use2Iterations = c.use2Iterations;
  fluid._updateNeighboursEachIteration = c.searchEachIteration;
  // Copied before the engine step, which changes the originals.
  std::vector<FluidParticle> expected(fluid.particles.begin(), fluid.particles.begin() + fluid.particlesCount);
  std::vector<FluidPair> pairs(fluid.allPairs.size());
  FluidSimulationPars pars = fluid.simulationPars;
  const auto count = static_cast<std::int32_t>(expected.size());
  const auto maxPairs = static_cast<std::int32_t>(pairs.size());
  auto search = [&] { return FluidPlugin::FluidUpdateNeighbours(expected.data(), count, pairs.data(), maxPairs, &pars); };
  auto step = [&](float dt) {
    FluidPlugin::FluidStepBeforeCollisions(expected.data(), count, &pars, nullptr, 0, dt);
    FluidPlugin::FluidStepAfterCollisions(expected.data(), count, &pars, dt, 0.0f);
  };
  // Gives the hand-run calls a defined solver state; the same call is repeated before the engine's
  // turn.
  FluidPlugin::FluidInit(pars.capacity, &pars);
  std::int32_t pairCount = search();
  // Two steps of 0.075 cover the same time as one of 0.15. The first search always runs; the
  // second comes between the halves and only when asked for.
  if (c.use2Iterations) {
    step(0.075f);
    if (c.searchEachIteration) pairCount = search();
    step(0.075f);
  } else {
    step(0.15f);
  }

  FluidPlugin::FluidInit(pars.capacity, &pars);  // the same starting state for the driver
  engine.Step();
  ASSERT_EQ(fluid.pairsCount, pairCount);
  EXPECT_EQ(std::memcmp(fluid.particles.data(), expected.data(), expected.size() * sizeof(FluidParticle)), 0);
}

// Searching each iteration without two iterations is no separate case, since the flag matters only
// between the two halves.
INSTANTIATE_TEST_SUITE_P(Settings, FrameStepTest,
                         ::testing::Values(StepCase{"OneWholeStep", false, false}, StepCase{"TwoHalfSteps", true, false},
                                           StepCase{"TwoHalfStepsTwoSearches", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FluidTest, EachFrameSolvesWithAFreshCopyOfTheParameters) {
  engine.Step();
  // The address is kept to tell the buffers apart, so the test depends on currentPars returning a
  // reference to the buffer itself.
  const FluidSimulationPars* first = &fluid.currentPars();
  fluid.simulationPars.gravity = {0.0f, -5.0f};
  engine.Step();
  const FluidSimulationPars* second = &fluid.currentPars();
  EXPECT_NE(first, second);
  EXPECT_EQ(second->gravity.y, -5.0f);
  // Changing the authored value after the step must not reach the copy already used.
  fluid.simulationPars.gravity = {0.0f, -6.0f};
  EXPECT_EQ(second->gravity.y, -5.0f) << "the copy is not the authored record";
  engine.Step();
  EXPECT_EQ(&fluid.currentPars(), first) << "two buffers, used in turn";
}

TEST_F(FluidTest, WallsOnOtherLayersAreNotMet) {
  BoxCollider2D& wall = AddWall({0.0f, -10.0f}, {20.0f, 20.0f});
  wall.gameObject().SetLayer(LayerMask::kDefaultLayer);
  fluid.AddParticle({0.0f, 0.5f}, {}, 0);
  // Without gravity the particle is not drawn towards the wall, so its height depends on whether
  // the wall is met. It starts at 0.5, nearer than the push-out distance of 1.
  fluid.simulationPars.gravity = {0.0f, 0.0f};
  engine.Step();
  EXPECT_LT(fluid.particles[0].pos.y, 1.0f);

  wall.gameObject().SetLayer(kCollidersLayer);  // reaches the world at the frame's sync
  engine.Step();
  EXPECT_GE(fluid.particles[0].pos.y, 1.0f);
}

// --- Freezing ----------------------------------------------------------------------------------

TEST_F(FluidTest, FreezeBookkeepingCountsEachParticleOnce) {
  // Four particles make each frozen one worth exactly 0.25 in the returned share.
  for (int i = 0; i < 4; ++i) fluid.AddParticle({static_cast<float>(i), 0.0f}, {}, 0);
  EXPECT_EQ(fluid.FreezeParticle(1), 0.25f);
  EXPECT_EQ(fluid.FreezeParticle(1), 0.25f);
  EXPECT_EQ(fluid.freezedCount, 1);
  EXPECT_EQ(fluid.FreezeParticle(3), 0.5f);
  EXPECT_EQ(fluid.UnfreezeParticle(0), 0.5f) << "was not frozen";
  EXPECT_EQ(fluid.UnfreezeParticle(1), 0.25f);
  EXPECT_EQ(fluid.particles[1].freezed, 0);
}

struct EmitFrozenCase {
  int frozen;
  int maxCount;
  // Particles still frozen after the call, which is also the expected freezedCount.
  int expectedFrozenLeft;
};

class EmitFreezedTest : public FluidTest, public ::testing::WithParamInterface<EmitFrozenCase> {};

TEST_P(EmitFreezedTest, UnfreezesInIndexOrderUpToMaxCount) {
  const EmitFrozenCase& c = GetParam();
  for (int i = 0; i < 12; ++i) fluid.AddParticle({100.0f, static_cast<float>(i)}, {}, 0);
  // Freezing starts at index 1, so particle 0 remains as a control that must not move.
  for (int i = 0; i < c.frozen; ++i) fluid.FreezeParticle(1 + i);
  const Vector2 center{-50.0f, 20.0f};

  fluid.EmitFreezedParticles(c.maxCount, center, 3.0f, {0.0f, 2.0f});
  EXPECT_EQ(fluid.freezedCount, c.expectedFrozenLeft);
  // Release goes in index order, so the particles moved are those with indices 1 to this number.
  const int emitted = c.frozen - c.expectedFrozenLeft;
  for (int i = 1; i <= c.frozen; ++i) {
    const FluidParticle& particle = fluid.particles[static_cast<std::size_t>(i)];
    const bool wasEmitted = i <= emitted;
    EXPECT_EQ(particle.freezed, wasEmitted ? 0 : 1) << i;
    if (wasEmitted) {
      EXPECT_LE(DistanceTo(particle, center), 3.0f) << i;
      EXPECT_EQ(particle.prevPos.x, particle.pos.x);
      EXPECT_EQ(particle.velocity.y, 2.0f);
    }
  }
  EXPECT_EQ(fluid.particles[0].pos.x, 100.0f) << "not frozen, not moved";
}

// The cases reach each way out of the method: too few frozen, so the scan runs to its end; more
// than maxCount, so it stops early; exactly maxCount; and a maxCount of zero, which returns at
// once.
INSTANTIATE_TEST_SUITE_P(Counts, EmitFreezedTest,
                         ::testing::Values(EmitFrozenCase{3, 5, 0}, EmitFrozenCase{8, 5, 3}, EmitFrozenCase{5, 5, 0},
                                           EmitFrozenCase{4, 0, 4}));

TEST_F(FluidTest, FreezesOnlyParticlesFarOutsideTheView) {
  // The main camera shows 300 units in height on the default 1080 x 1920 screen: x within
  // +-84.375, y within +-150.
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.transform().SetPosition({0.0f, 0.0f, 10.0f});
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.SetMainCamera(true);
  camera.SetOrthographicSize(150.0f);
  fluid.FreezeParticlesOutsideScreen();  // the Fluid was made before any camera
  EXPECT_EQ(fluid.freezedCount, 0);
  engine.Step();  // Start takes the main camera
  ASSERT_EQ(fluid._camera.get(), &camera);

  // With the margin of 100 the limits are 184.375 sideways and 250 upwards. So x = -184 stays
  // free, while x = -185 and y = 251 are frozen.
  const Vector2 inside{0.0f, 0.0f}, nearEdge{-184.0f, 0.0f}, farLeft{-185.0f, 0.0f}, farUp{0.0f, 251.0f};
  fluid.RemoveAllParticles();
  for (Vector2 p : {inside, nearEdge, farLeft, farUp}) fluid.AddParticle(p, {}, 0);
  fluid.FreezeParticlesOutsideScreen();
  EXPECT_EQ(fluid.particles[0].freezed, 0);
  EXPECT_EQ(fluid.particles[1].freezed, 0);
  EXPECT_EQ(fluid.particles[2].freezed, 1);
  EXPECT_EQ(fluid.particles[3].freezed, 1);
  EXPECT_EQ(fluid.freezedCount, 2);
}

// --- Measuring and recolouring -------------------------------------------------------------------

struct PopularCase {
  std::vector<std::uint16_t> colors;
  std::uint16_t expected;
};

class MostPopularColorTest : public FluidTest, public ::testing::WithParamInterface<PopularCase> {};

TEST_P(MostPopularColorTest, CountsLiveParticlesAndBreaksTiesLow) {
  // Three palette entries make the ids 0 to 2 valid; an id outside the palette would trip the
  // assert in GetMostPopularColor.
  fluid.knownColors.assign(3, Vector4{1.0f});
  for (std::uint16_t color : GetParam().colors) fluid.AddParticle({}, {}, color);
  EXPECT_EQ(fluid.GetMostPopularColor(), GetParam().expected);
}

// The first case is a tie between 0 and 1 that goes to the lower id, and the last is an empty
// liquid, which gives 0.
INSTANTIATE_TEST_SUITE_P(Colors, MostPopularColorTest,
                         ::testing::Values(PopularCase{{0, 1, 1, 0}, 0}, PopularCase{{2, 1, 1}, 1},
                                           PopularCase{{2, 2, 0}, 2}, PopularCase{{}, 0}));

TEST_F(FluidTest, MeasuresTheLiveParticlesOnly) {
  fluid.AddParticle({-2.0f, 1.0f}, {}, 0);
  fluid.AddParticle({4.0f, 3.0f}, {}, 0);
  // Slot 2 lies past particlesCount. Were it counted, both the average and the box would be far
  // off.
  fluid.particles[2].pos = {100.0f, 100.0f};  // not live
  EXPECT_EQ(fluid.GetAveragePosition(), (Vector2{1.0f, 2.0f}));
  const Bounds box = fluid.GetBounds();
  EXPECT_EQ(box.center, (Vector3{1.0f, 2.0f, 0.0f}));
  EXPECT_EQ(box.size(), (Vector3{6.0f, 2.0f, 0.0f}));

  fluid.RemoveAllParticles();
  // The average of no particles is zero divided by zero.
  EXPECT_TRUE(std::isnan(fluid.GetAveragePosition().x));
}

TEST_F(FluidTest, TurnsAndMovesPositionsButNotTheRest) {
  fluid.AddParticle({3.0f, 1.0f}, {1.0f, 0.0f}, 0);
  // The anchor's z of 5 must have no effect. The offset (2, 0) turns to (0, 2), so the particle
  // lands at (1, 3).
  fluid.RotateAllParticlesAroundPoint({1.0f, 1.0f, 5.0f}, 90.0f);
  EXPECT_NEAR(fluid.particles[0].pos.x, 1.0f, 1e-6f);
  EXPECT_NEAR(fluid.particles[0].pos.y, 3.0f, 1e-6f);
  EXPECT_EQ(fluid.particles[0].prevPos.x, 3.0f);
  EXPECT_EQ(fluid.particles[0].velocity.x, 1.0f);

  fluid.MoveAllParticles({10.0f, 0.0f});
  // The turned pos goes from 1 to 11, while prevPos, which was not turned, goes from 3 to 13.
  EXPECT_NEAR(fluid.particles[0].pos.x, 11.0f, 1e-6f);
  EXPECT_EQ(fluid.particles[0].prevPos.x, 13.0f);
}

TEST_F(FluidTest, RecoloursByRadiusAndByPairRecords) {
  for (float x : {0.0f, 1.9f, 2.0f, 30.0f}) fluid.AddParticle({x, 0.0f}, {}, 0);
  fluid.SetParticlesColorInRadius(0, 2.0f, 1);
  EXPECT_EQ(fluid.particles[0].color, 1);
  EXPECT_EQ(fluid.particles[1].color, 1);
  EXPECT_EQ(fluid.particles[2].color, 0) << "exactly at the radius";

  // Pair records past pairsCount still count.
  fluid.pairsCount = 0;
  // With pairsCount at zero, record 500 can be found only by a scan of the whole array.
  fluid.allPairs[500] = FluidPair{2, 3, {}};
  fluid.SetParticlesNeigbourColor(3, 2);
  EXPECT_EQ(fluid.particles[2].color, 2);
  EXPECT_EQ(fluid.particles[3].color, 2);
  // Particle 1 is in no record with particle 3, so it keeps the colour from the radius call.
  EXPECT_EQ(fluid.particles[1].color, 1);
}

TEST_F(FluidTest, RememberedShapeTiesEveryPairWithASpringAtItsLength) {
  // Spaced 4 apart on a line, particles i and j are |i - j| × 4 apart, so the expected rest length
  // follows from the indices alone, whichever pairs the search finds.
  for (int i = 0; i < 5; ++i) fluid.AddParticle({static_cast<float>(i) * 4.0f, 0.0f}, {}, 0);
  fluid.RememberCurrentFluidShape();
  // Without a pair the loop below would check nothing and the test would pass empty.
  ASSERT_GT(fluid.pairsCount, 0);
  ASSERT_EQ(fluid.springsCount, fluid.pairsCount);
  for (std::int32_t k = 0; k < fluid.springsCount; ++k) {
    const FluidSpring& spring = fluid.springs[static_cast<std::size_t>(k)];
    EXPECT_EQ(spring.i1, fluid.allPairs[static_cast<std::size_t>(k)].i1);
    EXPECT_FLOAT_EQ(spring.restLen, std::abs(static_cast<float>(spring.i2 - spring.i1)) * 4.0f);
  }
  fluid.RemoveAllParticles();
  EXPECT_EQ(fluid.springsCount, 0);
}

TEST_F(FluidTest, KeepsParticlesInsideAColliderByReturningThemToPrevPos) {
  // The box reaches from -5 to 5 on both axes, so x = 8 is 3 units outside and x = 5 is on the
  // edge.
  BoxCollider2D& region = AddWall({0.0f, 0.0f}, {10.0f, 10.0f});
  fluid.AddParticle({1.0f, 1.0f}, {}, 0);
  fluid.AddParticle({4.0f, 4.0f}, {}, 0);
  fluid.particles[0].pos = {8.0f, 1.0f};  // left the box
  fluid.particles[1].pos = {5.0f, 4.0f};  // on its edge
  fluid.KeepParticleInsideCollider(1, region);
  EXPECT_EQ(fluid.particles[1].pos.x, 5.0f);
  fluid.KeepParticleInsideCollider(0, region);
  EXPECT_EQ(fluid.particles[0].pos.x, 1.0f);

  fluid.particles[0].pos = {8.0f, 1.0f};
  // Moved to 4.5, clearly inside, because the method for the whole liquid has no tolerance at the
  // edge.
  fluid.particles[1].pos = {4.5f, 4.0f};
  fluid.KeepParticlesInsideCollider(region);
  EXPECT_EQ(fluid.particles[0].pos.x, 1.0f);
  EXPECT_EQ(fluid.particles[1].pos.x, 4.5f);
}

// --- Ground field ---------------------------------------------------------------------------------

TEST_F(FluidTest, GroundFieldHoldsTheLiquidUntilRemoved) {
  // A 64 x 64 picture, solid in its lower half, centred on the level root at (0, 0): 341 world
  // units tall, with its floor on the line y = 0.
  constexpr int kSize = 64;
  Texture2D picture(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) picture.SetPixel(x, y, y < kSize / 2 ? kColorBlack : kColorWhite);
  }
  GameObject& level = GameObject::Create("level");
  // Four rows of five, from y = 10 to 19, so the block starts above the floor.
  for (int i = 0; i < 20; ++i) fluid.AddParticle({static_cast<float>(i % 5) * 3.0f, 10.0f + (i / 5) * 3.0f}, {}, 0);

  fluid.InitGround(&picture, &level.transform());
  EXPECT_TRUE(fluid.HaveGroundTexture());
  engine.RunFrames(200);
  // Allows the particles to sink slightly below the floor line at y = 0.
  for (std::int32_t i = 0; i < fluid.particlesCount; ++i) EXPECT_GT(fluid.particles[static_cast<std::size_t>(i)].pos.y, -2.0f);

  fluid.InitGround(nullptr, nullptr);
  EXPECT_FALSE(fluid.HaveGroundTexture());
  engine.RunFrames(200);
  // The same liquid falls once the field is gone, which shows that the field was what held it.
  EXPECT_LT(fluid.particles[0].pos.y, -20.0f);
}

}  // namespace
}  // namespace fm
