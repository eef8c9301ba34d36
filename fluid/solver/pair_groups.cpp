#include "fluid/solver/pair_groups.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace fluid_solver {

PairGroups::PairGroups(int32_t particleCapacity, int32_t maxPairs)
    : capacity_(std::max(particleCapacity, 1)),
      maxPairs_(std::max(maxPairs, 0)),
      // Twice the groups that full groups would need; liquids need about 40 % more.
      maxGroups_(maxPairs_ / 2 + 1),
      nextRound_(static_cast<size_t>(capacity_)),
      pairRound_(static_cast<size_t>(maxPairs_)),
      place_(static_cast<size_t>(maxPairs_) + 1),
      pairPlace_(static_cast<size_t>(maxPairs_)),
      grouped_(static_cast<size_t>(maxGroups_) * kLanes) {}

// The passes are kept apart on purpose: each loop then stores to addresses known early, which
// the processor overlaps far better than one loop whose stores wait on its own loads.
bool PairGroups::Build(const FluidPair* pairs, int32_t pairCount) {
  assert(pairCount >= 0 && pairCount <= maxPairs_);
  assert(pairCount == 0 || pairs != nullptr);
  groupCount_ = 0;
  if (pairCount == 0) return true;
  int32_t* nextRound = nextRound_.data();
  int32_t* pairRound = pairRound_.data();
  int32_t* place = place_.data();
  int32_t* pairPlace = pairPlace_.data();
  std::fill(nextRound, nextRound + capacity_, 0);

  // Rounds. The search writes the pairs of one particle in a row, so that particle's next round
  // stays in a register instead of going through memory.
  uint16_t current = pairs[0].i1;
  int32_t currentNext = 0;
  int32_t rounds = 0;
  for (int32_t k = 0; k < pairCount; ++k) {
    const uint16_t a = pairs[k].i1;
    const uint16_t b = pairs[k].i2;
    if (a != current) {
      nextRound[current] = currentNext;
      current = a;
      currentNext = nextRound[a];
    }
    const int32_t round = std::max(currentNext, nextRound[b]);
    currentNext = nextRound[b] = round + 1;
    pairRound[k] = round;
    rounds = std::max(rounds, round + 1);
  }

  // Each round starts a new group.
  std::fill(place, place + rounds, 0);
  for (int32_t k = 0; k < pairCount; ++k) ++place[pairRound[k]];
  int32_t entries = 0;
  for (int32_t r = 0; r < rounds; ++r) {
    const int32_t size = place[r];
    place[r] = entries;
    entries += (size + kLanes - 1) / kLanes * kLanes;
  }
  if (entries > maxGroups_ * kLanes) return false;
  for (int32_t k = 0; k < pairCount; ++k) pairPlace[k] = place[pairRound[k]]++;
  GroupedPair* grouped = grouped_.data();
  for (int32_t k = 0; k < pairCount; ++k) {
    std::memcpy(&grouped[pairPlace[k]], &pairs[k], sizeof(GroupedPair));
  }

  // place[r] now ends round r; the rest of its last group repeats that group's first pair.
  for (int32_t r = 0; r < rounds; ++r) {
    const int32_t end = place[r];
    const int32_t first = end / kLanes * kLanes;
    if (first == end) continue;
    std::fill(grouped + end, grouped + first + kLanes, grouped[first]);
  }
  groupCount_ = entries / kLanes;
  return true;
}

}  // namespace fluid_solver
