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
      // Twice the groups that full groups would need; liquids need about 40 % more.
      maxGroups_(maxPairs_ / 2 + 1),
      nextRound_(static_cast<size_t>(capacity_)),
      pairRound_(static_cast<size_t>(maxPairs_)),
      place_(static_cast<size_t>(maxPairs_) + 1),
      joined_(static_cast<size_t>(maxPairs_)),
      source_(static_cast<size_t>(maxGroups_) * kLanes),
      grouped_(source_.size()) {}

bool PairGroups::Build(const FluidPair* pairs, int32_t pairCount) {
  assert(pairCount >= 0 && pairCount <= maxPairs_);
  assert(pairCount == 0 || pairs != nullptr);
  keptGrouping_ = SamePairsAsBefore(pairs, pairCount);
  if (!keptGrouping_ && !Regroup(pairs, pairCount)) {
    groupCount_ = 0;
    joinedCount_ = -1;
    return false;
  }
  const int32_t* source = source_.data();
  GroupedPair* grouped = grouped_.data();
  const int32_t entries = groupCount_ * kLanes;
  for (int32_t e = 0; e < entries; ++e) {
    std::memcpy(&grouped[e], &pairs[source[e]], sizeof(GroupedPair));
  }
  return true;
}

bool PairGroups::SamePairsAsBefore(const FluidPair* pairs, int32_t pairCount) const {
  if (pairCount != joinedCount_) return false;
  const uint32_t* joined = joined_.data();
  for (int32_t k = 0; k < pairCount; ++k) {
    if (Joined(pairs[k]) != joined[k]) return false;
  }
  return true;
}

// The passes are kept apart on purpose: each loop then stores to addresses known early, which
// the processor overlaps far better than one loop whose stores wait on its own loads.
bool PairGroups::Regroup(const FluidPair* pairs, int32_t pairCount) {
  groupCount_ = 0;
  joinedCount_ = pairCount;
  if (pairCount == 0) return true;
  int32_t* nextRound = nextRound_.data();
  int32_t* pairRound = pairRound_.data();
  int32_t* place = place_.data();
  uint32_t* joined = joined_.data();
  std::fill(nextRound, nextRound + capacity_, 0);

  // Rounds. The search writes the pairs of one particle in a row, so that particle's next round
  // stays in a register instead of going through memory.
  uint16_t current = pairs[0].i1;
  int32_t currentNext = 0;
  int32_t rounds = 0;
  for (int32_t k = 0; k < pairCount; ++k) {
    const uint16_t a = pairs[k].i1;
    const uint16_t b = pairs[k].i2;
    joined[k] = Joined(pairs[k]);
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
  int32_t* source = source_.data();
  for (int32_t k = 0; k < pairCount; ++k) source[place[pairRound[k]]++] = k;

  // place[r] now ends round r; the rest of its last group repeats that group's first pair.
  for (int32_t r = 0; r < rounds; ++r) {
    const int32_t end = place[r];
    const int32_t first = end / kLanes * kLanes;
    if (first == end) continue;
    std::fill(source + end, source + first + kLanes, source[first]);
  }
  groupCount_ = entries / kLanes;
  return true;
}

}  // namespace fluid_solver
