// The double-density relaxation, four neighbours at a time.
//
// Each particle in array order measures its neighbours, drops those that have left the radius,
// sums its densities and pushes its neighbours apart or together. The particles depend on each
// other through the positions they move, so the lanes run across the neighbours of one particle:
// the offsets, distances and pushes of four neighbours at once, each lane the scalar formula. The
// densities and the particle's own displacement are sums, which keep list order.
//
// A list's last group of four is filled up with its last entry (in the list's padding and in the
// scratch): the extra lanes measure that neighbour again, write the same cached values again and
// push it by -0, which changes no bits.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "fluid/solver/cpu_features.h"
#include "fluid/solver/lanes.h"
#include "fluid/solver/time_step.h"

namespace fluid_solver {
namespace {

// Room for a full list, in whole groups of lanes.
constexpr int32_t kScratchEntries = (kMaxNeighbours + kLanes - 1) / kLanes * kLanes;

// What the measurement found for each entry of one list, in list order.
struct ListScratch {
  alignas(16) float q[kScratchEntries];
  alignas(16) float bigQ[kScratchEntries];
  alignas(16) float bigQ2[kScratchEntries];
  alignas(16) float nx[kScratchEntries];
  alignas(16) float ny[kScratchEntries];
};

// The relaxation's coefficients for one step.
struct Coefficients {
  float c;  // 0.5 dt^2
  float g;  // 1 / h
  float k;
  float kNear;
  float restDensity;
};

// The lanes of the entries k ... k + 3 that a list of n holds.
LaneMask InList(int32_t k, int32_t n) { return (LaneMask{0, 1, 2, 3} + k) < n; }

// Measures the neighbours j[0 ... 3] at list places k ... k + 3 from pi, stores what it finds,
// adds (1 - q)^2 and (1 - q)^3 of those in `summed` to the densities, in order, and takes their q
// into the running lowest and highest q (a q that is not a number into neither). The lanes left
// out add -0, which changes no sum, so no branch depends on how many there are. Kept inline so
// that the running sums stay in registers.
template <bool kMasked>
[[gnu::always_inline]] inline void MeasureGroup(const FluidParticle* particles,
                                                const uint32_t* j, int32_t k, LaneMask summed,
                                                FluidVector2 pi, float g, ListScratch& s,
                                                LanePair* densities, Lanes* lowQ, Lanes* highQ) {
  Lanes dx, dy;
  Transpose(LoadPair(ListParticle(particles, j[0]).pos),
            LoadPair(ListParticle(particles, j[1]).pos),
            LoadPair(ListParticle(particles, j[2]).pos),
            LoadPair(ListParticle(particles, j[3]).pos), &dx, &dy);
  dx = dx - pi.x;
  dy = dy - pi.y;
  const Lanes r = Sqrt(dx * dx + dy * dy);
  const Lanes q = r * g;
  const Lanes bigQ = 1.0f - q;
  Lanes bigQ2 = bigQ * bigQ;
  Lanes bigQ3 = bigQ * bigQ * bigQ;
  StoreLanes(s.q + k, q);
  StoreLanes(s.bigQ + k, bigQ);
  StoreLanes(s.bigQ2 + k, bigQ2);
  StoreLanes(s.nx + k, dx / r);
  StoreLanes(s.ny + k, dy / r);
  if constexpr (kMasked) {
    bigQ2 = summed ? bigQ2 : Splat(-0.0f);
    bigQ3 = summed ? bigQ3 : Splat(-0.0f);
  }
  LanePair terms[kLanes];
  Interleave(bigQ2, bigQ3, &terms[0], &terms[1], &terms[2], &terms[3]);
  *densities += terms[0];
  *densities += terms[1];
  *densities += terms[2];
  *densities += terms[3];
  *lowQ = Min(q, *lowQ);
  *highQ = Max(q, *highQ);
}

// Fills up the last group of a list of n > 0 with its last entry.
void PadList(uint32_t* list, int32_t n) {
  for (int32_t k = n; k < n + kListPadding; ++k) list[k] = list[n - 1];
}

// Drops the entries out of range by moving the last entry into their place; the moved entry is
// examined in its turn. Dropped ones keep only their q. Returns the new count.
int32_t DropOutOfRange(FluidParticle* particles, uint32_t* list, int32_t n, ListScratch& s) {
  int32_t k = 0;
  while (k < n) {
    if (!(s.q[k] <= 0.0f || s.q[k] >= 1.0f)) {
      ++k;
      continue;
    }
    ListParticle(particles, list[k]).cachedValues.q = s.q[k];
    --n;
    list[k] = list[n];
    s.q[k] = s.q[n];
    s.bigQ[k] = s.bigQ[n];
    s.bigQ2[k] = s.bigQ2[n];
    s.nx[k] = s.nx[n];
    s.ny[k] = s.ny[n];
  }
  // The last group is filled up with the last entry again.
  if (n > 0) PadList(list, n);
  for (int32_t k = n; n > 0 && k % kLanes != 0; ++k) {
    s.q[k] = s.q[n - 1];
    s.bigQ[k] = s.bigQ[n - 1];
    s.bigQ2[k] = s.bigQ2[n - 1];
    s.nx[k] = s.nx[n - 1];
    s.ny[k] = s.ny[n - 1];
  }
  return n;
}

// Pushes the neighbours j[0 ... 3] at list places k ... k + 3 and takes the pushes off the
// particle's own displacement, in order. Lanes outside `pushed` push by -0.
template <bool kMasked>
[[gnu::always_inline]] inline void PushGroup(FluidParticle* particles, const uint32_t* j,
                                             int32_t k, LaneMask pushed, float pressure,
                                             float pressureNear, float c, const ListScratch& s,
                                             LanePair* delta) {
  const Lanes bigQ = LoadLanes(s.bigQ + k);
  const Lanes nx = LoadLanes(s.nx + k);
  const Lanes ny = LoadLanes(s.ny + k);
  const Lanes t = c * (pressure * bigQ + pressureNear * LoadLanes(s.bigQ2 + k));
  Lanes px = t * nx;
  Lanes py = t * ny;
  if constexpr (kMasked) {
    px = pushed ? px : Splat(-0.0f);
    py = pushed ? py : Splat(-0.0f);
  }
  LanePair push[kLanes];
  Interleave(px, py, &push[0], &push[1], &push[2], &push[3]);
  Lanes cached[kLanes];
  Interleave4(nx, ny, LoadLanes(s.q + k), bigQ, cached);
#pragma GCC unroll 4
  for (int32_t lane = 0; lane < kLanes; ++lane) {
    FluidParticle& pj = ListParticle(particles, j[lane]);
    std::memcpy(&pj.cachedValues, &cached[lane], sizeof pj.cachedValues);
    StorePair(pj.pos, LoadPair(pj.pos) + push[lane]);
    *delta -= push[lane];
  }
}

[[gnu::always_inline]] inline void RelaxParticle(FluidParticle* particles, FluidParticle& pi,
                                                 uint32_t* list, uint16_t& listCount,
                                                 const Coefficients& co, ListScratch& s) {
  int32_t n = listCount;
  assert(n <= kMaxNeighbours);
  if (n > 0) PadList(list, n);
  const int32_t whole = n / kLanes * kLanes;
  // Positions do not change until the pressure is applied, so all offsets can be taken first.
  LanePair densities{0.0f, 0.0f};
  // The filled-up lanes repeat the last entry's q, so they change neither bound.
  Lanes lowQ = Splat(0.5f);
  Lanes highQ = Splat(0.5f);
  for (int32_t k = 0; k < whole; k += kLanes) {
    MeasureGroup<false>(particles, list + k, k, LaneMask{}, pi.pos, co.g, s, &densities, &lowQ,
                        &highQ);
  }
  if (whole < n) {
    MeasureGroup<true>(particles, list + whole, whole, InList(whole, n), pi.pos, co.g, s,
                       &densities, &lowQ, &highQ);
  }
  if (AnyLane((lowQ <= 0.0f) | (highQ >= 1.0f))) {
    n = DropOutOfRange(particles, list, n, s);
    listCount = static_cast<uint16_t>(n);
    densities = LanePair{0.0f, 0.0f};
    for (int32_t k = 0; k < n; ++k) densities += LanePair{s.bigQ2[k], s.bigQ2[k] * s.bigQ[k]};
  }
  const float rho = densities[0];
  const float rhoNear = densities[1];
  pi.density = rho;

  const float pressure = co.k * (rho - co.restDensity);
  const float pressureNear = co.kNear * rhoNear;
  // Only a neighbour whose q is strictly between 0 and 1 is pushed: every kept one, unless a q is
  // not a number, which also makes the density not a number.
  const bool checkRange = std::isnan(rho);
  LanePair delta{0.0f, 0.0f};
  const int32_t pushedWhole = checkRange ? 0 : n / kLanes * kLanes;
  for (int32_t k = 0; k < pushedWhole; k += kLanes) {
    PushGroup<false>(particles, list + k, k, LaneMask{}, pressure, pressureNear, co.c, s, &delta);
  }
  for (int32_t k = pushedWhole; k < n; k += kLanes) {
    const Lanes q = LoadLanes(s.q + k);
    LaneMask pushed = InList(k, n);
    if (checkRange) pushed &= (q > 0.0f) & (q < 1.0f);
    PushGroup<true>(particles, list + k, k, pushed, pressure, pressureNear, co.c, s, &delta);
  }
  StorePair(pi.pos, LoadPair(pi.pos) + delta);
}

// Every particle in array order; inline so that each build below compiles it for its own
// instruction set.
[[gnu::always_inline]] inline void RelaxAll(FluidParticle* particles, int32_t count,
                                            NeighbourState& neighbours, const Coefficients& co) {
  ListScratch scratch;
  for (int32_t i = 0; i < count; ++i) {
    FluidParticle& pi = particles[i];
    assert(pi.index < neighbours.Capacity());
    RelaxParticle(particles, pi, neighbours.List(pi.index), neighbours.ListCount(pi.index), co,
                  scratch);
  }
}

void RelaxPortable(FluidParticle* particles, int32_t count, NeighbourState& neighbours,
                   const Coefficients& co) {
  RelaxAll(particles, count, neighbours, co);
}

FLUID_SOLVER_AVX2_BUILD void RelaxAvx2(FluidParticle* particles, int32_t count,
                                       NeighbourState& neighbours, const Coefficients& co) {
  RelaxAll(particles, count, neighbours, co);
}

}  // namespace

void Relax(FluidParticle* particles, int32_t count, NeighbourState& neighbours,
           const FluidSimulationPars& pars, float dt) {
  const Coefficients co{0.5f * (dt * dt), 1.0f / pars.h, pars.k, pars.knear, pars.restDensity};
  RunBuild(RelaxPortable, RelaxAvx2, particles, count, neighbours, co);
}

}  // namespace fluid_solver
