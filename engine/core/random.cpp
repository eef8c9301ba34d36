/*
 * Holds one set of four state words, shared by the whole program, and derives the integer, float
 * and disc draws from NextUInt. A draw of one kind therefore shifts what later callers of the
 * other kinds get. Until InitState or SetState runs, the words are those of seed 0.
 */
#include "engine/core/random.h"

#include <cassert>

namespace fm {

namespace {

// Bits of a draw used for value(): 23, the float mantissa, so every result is exact.
constexpr std::uint32_t kValueMask = 0x7FFFFF;
constexpr float kValueScale = 1.0f / static_cast<float>(kValueMask);
// Multiplier that spreads a seed over the four state words.
constexpr std::uint32_t kSeedMultiplier = 1812433253u;

// The added 1 keeps the state from being all zero: seed 0 gives s[1] = 1.
Random::State SeedState(std::uint32_t seed) {
  Random::State s;
  s[0] = seed;
  s[1] = s[0] * kSeedMultiplier + 1u;
  s[2] = s[1] * kSeedMultiplier + 1u;
  s[3] = s[2] * kSeedMultiplier + 1u;
  return s;
}

Random::State& Words() {
  static Random::State state = SeedState(0);
  return state;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { Words() = SeedState(seed); }

Random::State Random::state() { return Words(); }

void Random::SetState(const State& state) {
  // Four zero words would make NextUInt return 0 forever.
  assert((state[0] | state[1] | state[2] | state[3]) != 0u);
  Words() = state;
}

std::uint32_t Random::NextUInt() {
  State& s = Words();
  const std::uint32_t t = s[0] ^ (s[0] << 11);
  s[0] = s[1];
  s[1] = s[2];
  s[2] = s[3];
  s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
  return s[3];
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The 64-bit subtraction keeps wide ranges from overflowing int: -2147483648 to 2147483647 spans
  // 4294967295.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

float Random::value() { return static_cast<float>(NextUInt() & kValueMask) * kValueScale; }

float Random::Range(float min, float max) {
  const float t = value();
  // t == 1 must give exactly max.
  return t >= 1.0f ? max : min + (max - min) * t;
}

Vector2 Random::insideUnitCircle() {
  // Points come from the enclosing square and are redrawn when outside the disc, so the number of
  // draws used varies.
  for (;;) {
    const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

}  // namespace fm
