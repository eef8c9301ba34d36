// The last search's pairs packed into groups of four for the viscosity pass.
//
// Viscosity updates both velocities of each pair in array order, and the search writes all pairs
// of one particle one after another, so in array order each pair waits for the one before it and
// whether it applies is a coin toss for the branch predictor. But a pair depends only on the
// earlier pairs of its own two particles: at most two pairs, its predecessors. A pair is ready
// once its predecessors are placed; ready pairs share no particle, since only the first unplaced
// pair of a particle can be ready. Groups are filled from a first-in first-out queue of ready
// pairs, four at a time, and the pairs a group makes ready join the back of the queue. Running
// the groups in order then meets every particle's pairs in array order and computes exactly the
// velocities of the array order, bit for bit, four independent pairs at a time. Only when fewer
// than four pairs are ready is a group left partly empty, so a liquid's groups are nearly all
// full. (Putting each pair into the first group with room after its predecessors' needs a few
// more groups and, since it chains nearly every group to the one before, runs slower.)
//
// The viscosity is then bound by latency: a group that holds a successor of a pair in the group
// just before waits for that group's stores, and in a liquid at rest nearly every group does. So
// when a search finds the same pairs as the one before, the liquid is taken to stay put and the
// pairs are grouped once more, more slowly but to run faster, and so are the next new pairs of
// such a liquid, which mostly comes to rest again: the pairs a group releases wait for one more
// group unless too few others are ready, and join the queue longest chain of successors first
// (the pair's height). That needs a few per cent more groups and runs the viscosity of a
// resting liquid about 8 % faster; a flowing liquid, whose pairs change every frame, keeps the
// quicker first-in first-out grouping.
//
// A queue over all pairs would sweep every wave of ready pairs across the whole liquid, which for
// a large liquid means the whole pair array and particle array once per wave, out of cache. So
// the pairs are grouped a window of consecutive pairs at a time: a window's pairs enter the
// queue only once the windows before it are placed, and the groups of one window touch only a
// cache-sized stretch of pairs and particles. A game-sized liquid fits in one window.
//
// The viscosity reads each grouped pair through its position in the pair array, which costs a
// grouping kept from one search to the next nothing per frame (the pairs' values are new each
// search). The pairs of a liquid larger than one window would be read out of cache that way, so
// a new grouping of such a liquid also holds a copy of each grouped pair's first 16 bytes, taken
// while its window is in cache, which the viscosity streams through instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fluid/solver/fluid_records.h"
#include "fluid/solver/lanes.h"

namespace fluid_solver {

/// The fields of a pair that the viscosity reads: the first 16 bytes of a FluidPair.
struct GroupedPair {
  uint16_t i1;
  uint16_t i2;
  float rNx;
  float rNy;
  float q;
};
static_assert(sizeof(GroupedPair) == 16);
static_assert(offsetof(FluidPair, cachedValues) + offsetof(fgCachedValues, q) ==
              offsetof(GroupedPair, q));

/// The pairs of one search in groups of kLanes pairs.
class PairGroups {
 public:
  /// Consecutive pairs grouped together by default: about a cache's worth of pairs and particles.
  static constexpr int32_t kDefaultWindow = 4096;

  /// Room for the pairs of up to maxPairs among particleCapacity particles, grouped window pairs
  /// at a time.
  PairGroups(int32_t particleCapacity, int32_t maxPairs, int32_t window = kDefaultWindow);

  /// Packs pairs[0 ... pairCount - 1], whose particles lie below the capacity: by height when
  /// they are those of the last Build (which then keeps its grouping, regrouped by height the
  /// first time) or when the last Build's were those of the one before. Returns false, leaving
  /// no groups, when the rounds need more groups than there is room for.
  bool Build(const FluidPair* pairs, int32_t pairCount);
  /// Whether the last Build found the pairs of the one before.
  bool KeptGrouping() const { return keptGrouping_; }

  /// Number of groups.
  int32_t GroupCount() const { return groupCount_; }
  /// kLanes pair positions per group, group after group. A group that is not full repeats its
  /// first pair, which computes the same values and writes them again.
  const int32_t* Sources() const { return source_.data(); }
  /// The first 16 bytes of each grouped pair, entry by entry, when the last Build grouped the
  /// pairs of more than one window anew; else null, and the pairs are read through Sources().
  const GroupedPair* Copies() const { return copiesCurrent_ ? copies_.data() : nullptr; }

 private:
  int32_t capacity_;
  int32_t maxPairs_;
  int32_t maxGroups_;
  int32_t window_;
  int32_t groupCount_ = 0;
  bool keptGrouping_ = false;
  bool SamePairsAsBefore(const FluidPair* pairs, int32_t pairCount) const;
  template <bool kByHeight>
  bool Regroup(const FluidPair* pairs, int32_t pairCount);
  bool settled_ = false;  // whether the grouping stays while the pairs do: it runs by height,
                          // or there was no room for that

  std::vector<int32_t> last_;     // per particle: the side of its latest pair so far
  std::vector<int32_t> next_;     // per pair side: the particle's next pair; a pair "none" past
                                  // the last stands for no pair
  std::vector<int32_t> waiting_;  // per pair, and "none": its predecessors not yet placed
  std::vector<int32_t> released_;  // one window's pairs in the order they became ready, and
                                   // room for one more
  std::vector<int32_t> height_;    // per pair, and "none": the longest chain of successors
                                   // to the end of its window
  std::vector<uint32_t> joined_;  // per pair of the last grouping: i1 | i2 << 16
  int32_t joinedCount_ = -1;      // pairs of the last grouping; -1 for none
  std::vector<int32_t> source_;   // per grouped entry: the pair it holds
  std::vector<GroupedPair> copies_;  // per grouped entry: its pair's first 16 bytes
  bool copiesCurrent_ = false;       // whether copies_ holds the last Build's pairs
};

}  // namespace fluid_solver
