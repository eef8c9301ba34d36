#include "fluid/solver/pair_groups.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace fluid_solver {
namespace {

// The two particles of a pair as one number.
uint32_t Joined(const FluidPair& pair) {
  return static_cast<uint32_t>(pair.i1) | (static_cast<uint32_t>(pair.i2) << 16);
}

}  // namespace

PairGroups::PairGroups(int32_t particleCapacity, int32_t maxPairs)
    : capacity_(std::max(particleCapacity, 1)),
      maxPairs_(std::max(maxPairs, 0)),
      // Twice the groups that full groups would need.
      maxGroups_(maxPairs_ / 2 + 1),
      after_(static_cast<size_t>(capacity_)),
      // One group more than there is room for: the empty group after the last.
      rooms_(static_cast<size_t>(maxGroups_) + 1),
      joined_(static_cast<size_t>(maxPairs_)),
      source_(static_cast<size_t>(maxGroups_) * kLanes),
      grouped_(source_.size()) {}

bool PairGroups::Build(const FluidPair* pairs, int32_t pairCount) {
  assert(pairCount >= 0 && pairCount <= maxPairs_);
  assert(pairCount == 0 || pairs != nullptr);
  keptGrouping_ = SamePairsAsBefore(pairs, pairCount);
  if (keptGrouping_) {
    const int32_t* source = source_.data();
    GroupedPair* grouped = grouped_.data();
    const int32_t entries = groupCount_ * kLanes;
    for (int32_t e = 0; e < entries; ++e) {
      std::memcpy(&grouped[e], &pairs[source[e]], sizeof(GroupedPair));
    }
    return true;
  }
  if (Regroup(pairs, pairCount)) return true;
  groupCount_ = 0;
  joinedCount_ = -1;
  return false;
}

bool PairGroups::SamePairsAsBefore(const FluidPair* pairs, int32_t pairCount) const {
  if (pairCount != joinedCount_) return false;
  const uint32_t* joined = joined_.data();
  for (int32_t k = 0; k < pairCount; ++k) {
    if (Joined(pairs[k]) != joined[k]) return false;
  }
  return true;
}

// Groups below groupCount hold pairs; the group at groupCount is empty and open. A full group
// sends the search for room on to the next one, and every search shortens the way it took.
bool PairGroups::Regroup(const FluidPair* pairs, int32_t pairCount) {
  joinedCount_ = pairCount;
  groupCount_ = 0;
  if (pairCount == 0) return true;
  int32_t* __restrict after = after_.data();
  Room* __restrict rooms = rooms_.data();
  uint32_t* __restrict joined = joined_.data();
  int32_t* __restrict source = source_.data();
  GroupedPair* __restrict grouped = grouped_.data();
  const int32_t maxGroups = maxGroups_;
  std::fill(after, after + capacity_, 0);
  int32_t groupCount = 0;
  rooms[0] = Room{0, 0};

  // The search writes the pairs of one first particle in a row, so that particle's latest group
  // stays in a register.
  uint32_t currentA = pairs[0].i1;
  int32_t afterA = 0;
  for (int32_t k = 0; k < pairCount; ++k) {
    const uint32_t ab = Joined(pairs[k]);
    joined[k] = ab;
    const uint32_t a = ab & 0xffffu;
    const uint32_t b = ab >> 16;
    if (a != currentA) {
      after[currentA] = afterA;
      currentA = a;
      afterA = after[a];
    }
    int32_t g = std::max(afterA, after[b]);
    while (rooms[g].open != g) {
      rooms[g].open = rooms[rooms[g].open].open;
      g = rooms[g].open;
    }
    if (g == maxGroups) return false;
    const int32_t place = rooms[g].filled;
    const int32_t entry = g * kLanes + place;
    source[entry] = k;
    std::memcpy(&grouped[entry], &pairs[k], sizeof(GroupedPair));
    rooms[g] = Room{place + 1, g + (place + 1 == kLanes ? 1 : 0)};
    afterA = after[b] = g + 1;
    if (g == groupCount) {
      ++groupCount;
      rooms[groupCount] = Room{0, groupCount};
    }
  }

  // The rest of a group that is not full repeats its first pair.
  for (int32_t g = 0; g < groupCount; ++g) {
    const int32_t first = g * kLanes;
    for (int32_t e = first + rooms[g].filled; e < first + kLanes; ++e) {
      source[e] = source[first];
      grouped[e] = grouped[first];
    }
  }
  groupCount_ = groupCount;
  return true;
}

}  // namespace fluid_solver
