#include "fluid/solver/neighbour_search.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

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

}  // namespace

NeighbourState::NeighbourState(int32_t maxParticlesCount, float h)
    : h_(h),
      inverseH_(1.0f / h),
      capacity_(std::max(maxParticlesCount, 1)),
      order_(static_cast<size_t>(capacity_)),
      sortedKey_(static_cast<size_t>(capacity_)),
      sortedX_(static_cast<size_t>(capacity_)),
      sortedY_(static_cast<size_t>(capacity_)),
      sortedPosition_(static_cast<size_t>(capacity_)),
      hits_(static_cast<size_t>(capacity_)),
      listStride_(std::min(capacity_ - 1, kMaxNeighbours)),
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
    sortedPosition_[k] = position;
  }
}

void NeighbourState::Sweep(int32_t count) {
  const float h = h_;
  const float h2 = h * h;
  const float* key = sortedKey_.data();
  const float* xs = sortedX_.data();
  const float* ys = sortedY_.data();
  int32_t* hits = hits_.data();
  uint16_t* counts = listCounts_.data();

  int32_t windowEnd = 1;
  for (int32_t a = 0; a + 1 < count; ++a) {
    // Keys grow along the order, so the end of the window only moves forward.
    const float keyA = key[a];
    windowEnd = std::max(windowEnd, a + 1);
    while (windowEnd < count && key[windowEnd] - keyA <= h) ++windowEnd;

    // Collect the candidates closer than h without branching on each one.
    const float xa = xs[a];
    const float ya = ys[a];
    int32_t hitCount = 0;
    for (int32_t b = a + 1; b < windowEnd; ++b) {
      const float dx = xs[b] - xa;
      const float dy = ys[b] - ya;
      hits[hitCount] = b;
      hitCount += (dx * dx + dy * dy < h2) ? 1 : 0;
    }

    const uint16_t positionA = sortedPosition_[a];
    uint16_t* listA = List(positionA);
    for (int32_t t = 0; t < hitCount; ++t) {
      const int32_t b = hits[t];
      const uint16_t positionB = sortedPosition_[b];
      if (counts[positionA] > kNeighbourListLimit || counts[positionB] > kNeighbourListLimit) {
        continue;
      }
      if (pairCount_ >= maxPairs_) return;  // nothing further can be recorded

      const float dx = xs[b] - xa;
      const float dy = ys[b] - ya;
      const float s = FastDistance(dx * dx + dy * dy) + kTinyDistance;
      FluidPair& pair = pairs_[pairCount_++];
      pair.i1 = positionA;
      pair.i2 = positionB;
      pair.cachedValues.rNx = dx / s;
      pair.cachedValues.rNy = dy / s;
      pair.cachedValues.q = s * inverseH_;

      listA[counts[positionA]++] = positionB;
      List(positionB)[counts[positionB]++] = positionA;
    }
  }
}

}  // namespace fluid_solver
