/*
 * Checks the sort-and-sweep neighbour search against hand-computed cases and against a brute-force
 * model. Most tests go through FluidInit and then FluidUpdateNeighbours, in that order, since the
 * solver keeps its state between calls; the cloud test also runs a NeighbourState of its own to
 * read the lists. ReferencePairs applies the same order and acceptance rules as the sweep, so
 * results are compared pair by pair and not just as sets. Particle counts are checked against how
 * often each particle occurs in the pairs.
 */
#include "fluid/solver/neighbour_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <numeric>
#include <utility>
#include <vector>

#include "fluid/solver/fluid_solver.h"
#include "fluid/solver/liquid_scene.h"

namespace fluid_solver {
namespace {

using scene::Cloud;
using scene::LiquidPars;
using scene::ParticleAt;

// Runs a fresh search over the particles with room for every pair unless maxPairs says less.
struct SearchRun {
  std::vector<FluidPair> pairs;
  int32_t count = 0;
};

// A negative capacity means exactly the particle count, and a negative maxPairs means the whole
// buffer.
SearchRun Search(std::vector<FluidParticle>& particles, float h, int32_t capacity = -1,
                 int32_t maxPairs = -1) {
  FluidSimulationPars pars = LiquidPars(0);
  pars.h = h;
  const auto n = static_cast<int32_t>(particles.size());
  FluidInit(capacity < 0 ? n : capacity, &pars);
  SearchRun run;
  // Above the n * (n - 1) / 2 possible pairs, so the default limit never binds; the extra slot
  // keeps the buffer non-empty for zero particles.
  run.pairs.resize(static_cast<size_t>(n) * (n + 1) / 2 + 1);
  const int32_t limit = maxPairs < 0 ? static_cast<int32_t>(run.pairs.size()) : maxPairs;
  run.count = FluidUpdateNeighbours(particles.data(), n, run.pairs.data(), limit, &pars);
  return run;
}

// The search as a brute force: every pair in sweep order (key, then array position), each
// accepted unless a list is full or the pair array is.
std::vector<std::pair<int, int>> ReferencePairs(const std::vector<FluidParticle>& particles,
                                                float h, int32_t maxPairs) {
  const auto n = static_cast<int>(particles.size());
  std::vector<float> keys(particles.size());
  for (int i = 0; i < n; ++i) {
    // Must stay the same f32 formula and origin as SortKey. A different rounding could swap two
    // nearly equal keys and change the expected pair order.
    const float ex = -50000.0f - particles[i].pos.x;
    const float ey = -50000.0f - particles[i].pos.y;
    keys[i] = std::sqrt(ex * ex + ey * ey);
  }
  std::vector<int> order(particles.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
  });
  std::vector<int> counts(particles.size(), 0);
  std::vector<std::pair<int, int>> pairs;
  for (int a = 0; a < n; ++a) {
    // Scans every later place instead of a key window. By the triangle inequality two keys differ
    // by no more than the distance between their particles, so, rounding aside, the window loses
    // no pair closer than h.
    for (int b = a + 1; b < n; ++b) {
      const int pa = order[a];
      const int pb = order[b];
      const float dx = particles[pb].pos.x - particles[pa].pos.x;
      const float dy = particles[pb].pos.y - particles[pa].pos.y;
      if (!(dx * dx + dy * dy < h * h)) continue;
      // A list holding 200 entries still accepts one more, which is how it reaches kMaxNeighbours
      // = 201.
      if (counts[pa] > kNeighbourListLimit || counts[pb] > kNeighbourListLimit) continue;
      // The pair count never shrinks, so skipping from here on gives the same result as the
      // sweep's early return.
      if (static_cast<int32_t>(pairs.size()) >= maxPairs) continue;
      pairs.emplace_back(pa, pb);
      ++counts[pa];
      ++counts[pb];
    }
  }
  return pairs;
}

TEST(NeighbourSearch, FastDistanceIsWithinTwoTenthsOfAPercent) {
  for (float d : {1e-3f, 0.37f, 1.0f, 2.5f, 9.99f, 123.4f, 7777.0f}) {
    EXPECT_NEAR(FastDistance(d * d), d, d * 0.002f) << d;
  }
  // Exact, not approximate: for d2 = 0 the first estimate is about 1.3e19 and its square still
  // fits in an f32, so the result is 0 times a finite number.
  EXPECT_EQ(FastDistance(0.0f), 0.0f);
}

TEST(NeighbourSearch, EdgeCasesOfSmallArrays) {
  struct Case {
    const char* name;
    std::vector<FluidVector2> positions;
    int32_t capacity;
    int32_t expectedPairs;
  };
  const float h = 10.0f;
  // The radius test is strict: 9.99 squared is about 99.8 and passes against 100, while exactly 10
  // gives 100 < 100 and fails.
  const std::vector<Case> cases = {
      {"no particles", {}, 4, 0},
      {"one particle", {{1, 2}}, 4, 0},
      {"capacity 0 acts as 1", {{1, 2}}, 0, 0},
      {"0.999 h apart", {{0, 0}, {0.999f * h, 0}}, 2, 1},
      {"exactly h apart", {{0, 0}, {h, 0}}, 2, 0},
      {"coincident", {{5, 5}, {5, 5}}, 2, 1},
  };
  for (const Case& c : cases) {
    std::vector<FluidParticle> particles;
    for (size_t i = 0; i < c.positions.size(); ++i) {
      particles.push_back(ParticleAt(c.positions[i], static_cast<int32_t>(i)));
      // A stale count that the search must overwrite, even when it finds no pair.
      particles.back().neighboursCount = 77;
    }
    const SearchRun run = Search(particles, h, c.capacity);
    EXPECT_EQ(run.count, c.expectedPairs) << c.name;
    // With at most one pair per case, the pair count is also the neighbour count of each particle.
    for (const FluidParticle& p : particles) EXPECT_EQ(p.neighboursCount, c.expectedPairs) << c.name;
  }
}

// Here d2 is 0, so the divisor is kTinyDistance alone: 0 divided by it gives a zero direction, and
// q becomes about 1.18e-38 / 10, far below the 1e-30 bound.
TEST(NeighbourSearch, CoincidentParticlesGiveAZeroDirectionAndNoDivisionByZero) {
  std::vector<FluidParticle> particles{ParticleAt({5, 5}, 0), ParticleAt({5, 5}, 1)};
  const SearchRun run = Search(particles, 10.0f);
  ASSERT_EQ(run.count, 1);
  EXPECT_EQ(run.pairs[0].cachedValues.rNx, 0.0f);
  EXPECT_EQ(run.pairs[0].cachedValues.rNy, 0.0f);
  EXPECT_GE(run.pairs[0].cachedValues.q, 0.0f);
  EXPECT_LT(run.pairs[0].cachedValues.q, 1e-30f);
}

// Neighbours on this diagonal are 1000 * sqrt(2), about 1414.2, apart, just beyond the radius of
// 1413.
TEST(NeighbourSearch, ParkedParticlesAreNeverNeighbours) {
  std::vector<FluidParticle> particles;
  for (int32_t i = 0; i < 50; ++i) {
    const auto v = static_cast<float>(100000 + 1000 * i);
    particles.push_back(ParticleAt({v, v}, i));
  }
  EXPECT_EQ(Search(particles, 1413.0f).count, 0);
}

TEST(NeighbourSearch, ACrowdedParticleKeepsAtMost201Neighbours) {
  // 250 particles on a ring of radius 0.9 h around one centre: the centre could have 250
  // neighbours, the ring particles have far fewer than 200 among themselves.
  const float h = 10.0f;
  // A chord of the ring is shorter than h up to an angle of about 67.5 degrees. At 1.44 degrees
  // per step that is 46 particles on each side, so a ring particle has at most 92 ring neighbours
  // plus the centre, and only the centre's list can fill.
  std::vector<FluidParticle> particles{ParticleAt({0, 0}, 0)};
  for (int32_t i = 0; i < 250; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / 250.0f;
    particles.push_back(
        ParticleAt({0.9f * h * std::cos(angle), 0.9f * h * std::sin(angle)}, i + 1));
  }
  const SearchRun run = Search(particles, h, 300);
  EXPECT_EQ(particles[0].neighboursCount, kMaxNeighbours);
  int ringWithoutCentre = 0;
  std::vector<int> occurrences(particles.size(), 0);
  std::vector<bool> touchesCentre(particles.size(), false);
  for (int32_t k = 0; k < run.count; ++k) {
    ++occurrences[run.pairs[k].i1];
    ++occurrences[run.pairs[k].i2];
    if (run.pairs[k].i1 == 0) touchesCentre[run.pairs[k].i2] = true;
    if (run.pairs[k].i2 == 0) touchesCentre[run.pairs[k].i1] = true;
  }
  for (size_t i = 1; i < particles.size(); ++i) {
    if (!touchesCentre[i]) ++ringWithoutCentre;
    EXPECT_EQ(particles[i].neighboursCount, occurrences[i]);
  }
  // The 49 ring particles turned away by the full centre must not list it either.
  EXPECT_EQ(ringWithoutCentre, 250 - kMaxNeighbours);
}

TEST(NeighbourSearch, ANewRadiusTakesEffectAtTheNextSearch) {
  std::vector<FluidParticle> particles{ParticleAt({0, 0}, 0), ParticleAt({6, 0}, 1)};
  FluidSimulationPars pars = LiquidPars(2);
  FluidInit(2, &pars);
  std::vector<FluidPair> pairs(3);
  // The distance of 6 lies between the two radii. The radius given to FluidInit was 10, so a
  // search that kept it would find the pair here.
  pars.h = 5.0f;
  EXPECT_EQ(FluidUpdateNeighbours(particles.data(), 2, pairs.data(), 3, &pars), 0);
  pars.h = 7.0f;
  EXPECT_EQ(FluidUpdateNeighbours(particles.data(), 2, pairs.data(), 3, &pars), 1);
  EXPECT_NEAR(pairs[0].cachedValues.q, 6.0f / 7.0f, 0.002f);
}

// Random clouds from sparse to crowded, with and without a binding pair limit.
struct CloudCase {
  int32_t count;
  float extent;
  float h;
  int32_t maxPairs;  // -1: room for all
  uint32_t seed;
  // Whether at least one list is expected to reach kMaxNeighbours.
  bool fillsLists = false;
};

class NeighbourSearchCloud : public ::testing::TestWithParam<CloudCase> {};

TEST_P(NeighbourSearchCloud, MatchesTheBruteForceAndKeepsListsConsistent) {
  const CloudCase c = GetParam();
  std::vector<FluidParticle> particles = Cloud(c.count, 0, 0, c.extent, c.extent * 0.7f, c.seed);
  // Lattice duplicates give equal keys; a few exact copies test the tie order.
  for (int32_t i = 0; i + 1 < c.count; i += 17) particles[i + 1].pos = particles[i].pos;
  const int32_t room = c.count * (c.count + 1) / 2;
  const int32_t maxPairs = c.maxPairs < 0 ? room : c.maxPairs;
  SearchRun run = Search(particles, c.h, c.count, maxPairs);
  const auto reference = ReferencePairs(particles, c.h, maxPairs);

  // Fatal on a mismatch, because the loop below indexes the reference by run.count.
  ASSERT_EQ(run.count, static_cast<int32_t>(reference.size()));
  std::vector<int> occurrences(particles.size(), 0);
  for (int32_t k = 0; k < run.count; ++k) {
    const FluidPair& pair = run.pairs[k];
    ASSERT_EQ(pair.i1, reference[k].first) << "pair " << k;
    ASSERT_EQ(pair.i2, reference[k].second) << "pair " << k;
    const FluidVector2 a = particles[pair.i1].pos;
    const FluidVector2 b = particles[pair.i2].pos;
    const float distance = std::hypot(b.x - a.x, b.y - a.y);
    EXPECT_NEAR(pair.cachedValues.q, distance / c.h, 0.003f);
    // Coincident copies have a zero direction, so there is no unit vector to compare with.
    if (distance > 1e-3f) {
      EXPECT_NEAR(pair.cachedValues.rNx, (b.x - a.x) / distance, 0.003f);
      EXPECT_NEAR(pair.cachedValues.rNy, (b.y - a.y) / distance, 0.003f);
    }
    // The sweep's 16-byte store ends at q, so Q keeps the zero of the fresh buffer.
    EXPECT_EQ(pair.cachedValues.Q, 0.0f);
    ++occurrences[pair.i1];
    ++occurrences[pair.i2];
  }
  for (size_t i = 0; i < particles.size(); ++i) {
    EXPECT_EQ(particles[i].neighboursCount, occurrences[i]) << i;
    EXPECT_LE(particles[i].neighboursCount, kMaxNeighbours);
  }
  const int32_t most = std::max_element(particles.begin(), particles.end(), [](auto& a, auto& b) {
                         return a.neighboursCount < b.neighboursCount;
                       })->neighboursCount;
  // Makes sure the crowded case really hits the list limit and the others stay below it.
  EXPECT_EQ(most == kMaxNeighbours, c.fillsLists);

  // The lists hold exactly the recorded pairs, from both sides.
  FluidParticle* data = particles.data();
  std::multiset<std::pair<int, int>> fromPairs;
  for (int32_t k = 0; k < run.count; ++k) {
    fromPairs.insert({run.pairs[k].i1, run.pairs[k].i2});
    fromPairs.insert({run.pairs[k].i2, run.pairs[k].i1});
  }
  // Repeats the search with the same inputs on a state whose lists can be read. Multisets are
  // compared so that a duplicated entry would show up as well.
  NeighbourState state(c.count, c.h);
  std::vector<FluidPair> pairs(static_cast<size_t>(room));
  ASSERT_EQ(state.Search(data, c.count, pairs.data(), maxPairs, c.h), run.count);
  std::multiset<std::pair<int, int>> fromLists;
  for (int32_t i = 0; i < c.count; ++i) {
    for (int32_t k = 0; k < state.ListCount(i); ++k) {
      fromLists.insert({i, ListPosition(state.List(i)[k])});
    }
  }
  EXPECT_EQ(fromLists, fromPairs);
}

INSTANTIATE_TEST_SUITE_P(
    Clouds, NeighbourSearchCloud,
    ::testing::Values(CloudCase{300, 200.0f, 10.0f, -1, 1}, CloudCase{1000, 300.0f, 10.0f, -1, 2},
                      CloudCase{400, 20.0f, 10.0f, -1, 3, true},  // crowded: lists fill up
                      CloudCase{300, 100.0f, 10.0f, 500, 4},  // the pair array fills up
                      CloudCase{64, 1000.0f, 3.0f, -1, 5}),
    [](const ::testing::TestParamInfo<CloudCase>& info) {
      // Both count and seed are needed for unique names, since two cases have 300 particles.
      return std::to_string(info.param.count) + "_particles_seed_" +
             std::to_string(info.param.seed);
    });

TEST(NeighbourSearch, ResultDoesNotDependOnThePreviousFrame) {
  // The search keeps the previous order to sort faster; equal inputs must give equal pairs
  // whatever came before.
  std::vector<FluidParticle> first = Cloud(500, 0, 0, 150, 150, 11);
  std::vector<FluidParticle> second = Cloud(500, 0, 0, 150, 150, 12);
  FluidSimulationPars pars = LiquidPars(500);
  std::vector<FluidPair> fresh(500 * 501 / 2);
  std::vector<FluidPair> warm(fresh.size());
  FluidInit(500, &pars);
  const int32_t freshCount = FluidUpdateNeighbours(second.data(), 500, fresh.data(), 125250, &pars);
  FluidInit(500, &pars);
  FluidUpdateNeighbours(first.data(), 500, warm.data(), 125250, &pars);
  // The count equals that of the previous search, so SortByKey starts from the order left by the
  // first cloud. The clouds are unrelated: sorting would take around 500 * 499 / 4, or 62000,
  // moves against a budget of 8 * 500 + 64 = 4064, so this also exercises the fallback to
  // std::sort.
  const int32_t warmCount = FluidUpdateNeighbours(second.data(), 500, warm.data(), 125250, &pars);
  ASSERT_EQ(freshCount, warmCount);
  for (int32_t k = 0; k < freshCount; ++k) {
    ASSERT_EQ(fresh[k].i1, warm[k].i1);
    ASSERT_EQ(fresh[k].i2, warm[k].i2);
  }
}

}  // namespace
}  // namespace fluid_solver
