#include "fluid/solver/neighbour_search.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

#include "fluid/solver/cpu_features.h"
#include "fluid/solver/lanes.h"

namespace fluid_solver {
namespace {

// The fixed point the sort keys are measured from.
constexpr float kKeyOrigin = -50000.0f;

// Distance from the key origin, in f32 throughout.
float SortKey(FluidVector2 p) {
  const float ex = kKeyOrigin - p.x;
  const float ey = kKeyOrigin - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

// Keys are never negative, so their bit patterns order like the values; the low bits break ties
// by array position.
uint64_t OrderEntry(float key, uint32_t position) {
  return (static_cast<uint64_t>(std::bit_cast<uint32_t>(key)) << 32) | position;
}

// Insertion sort, which is linear on the nearly sorted order of the previous frame; a large
// upheaval (a teleport, a turned level) falls back to the general sort.
void SortNearlySorted(uint64_t* entries, int32_t count) {
  const int64_t moveBudget = 8 * static_cast<int64_t>(count) + 64;
  int64_t moves = 0;
  for (int32_t i = 1; i < count; ++i) {
    const uint64_t value = entries[i];
    int32_t j = i;
    while (j > 0 && entries[j - 1] > value) {
      entries[j] = entries[j - 1];
      --j;
    }
    entries[j] = value;
    moves += i - j;
    if (moves > moveBudget) {
      std::sort(entries, entries + count);
      return;
    }
  }
}

// The lanes of a group of four that hold one of the `left` candidates still to test.
unsigned LanesLeft(int32_t left) { return left >= kLanes ? 0xfu : (1u << left) - 1u; }

// The first field of a sweep hit: the candidate's array position in the upper half, where the
// pair keeps its second particle.
uint32_t PairField(uint16_t positionB) { return static_cast<uint32_t>(positionB) << 16; }

// Writes the candidates at sweep places [begin, end) whose particle lies closer than sqrt(h2) to
// (xa, ya), in order, with the direction and q of their pair, and returns how many there are.
// Four candidates at a time; each lane computes the IEEE operations of the scalar formulas, so
// the results are those of one candidate at a time. Every lane's record is stored and only a
// hit advances the count, so the hits are packed without a branch per candidate; hits therefore
// needs room for three records past the last hit. The last group may read up to three places
// past the end, which are never taken.
[[gnu::always_inline]] inline int32_t CollectCloser(const float* xs, const float* ys,
                                                   const uint32_t* fields, int32_t begin,
                                                   int32_t end, float xa, float ya, float h2,
                                                   float inverseH, SweepHit* hits) {
  using Bits = uint32_t __attribute__((vector_size(16)));
  int32_t hitCount = 0;
  for (int32_t b = begin; b < end; b += kLanes) {
    const Lanes dx = LoadLanes(xs + b) - xa;
    const Lanes dy = LoadLanes(ys + b) - ya;
    const Lanes d2 = dx * dx + dy * dy;
    const unsigned mask = LaneBits(d2 < h2) & LanesLeft(end - b);
    if (mask == 0) continue;
    // FastDistance in every lane.
    const Lanes y0 = std::bit_cast<Lanes>(0x5f3759dfu - (std::bit_cast<Bits>(d2) >> 1));
    const Lanes s = d2 * (y0 * (1.5f - (0.5f * d2) * (y0 * y0))) + kTinyDistance;
    Lanes records[kLanes];
    Interleave4(LoadLanes(reinterpret_cast<const float*>(fields + b)), dx / s, dy / s,
                s * inverseH, records);
#pragma GCC unroll 4
    for (int32_t lane = 0; lane < kLanes; ++lane) {
      std::memcpy(&hits[hitCount], &records[lane], sizeof(SweepHit));
      hitCount += static_cast<int32_t>((mask >> lane) & 1u);
    }
  }
  return hitCount;
}

// What the sweep reads and writes.
struct SweepArrays {
  const float* key;
  const float* xs;
  const float* ys;
  const uint32_t* fields;
  SweepHit* hits;
  uint16_t* counts;
  uint32_t* lists;
  size_t stride;
  FluidPair* pairs;
  int32_t maxPairs;
  float h;
  float inverseH;
};

// Sweeps the window along the order, writes the pairs and lists and returns the pair count.
// Inline so that each build below compiles it for its own instruction set.
[[gnu::always_inline]] inline int32_t SweepPairs(const SweepArrays& in, int32_t count) {
  const float h = in.h;
  const float h2 = h * h;
  const float inverseH = in.inverseH;
  const float* key = in.key;
  const float* xs = in.xs;
  const float* ys = in.ys;
  const uint32_t* fields = in.fields;
  SweepHit* hits = in.hits;
  uint16_t* counts = in.counts;
  uint32_t* lists = in.lists;
  const size_t stride = in.stride;
  FluidPair* pairs = in.pairs;
  const int32_t maxPairs = in.maxPairs;
  int32_t pairCount = 0;

  int32_t windowStart = 0;
  int32_t windowEnd = 1;
  for (int32_t a = 0; a + 1 < count; ++a) {
    // Keys grow along the order, so the end of the window only moves forward.
    const float keyA = key[a];
    windowEnd = std::max(windowEnd, a + 1);
    while (windowEnd < count && key[windowEnd] - keyA <= h) ++windowEnd;

    const float xa = xs[a];
    const float ya = ys[a];
    const int32_t hitCount =
        CollectCloser(xs, ys, fields, a + 1, windowEnd, xa, ya, h2, inverseH, hits);

    // A's count stays in a register: no hit's list is A's own.
    const uint16_t positionA = static_cast<uint16_t>(fields[a] >> 16);
    uint32_t* listA = lists + positionA * stride;
    const uint32_t entryA = ListEntry(positionA);
    uint16_t countA = counts[positionA];
    const LaneMask withA{positionA, 0, 0, 0};
    // Records the pair of A and a hit, given the hit's list count.
    const auto record = [&](LaneMask hit, uint16_t positionB, uint16_t countB) {
      // i1, i2, rNx, rNy and q in one store; the pair's Q is left as it was.
      hit |= withA;
      std::memcpy(&pairs[pairCount++], &hit, sizeof hit);
      listA[countA++] = ListEntry(positionB);
      lists[positionB * stride + countB] = entryA;
      counts[positionB] = static_cast<uint16_t>(countB + 1);
    };

    // The lists of A's hits hold entries of earlier places within h of A's key only, so they
    // hold at most a - windowStart entries. Where no limit can bind, every hit is recorded.
    if (a > kNeighbourListLimit) {
      while (keyA - key[windowStart] > h) ++windowStart;
    }
    // The hit at t, its particle and that particle's list count.
    const auto hitAt = [&](int32_t t, LaneMask* hit, uint16_t* positionB) {
      std::memcpy(hit, &hits[t], sizeof *hit);
      *positionB = static_cast<uint16_t>(static_cast<uint32_t>((*hit)[0]) >> 16);
      return counts[*positionB];
    };
    LaneMask hit;
    uint16_t positionB = 0;
    if (pairCount + hitCount <= maxPairs && countA + hitCount <= kMaxNeighbours &&
        a - windowStart <= kNeighbourListLimit) {
      for (int32_t t = 0; t < hitCount; ++t) {
        const uint16_t countB = hitAt(t, &hit, &positionB);
        record(hit, positionB, countB);
      }
    } else {
      for (int32_t t = 0; t < hitCount; ++t) {
        const uint16_t countB = hitAt(t, &hit, &positionB);
        if (countA > kNeighbourListLimit || countB > kNeighbourListLimit) continue;
        if (pairCount >= maxPairs) {  // nothing further can be recorded
          counts[positionA] = countA;
          return pairCount;
        }
        record(hit, positionB, countB);
      }
    }
    counts[positionA] = countA;
  }
  return pairCount;
}

int32_t SweepPortable(const SweepArrays& in, int32_t count) { return SweepPairs(in, count); }

FLUID_SOLVER_AVX2_BUILD int32_t SweepAvx2(const SweepArrays& in, int32_t count) {
  return SweepPairs(in, count);
}

}  // namespace

NeighbourState::NeighbourState(int32_t maxParticlesCount, float h)
    : h_(h),
      inverseH_(1.0f / h),
      capacity_(std::max(maxParticlesCount, 1)),
      order_(static_cast<size_t>(capacity_)),
      sortedKey_(static_cast<size_t>(capacity_)),
      sortedX_(static_cast<size_t>(capacity_ + kLanes - 1)),
      sortedY_(static_cast<size_t>(capacity_ + kLanes - 1)),
      sortedFields_(static_cast<size_t>(capacity_ + kLanes - 1)),
      hits_(static_cast<size_t>(capacity_ + kLanes - 1)),
      listRoom_(std::min(capacity_ - 1, kMaxNeighbours)),
      listStride_(listRoom_ + kListPadding),
      lists_(static_cast<size_t>(capacity_) * static_cast<size_t>(listStride_)),
      listCounts_(static_cast<size_t>(capacity_)) {
  assert(capacity_ < kCapacityLimit);
}

int32_t NeighbourState::Search(FluidParticle* particles, int32_t count, FluidPair* pairs,
                               int32_t maxPairs, float h) {
  assert(count >= 0 && count <= capacity_);
  assert(h > 0.0f);
  assert(count == 0 || particles != nullptr);
  h_ = h;
  inverseH_ = 1.0f / h;
  // Lists past the new count would otherwise keep entries of an earlier, larger search.
  std::fill(listCounts_.begin(), listCounts_.begin() + std::max(count, particleCount_), 0);
  particles_ = particles;
  particleCount_ = count;
  pairs_ = pairs;
  pairCount_ = 0;
  maxPairs_ = std::max(maxPairs, 0);

  SortByKey(particles, count);
  Sweep(count);
  for (int32_t i = 0; i < count; ++i) particles[i].neighboursCount = listCounts_[i];
  return pairCount_;
}

void NeighbourState::SortByKey(const FluidParticle* particles, int32_t count) {
  uint64_t* order = order_.data();
  if (count == orderedCount_) {
    for (int32_t k = 0; k < count; ++k) {
      const auto position = static_cast<uint32_t>(order[k] & 0xffffu);
      order[k] = OrderEntry(SortKey(particles[position].pos), position);
    }
    SortNearlySorted(order, count);
  } else {
    for (int32_t i = 0; i < count; ++i) {
      order[i] = OrderEntry(SortKey(particles[i].pos), static_cast<uint32_t>(i));
    }
    std::sort(order, order + count);
    orderedCount_ = count;
  }
  for (int32_t k = 0; k < count; ++k) {
    const auto position = static_cast<uint16_t>(order[k] & 0xffffu);
    sortedKey_[k] = std::bit_cast<float>(static_cast<uint32_t>(order[k] >> 32));
    sortedX_[k] = particles[position].pos.x;
    sortedY_[k] = particles[position].pos.y;
    sortedFields_[k] = PairField(position);
  }
}

void NeighbourState::Sweep(int32_t count) {
  const SweepArrays arrays{sortedKey_.data(),
                           sortedX_.data(),
                           sortedY_.data(),
                           sortedFields_.data(),
                           hits_.data(),
                           listCounts_.data(),
                           lists_.data(),
                           static_cast<size_t>(listStride_),
                           pairs_,
                           maxPairs_,
                           h_,
                           inverseH_};
  pairCount_ = RunBuild(SweepPortable, SweepAvx2, arrays, count);
}

}  // namespace fluid_solver
