// The solver's neighbour state and its sort-and-sweep search.
//
// Particles are sorted by their distance from a far fixed point, which is nearly a projection onto
// the diagonal; a window of width h is swept along that order and every pair closer than h is
// recorded in the driver's pair array and, symmetrically, in one neighbour list per particle.
// Equal keys are ordered by array position, so the result depends only on the particle array; the
// previous frame's order is kept because it is almost sorted already.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "fluid/solver/fluid_records.h"

namespace fluid_solver {

/// A particle whose list already holds this many entries takes no further neighbours.
inline constexpr int kNeighbourListLimit = 200;
/// The most neighbours a particle can have after a search.
inline constexpr int kMaxNeighbours = kNeighbourListLimit + 1;
/// Positions are 16-bit and read as signed values, so the capacity stays below this.
inline constexpr int32_t kCapacityLimit = 32768;
/// The list entry of the particle at array position i: its byte offset in the array.
inline uint32_t ListEntry(uint16_t i) { return static_cast<uint32_t>(i) * sizeof(FluidParticle); }
/// The array position of a list entry.
inline uint16_t ListPosition(uint32_t entry) {
  return static_cast<uint16_t>(entry / sizeof(FluidParticle));
}
/// The particle of a list entry.
inline FluidParticle& ListParticle(FluidParticle* particles, uint32_t entry) {
  return *reinterpret_cast<FluidParticle*>(reinterpret_cast<char*>(particles) + entry);
}
/// The particle of a list entry, to read.
inline const FluidParticle& ListParticle(const FluidParticle* particles, uint32_t entry) {
  return *reinterpret_cast<const FluidParticle*>(reinterpret_cast<const char*>(particles) + entry);
}

/// Entries after a list's count that its owner may overwrite: the relaxation fills up a last
/// partial group of four with copies of the last entry.
inline constexpr int32_t kListPadding = 3;
/// The smallest normal f32, added to distances before dividing by them.
inline constexpr float kTinyDistance = 1.1754944e-38f;

/// Distance from d2 by the bit-trick reciprocal square root with one Newton step (about 0.2 %).
inline float FastDistance(float d2) {
  const uint32_t bits = std::bit_cast<uint32_t>(d2);
  const float y0 = std::bit_cast<float>(0x5f3759dfu - (bits >> 1));
  const float y1 = y0 * (1.5f - (0.5f * d2) * (y0 * y0));
  return d2 * y1;
}

/// A candidate found closer than h: its array position shifted into the upper half and the pair's
/// direction and q, laid out like the first 16 bytes of a FluidPair once the first particle's
/// position fills the lower half.
struct SweepHit {
  uint32_t positions;
  float rNx;
  float rNy;
  float q;
};
static_assert(sizeof(SweepHit) == 16);

/// Per-process neighbour state: sweep buffers, neighbour lists and the last search's pairs.
class NeighbourState {
 public:
  /// Allocates every buffer for max(maxParticlesCount, 1) particles.
  NeighbourState(int32_t maxParticlesCount, float h);

  /// Runs the search over the first count particles and returns the number of pairs written.
  int32_t Search(FluidParticle* particles, int32_t count, FluidPair* pairs, int32_t maxPairs,
                 float h);

  /// Number of particle slots.
  int32_t Capacity() const { return capacity_; }
  /// The most pairs a search can find: each takes a place in two lists.
  int32_t PairLimit() const { return capacity_ * listRoom_ / 2; }
  /// Interaction radius of the last search (or of the creation).
  float H() const { return h_; }
  /// Pairs written by the last search.
  int32_t PairCount() const { return pairCount_; }
  /// The pair array of the last search (null before the first one).
  const FluidPair* Pairs() const { return pairs_; }
  /// Neighbour list of particle slot i, with kListPadding entries to spare; the relaxation
  /// prunes it in place. Entries are the neighbours' byte offsets in the particle array, which
  /// the hot loops add to its address without scaling.
  uint32_t* List(int32_t i) { return lists_.data() + static_cast<size_t>(i) * listStride_; }
  /// Number of entries in the neighbour list of particle slot i.
  uint16_t& ListCount(int32_t i) { return listCounts_[static_cast<size_t>(i)]; }

 private:
  void SortByKey(const FluidParticle* particles, int32_t count);
  void Sweep(int32_t count);

  float h_;
  float inverseH_;
  int32_t capacity_;
  FluidParticle* particles_ = nullptr;
  int32_t particleCount_ = 0;
  FluidPair* pairs_ = nullptr;
  int32_t pairCount_ = 0;
  int32_t maxPairs_ = 0;

  // Sweep order: (key bits << 32 | array position), kept from the previous search.
  std::vector<uint64_t> order_;
  int32_t orderedCount_ = -1;
  // Sweep entries in sorted order, one array per field so the window scan streams; the
  // coordinates have room for a last group of four read past the end.
  std::vector<float> sortedKey_;
  std::vector<float> sortedX_;
  std::vector<float> sortedY_;
  std::vector<uint32_t> sortedFields_;  // array position << 16, with room like the coordinates
  std::vector<SweepHit> hits_;

  // Lists never exceed kMaxNeighbours entries, so each holds min(capacity - 1, that) entries,
  // followed by the padding.
  int32_t listRoom_;
  int32_t listStride_;
  std::vector<uint32_t> lists_;
  std::vector<uint16_t> listCounts_;
};

}  // namespace fluid_solver
