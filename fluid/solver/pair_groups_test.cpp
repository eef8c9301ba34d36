#include "fluid/solver/pair_groups.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "fluid/solver/fluid_solver.h"
#include "fluid/solver/liquid_scene.h"
#include "fluid/solver/time_step.h"

namespace fluid_solver {
namespace {

using scene::Cloud;
using scene::LiquidPars;

// A cloud with its search's pairs and random velocities.
struct PairedCloud {
  PairedCloud(int32_t count, float extent, uint32_t seed) : pars(LiquidPars(count)) {
    particles = Cloud(count, 0, 0, extent, extent, seed);
    pairs.resize(static_cast<size_t>(count) * (count + 1) / 2);
    FluidInit(count, &pars);
    pairCount = FluidUpdateNeighbours(particles.data(), count, pairs.data(),
                                      static_cast<int32_t>(pairs.size()), &pars);
    std::mt19937 random(seed + 1000);  // unlike the positions' draws
    std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
    for (FluidParticle& p : particles) p.velocity = FluidVector2{speed(random), speed(random)};
  }
  FluidSimulationPars pars;
  std::vector<FluidParticle> particles;
  std::vector<FluidPair> pairs;
  int32_t pairCount = 0;
};

// Checks that the groups hold every pair once, share no particle within a group and meet each
// particle's pairs in array order.
void ExpectGroupsKeepEachParticlesPairOrder(const PairGroups& groups, const PairedCloud& cloud,
                                            const char* build) {
  SCOPED_TRACE(build);
  // Where each pair of the array went.
  std::vector<int32_t> groupOf(static_cast<size_t>(cloud.pairCount), -1);
  for (int32_t g = 0; g < groups.GroupCount(); ++g) {
    const int32_t* group = groups.Sources() + g * kLanes;
    std::vector<uint16_t> seen;
    for (int32_t lane = 0; lane < kLanes; ++lane) {
      const int32_t k = group[lane];
      ASSERT_GE(k, 0);
      ASSERT_LT(k, cloud.pairCount);
      if (lane > 0 && k == group[0]) continue;  // a repeat of the first pair fills the group
      const FluidPair& pair = cloud.pairs[k];
      for (uint16_t particle : seen) {
        EXPECT_NE(particle, pair.i1) << "group " << g;
        EXPECT_NE(particle, pair.i2) << "group " << g;
      }
      seen.push_back(pair.i1);
      seen.push_back(pair.i2);
      EXPECT_EQ(groupOf[k], -1) << "pair " << k << " placed twice";
      groupOf[k] = g;
    }
  }
  std::vector<int32_t> lastGroup(cloud.particles.size(), -1);
  for (int32_t k = 0; k < cloud.pairCount; ++k) {
    ASSERT_GE(groupOf[k], 0) << "pair " << k << " missing";
    for (uint16_t particle : {cloud.pairs[k].i1, cloud.pairs[k].i2}) {
      EXPECT_GT(groupOf[k], lastGroup[particle]) << "pair " << k;
      lastGroup[particle] = groupOf[k];
    }
  }
}

TEST(PairGroups, GroupsShareNoParticleAndKeepEachParticlesPairOrder) {
  PairedCloud cloud(300, 120.0f, 7);
  ASSERT_GT(cloud.pairCount, 800);
  // One window for all pairs, then small windows, so that many particles' pairs lie in more
  // than one. The second build of the same pairs groups them by height.
  for (int32_t window : {PairGroups::kDefaultWindow, 13}) {
    PairGroups groups(300, 2 * cloud.pairCount, window);
    ASSERT_TRUE(groups.Build(cloud.pairs.data(), cloud.pairCount));
    ExpectGroupsKeepEachParticlesPairOrder(groups, cloud, "first build");
    const int32_t firstGroupCount = groups.GroupCount();
    ASSERT_TRUE(groups.Build(cloud.pairs.data(), cloud.pairCount));
    ASSERT_TRUE(groups.KeptGrouping());
    ExpectGroupsKeepEachParticlesPairOrder(groups, cloud, "build for pairs that stayed");
    if (window == PairGroups::kDefaultWindow) {
      EXPECT_NE(groups.GroupCount(), firstGroupCount) << "the grouping did not change";
    }
  }
}

TEST(PairGroups, GroupedViscosityGivesTheArrayOrdersVelocitiesBitForBit) {
  struct Case {
    const char* name;
    int32_t count;
    float extent;
    float maxDisplacement;
  };
  const Case cases[] = {
      {"sparse", 200, 150.0f, 2.0f},
      {"dense", 400, 60.0f, 2.0f},
      {"most impulses discarded", 300, 100.0f, 0.02f},
  };
  for (const Case& c : cases) {
    PairedCloud cloud(c.count, c.extent, 21);
    cloud.pars.viscocityA = 0.8f;
    cloud.pars.viscocityB = 0.3f;
    cloud.pars.maxDisplacement = c.maxDisplacement;
    std::vector<FluidParticle> inArrayOrder = cloud.particles;
    ApplyViscosity(inArrayOrder.data(), cloud.pairs.data(), cloud.pairCount, cloud.pars, 0.075f);
    // One window for all pairs, then windows that split particles' pairs between them.
    for (int32_t window : {PairGroups::kDefaultWindow, 97, 5}) {
      PairGroups groups(c.count, 2 * cloud.pairCount, window);
      // The first build, then the build by height for pairs that stayed.
      for (const char* build : {"first build", "build for pairs that stayed"}) {
        std::vector<FluidParticle> inGroups = cloud.particles;
        ASSERT_TRUE(groups.Build(cloud.pairs.data(), cloud.pairCount)) << c.name << " " << window;
        ApplyViscosity(inGroups.data(), cloud.pairs.data(), groups, cloud.pars, 0.075f);
        EXPECT_EQ(std::memcmp(inArrayOrder.data(), inGroups.data(),
                              inGroups.size() * sizeof(FluidParticle)),
                  0)
            << c.name << ", window " << window << ", " << build;
        EXPECT_NE(std::memcmp(inGroups.data(), cloud.particles.data(),
                              inGroups.size() * sizeof(FluidParticle)),
                  0)
            << c.name << ": the viscosity changed nothing";
      }
    }
  }
}

TEST(PairGroups, TheSamePairsKeepTheirGroupingAndTakeTheirNewValues) {
  // One window, whose pairs are always read through their positions; then windows smaller than
  // the pairs, whose new groupings copy them.
  for (int32_t window : {PairGroups::kDefaultWindow, 101}) {
    SCOPED_TRACE(window);
    PairedCloud cloud(250, 100.0f, 9);
    cloud.pars.viscocityA = 0.8f;
    cloud.pars.viscocityB = 0.3f;
    ASSERT_GT(cloud.pairCount, 101);
    const bool windowed = window < cloud.pairCount;
    PairGroups groups(250, cloud.pairCount, window);
    ASSERT_TRUE(groups.Build(cloud.pairs.data(), cloud.pairCount));
    EXPECT_FALSE(groups.KeptGrouping());
    EXPECT_EQ(groups.Copies() != nullptr, windowed);

    // The next searches find the same pairs, a little moved each time (grouped once more by
    // height, then kept and read through the pair positions); then one pair fewer.
    struct Step {
      int32_t count;
      bool kept;
      bool copies;
    };
    const Step steps[] = {
        {cloud.pairCount, true, windowed},
        {cloud.pairCount, true, false},
        {cloud.pairCount - 1, false, windowed},
    };
    for (const Step& step : steps) {
      for (int32_t k = 0; k < cloud.pairCount; ++k) {
        fgCachedValues& v = cloud.pairs[k].cachedValues;
        v = fgCachedValues{v.rNy, -v.rNx, v.q * 0.9f, 0.0f};
      }
      ASSERT_TRUE(groups.Build(cloud.pairs.data(), step.count));
      EXPECT_EQ(groups.KeptGrouping(), step.kept) << step.count << " pairs";
      EXPECT_EQ(groups.Copies() != nullptr, step.copies) << step.count << " pairs";
      std::vector<FluidParticle> inArrayOrder = cloud.particles;
      std::vector<FluidParticle> inGroups = cloud.particles;
      ApplyViscosity(inArrayOrder.data(), cloud.pairs.data(), step.count, cloud.pars, 0.075f);
      ApplyViscosity(inGroups.data(), cloud.pairs.data(), groups, cloud.pars, 0.075f);
      EXPECT_EQ(std::memcmp(inArrayOrder.data(), inGroups.data(),
                            inGroups.size() * sizeof(FluidParticle)),
                0)
          << step.count << " pairs, copies " << step.copies;
    }
  }
}

TEST(PairGroups, PairsChainedEndToEndNeedMoreRoomAndAreRefused) {
  // A row of particles 0.9 h apart: every pair waits for the one before, one pair per group.
  std::vector<FluidParticle> row;
  for (int32_t i = 0; i < 40; ++i) row.push_back(scene::ParticleAt({9.0f * i, 0.0f}, i));
  FluidSimulationPars pars = LiquidPars(40);
  std::vector<FluidPair> pairs(40 * 41 / 2);
  FluidInit(40, &pars);
  const int32_t pairCount = FluidUpdateNeighbours(row.data(), 40, pairs.data(), 820, &pars);
  ASSERT_EQ(pairCount, 39);
  PairGroups tight(40, pairCount);
  EXPECT_FALSE(tight.Build(pairs.data(), pairCount));
  EXPECT_EQ(tight.GroupCount(), 0);
  PairGroups roomy(40, 4 * pairCount);
  ASSERT_TRUE(roomy.Build(pairs.data(), pairCount));
  EXPECT_EQ(roomy.GroupCount(), pairCount);
}

TEST(PairGroups, AStepWhosePairsDoNotFitGroupsRunsThemInArrayOrder) {
  // Three particles within h of each other: three pairs in three rounds, more groups than a
  // capacity of three has room for.
  std::vector<FluidParticle> particles{scene::ParticleAt({0, 0}, 0), scene::ParticleAt({4, 0}, 1),
                                       scene::ParticleAt({2, 3}, 2)};
  particles[0].velocity = FluidVector2{2, 1};
  particles[1].velocity = FluidVector2{-2, 0.5f};
  particles[2].velocity = FluidVector2{0.5f, -3};
  FluidSimulationPars pars = LiquidPars(3);
  pars.gravity = FluidVector2{0, 0};
  std::vector<FluidPair> pairs(6);
  FluidInit(3, &pars);
  FluidResetGround();
  ASSERT_EQ(FluidUpdateNeighbours(particles.data(), 3, pairs.data(), 6, &pars), 3);
  PairGroups groups(3, 3);
  ASSERT_FALSE(groups.Build(pairs.data(), 3));

  std::vector<FluidParticle> expected = particles;
  ApplyViscosity(expected.data(), pairs.data(), 3, pars, 0.1f);
  FluidStepBeforeCollisions(particles.data(), 3, &pars, nullptr, 0, 0.1f);
  for (size_t i = 0; i < particles.size(); ++i) {
    // Without gravity or forces the rest of the step leaves the velocities as viscosity left them.
    EXPECT_EQ(particles[i].velocity.x, expected[i].velocity.x) << i;
    EXPECT_EQ(particles[i].velocity.y, expected[i].velocity.y) << i;
  }
  EXPECT_NE(expected[0].velocity.x, 2.0f);
}

}  // namespace
}  // namespace fluid_solver
