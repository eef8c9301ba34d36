/*
 * Checks the generator through its global state, so each test seeds it or sets its words before
 * drawing. Fixed expected values pin the sequence itself, while long loops check bounds and
 * spread.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

namespace fm {
namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  Random::InitState(1234);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(Random::NextUInt());
  Random::InitState(1234);
  for (std::uint32_t value : first) EXPECT_EQ(Random::NextUInt(), value);
}

TEST(RandomTest, SequenceIsFixedAcrossBuilds) {
  // Reproducible runs rest on this sequence (xorshift128, values checked against an
  // independent implementation): it must never change.
  Random::InitState(0);
  EXPECT_EQ(Random::NextUInt(), 1900725526u);
  EXPECT_EQ(Random::NextUInt(), 1900725046u);
  // An integer range takes one raw draw modulo the span, so the third draw of this sequence ends
  // in the digits 52.
  EXPECT_EQ(Random::Range(0, 100), 52);
}

TEST(RandomTest, IntegerRangeNeverReachesItsUpperBound) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 20000; ++i) {
    const int value = Random::Range(4, 6);
    ASSERT_GE(value, 4);
    ASSERT_LT(value, 6);
    seen.insert(value);
  }
  EXPECT_EQ(seen, (std::set<int>{4, 5}));
  EXPECT_EQ(Random::Range(3, 3), 3);
  EXPECT_EQ(Random::Range(5, 2), 5);
  // The span here is 4294967295, too large for int; the highest possible result is 2147483646.
  const int wide = Random::Range(-2147483647 - 1, 2147483647);
  EXPECT_LT(wide, 2147483647);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
  // State words whose next draw has all 23 low bits set (value 1), or none (value 0).
  Random::SetState({0u, 0u, 0u, 0x7FFFF0u});
  // With s[0] zero, the draw is 0x7FFFF0 ^ (0x7FFFF0 >> 19) = 0x7FFFF0 ^ 0xF = 0x7FFFFF.
  EXPECT_EQ(Random::Range(-3.0f, 5.0f), 5.0f);
  // Here the draw is 0x80000000 ^ 0x00800000 = 0x80800000, whose low 23 bits are clear.
  Random::SetState({0x80000000u, 0u, 0u, 0u});
  EXPECT_EQ(Random::value(), 0.0f);

  Random::InitState(99);
  for (int i = 0; i < 10000; ++i) {
    const float value = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(value, -1.5f);
    ASSERT_LE(value, 2.5f);
  }
}

TEST(RandomTest, InsideUnitCircleStaysInsideAndCoversAllQuadrants) {
  Random::InitState(3);
  int quadrants[4] = {};
  for (int i = 0; i < 4000; ++i) {
    const Vector2 p = Random::insideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    // Bit 0 of the index is the sign test of x and bit 1 that of y, so (-0.5, 0.5) counts in
    // quadrant 2.
    ++quadrants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)];
  }
  for (int count : quadrants) EXPECT_GT(count, 800);
}

}  // namespace
}  // namespace fm
