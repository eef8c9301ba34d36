#include "fluid/solver/pair_groups.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

namespace fluid_solver {
namespace {

// Below this many ready pairs, a group also takes pairs that wait for the group before it.
constexpr int32_t kFewReady = 3;

// Puts the larger of two sort keys first, without a branch.
void Order(uint32_t& high, uint32_t& low) {
  const uint32_t a = high;
  const uint32_t b = low;
  high = a > b ? a : b;
  low = a > b ? b : a;
}

// The lanes of a group's taken (1 to kLanes) pairs, highest first and in lane order among equal
// heights, as four 2-bit lane numbers (the first in the low bits); the ranks past the taken
// ones repeat the first. No branch depends on the heights or on the number taken.
uint32_t LanesHighestFirst(const int32_t* height, const int32_t* pairs, int32_t taken) {
  static_assert(kLanes == 4);
  // Key: height + 1 (so above an empty lane's 0), then the lane reversed.
  uint32_t keys[kLanes];
  for (int32_t lane = 0; lane < kLanes; ++lane) {
    const int32_t k = pairs[lane < taken ? lane : 0];
    const auto h = static_cast<uint32_t>(lane < taken ? height[k] + 1 : 0);
    keys[lane] = h << 2 | static_cast<uint32_t>(kLanes - 1 - lane);
  }
  Order(keys[0], keys[1]);
  Order(keys[2], keys[3]);
  Order(keys[0], keys[2]);
  Order(keys[1], keys[3]);
  Order(keys[1], keys[2]);
  const uint32_t first = kLanes - 1 - (keys[0] & 3u);
  uint32_t lanes = 0;
  for (int32_t rank = 0; rank < kLanes; ++rank) {
    const uint32_t lane = kLanes - 1 - (keys[rank] & 3u);
    lanes |= (rank < taken ? lane : first) << (2 * rank);
  }
  return lanes;
}

// The two particles of a pair as one number, i1 | i2 << 16, read in one load.
uint32_t Joined(const FluidPair& pair) {
  static_assert(offsetof(FluidPair, i1) == 0 && offsetof(FluidPair, i2) == sizeof(uint16_t));
  uint32_t joined;
  std::memcpy(&joined, &pair, sizeof joined);
  if constexpr (std::endian::native == std::endian::big) joined = joined << 16 | joined >> 16;
  return joined;
}

}  // namespace

PairGroups::PairGroups(int32_t particleCapacity, int32_t maxPairs, int32_t window)
    : capacity_(std::max(particleCapacity, 1)),
      maxPairs_(std::max(maxPairs, 0)),
      // Twice the groups that full groups would need; liquids need a few per cent more.
      maxGroups_(maxPairs_ / 2 + 1),
      window_(std::max(std::min(window, maxPairs_), 1)),
      last_(static_cast<size_t>(capacity_)),
      // Two sides per pair, then one per particle's own pair.
      next_(2 * static_cast<size_t>(maxPairs_) + static_cast<size_t>(capacity_)),
      waiting_(static_cast<size_t>(maxPairs_) + 1),
      released_(static_cast<size_t>(window_) + 1),
      height_(static_cast<size_t>(maxPairs_) + 1),
      joined_(static_cast<size_t>(maxPairs_)),
      source_(static_cast<size_t>(maxGroups_) * kLanes),
      copies_(source_.size()) {}

bool PairGroups::Build(const FluidPair* pairs, int32_t pairCount) {
  assert(pairCount >= 0 && pairCount <= maxPairs_);
  assert(pairCount == 0 || pairs != nullptr);
  const bool wasResting = keptGrouping_;
  keptGrouping_ = SamePairsAsBefore(pairs, pairCount);
  copiesCurrent_ = false;
  if (keptGrouping_ && settled_) return true;
  // Pairs that stay from one search to the next, and the new pairs of a liquid that was at rest
  // (which mostly comes to rest again), are worth the slower grouping that runs faster.
  settled_ = keptGrouping_ || wasResting;
  // Pairs of more than one window would be read out of cache through their positions.
  copiesCurrent_ = pairCount > window_;
  if (settled_ && Regroup<true>(pairs, pairCount)) return true;
  // A flowing liquid, or out of room by height: first in, first out, which needs fewer groups.
  if (Regroup<false>(pairs, pairCount)) return true;
  copiesCurrent_ = false;
  groupCount_ = 0;
  joinedCount_ = -1;
  return false;
}

// Four pairs per test, so that a resting liquid's pairs stream through.
bool PairGroups::SamePairsAsBefore(const FluidPair* pairs, int32_t pairCount) const {
  if (pairCount != joinedCount_) return false;
  const uint32_t* joined = joined_.data();
  int32_t k = 0;
  for (; k + 4 <= pairCount; k += 4) {
    const uint32_t differences =
        (Joined(pairs[k]) ^ joined[k]) | (Joined(pairs[k + 1]) ^ joined[k + 1]) |
        (Joined(pairs[k + 2]) ^ joined[k + 2]) | (Joined(pairs[k + 3]) ^ joined[k + 3]);
    if (differences != 0) return false;
  }
  for (; k < pairCount; ++k) {
    if (Joined(pairs[k]) != joined[k]) return false;
  }
  return true;
}

// Every particle starts with a pair of its own that is placed before all others, one past the
// real pairs; its successor is the particle's first pair. So every real pair has exactly two
// predecessors and the links need no branches. Each window is linked and then grouped while its
// pairs are in cache: a pair whose predecessor lies in a window already grouped (or is a
// particle's own pair) counts that predecessor as placed when it is linked.
template <bool kByHeight>
bool PairGroups::Regroup(const FluidPair* pairs, int32_t pairCount) {
  groupCount_ = 0;
  joinedCount_ = pairCount;
  if (pairCount == 0) return true;
  int32_t* __restrict last = last_.data();
  int32_t* __restrict next = next_.data();
  int32_t* __restrict waiting = waiting_.data();
  int32_t* __restrict released = released_.data();
  int32_t* __restrict height = height_.data();
  uint32_t* __restrict joined = joined_.data();
  // Pair sides 2 k and 2 k + 1 for the real pairs, then one side per particle's own pair.
  const int32_t none = pairCount;
  const int32_t ownSides = 2 * pairCount;
  for (int32_t p = 0; p < capacity_; ++p) {
    last[p] = ownSides + p;
    next[ownSides + p] = none;
  }
  waiting[none] = std::numeric_limits<int32_t>::max();
  height[none] = -1;

  int32_t* __restrict source = source_.data();
  const int32_t roomEntries = maxGroups_ * kLanes;
  int32_t entries = 0;
  uint32_t currentA = pairs[0].i1;
  int32_t latestA = last[currentA];
  for (int32_t windowStart = 0; windowStart < pairCount; windowStart += window_) {
    const int32_t windowEnd = std::min(pairCount, windowStart + window_);
    // Sides below this one, or of the particles' own pairs, are placed.
    const uint32_t placedBelow = 2 * static_cast<uint32_t>(windowStart);
    const uint32_t pendingSides = static_cast<uint32_t>(ownSides) - placedBelow;
    const int32_t windowEntries = entries;

    // Links: each pair becomes the successor of the latest pair of each of its particles. The
    // search writes the pairs of one first particle in a row, so that particle's latest pair
    // stays in a register. In the first window every pair waits for two, and placing the
    // particles' own pairs then fills the queue; later, a pair waiting for no one is ready at
    // once.
    int32_t releasedCount = 0;
    const auto link = [&](auto firstWindow) {
      for (int32_t k = windowStart; k < windowEnd; ++k) {
        const uint32_t ab = Joined(pairs[k]);
        joined[k] = ab;
        const uint32_t a = ab & 0xffffu;
        const uint32_t b = ab >> 16;
        if (a != currentA) {
          last[currentA] = latestA;
          currentA = a;
          latestA = last[a];
        }
        const int32_t latestB = last[b];
        next[2 * k] = none;
        next[2 * k + 1] = none;
        next[latestA] = k;
        next[latestB] = k;
        if constexpr (firstWindow) {
          waiting[k] = 2;
        } else {
          // Unsigned: sides of earlier windows wrap round to large values, like the own pairs'.
          const int32_t waits =
              (static_cast<uint32_t>(latestA) - placedBelow < pendingSides ? 1 : 0) +
              (static_cast<uint32_t>(latestB) - placedBelow < pendingSides ? 1 : 0);
          waiting[k] = waits;
          released[releasedCount] = k;
          releasedCount += waits == 0 ? 1 : 0;
        }
        latestA = 2 * k;
        last[b] = 2 * k + 1;
      }
    };
    if (windowStart == 0) {
      link(std::true_type{});
      for (int32_t p = 0; p < capacity_; ++p) {
        const int32_t first = next[ownSides + p];
        released[releasedCount] = first;
        releasedCount += --waiting[first] == 0 ? 1 : 0;
      }
    } else {
      link(std::false_type{});
    }

    // The pairs whose last predecessor a placed pair was join the back of the released queue.
    const auto release = [&](int32_t afterA, int32_t afterB) {
      released[releasedCount] = afterA;
      releasedCount += --waiting[afterA] == 0 ? 1 : 0;
      released[releasedCount] = afterB;
      releasedCount += --waiting[afterB] == 0 ? 1 : 0;
    };
    int32_t head = 0;
    if constexpr (!kByHeight) {
      // Groups: the next four released pairs, or as many as there are, the rest of the group
      // repeating its first.
      while (head < releasedCount) {
        if (entries == roomEntries) return false;
        const int32_t taken = std::min(kLanes, releasedCount - head);
        const int32_t* group = released + head;
        if (taken == kLanes) {
          std::memcpy(source + entries, group, kLanes * sizeof(int32_t));
        } else {
          for (int32_t lane = 0; lane < kLanes; ++lane) {
            source[entries + lane] = group[lane < taken ? lane : 0];
          }
        }
        head += taken;
        entries += kLanes;
        for (int32_t t = 0; t < taken; ++t) release(next[2 * group[t]], next[2 * group[t] + 1]);
      }
    } else {
      // Heights: the most pairs on a chain of successors from each pair to the window's end,
      // not counting the pair itself. A successor is "none" (height -1) or in this window. The
      // first particle's next pair is mostly the pair after, whose height stays in a register.
      int32_t heightAfter = -1;
      for (int32_t k = windowEnd - 1; k >= windowStart; --k) {
        const int32_t successorA = next[2 * k];
        const int32_t afterA = successorA == k + 1 ? heightAfter : height[successorA];
        const int32_t afterB = height[next[2 * k + 1]];
        heightAfter = 1 + (afterA > afterB ? afterA : afterB);
        height[k] = heightAfter;
      }

      // Groups: the next four released pairs, or as many as there are, the rest of the group
      // repeating its first. A group's pairs run highest first, so that the pairs they release
      // join the queue in that order. Those wait there until one more group has been formed,
      // unless fewer than kFewReady others are ready: a group that waits for the one just
      // before it stalls the viscosity for the latency of that group's stores.
      int32_t heldFrom = releasedCount;
      for (;;) {
        const int32_t withHeld = std::max(heldFrom, std::min(releasedCount, head + kLanes));
        const int32_t readyEnd = heldFrom - head < kFewReady ? withHeld : heldFrom;
        if (readyEnd == head) break;
        if (entries == roomEntries) return false;
        const int32_t taken = std::min(kLanes, readyEnd - head);
        const int32_t* taking = released + head;
        const uint32_t lanes = LanesHighestFirst(height, taking, taken);
        int32_t* group = source + entries;
        head += taken;
        entries += kLanes;
        heldFrom = releasedCount;
        // All four lanes, so that no branch depends on the number taken: a lane past them
        // releases nothing, its successors being "none".
        for (int32_t rank = 0; rank < kLanes; ++rank) {
          const int32_t k = taking[(lanes >> (2 * rank)) & 3u];
          group[rank] = k;
          release(rank < taken ? next[2 * k] : none, rank < taken ? next[2 * k + 1] : none);
        }
      }
    }
    assert(head == windowEnd - windowStart && releasedCount == head);
    // The window's pairs, still in cache, copied for the viscosity.
    if (copiesCurrent_) {
      GroupedPair* __restrict copies = copies_.data();
      for (int32_t e = windowEntries; e < entries; ++e) {
        std::memcpy(&copies[e], &pairs[source[e]], sizeof(GroupedPair));
      }
    }
  }
  groupCount_ = entries / kLanes;
  return true;
}

}  // namespace fluid_solver
