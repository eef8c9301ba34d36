// The double-density relaxation, four neighbours at a time.
//
// Each particle in array order measures its neighbours, drops those that have left the radius,
// sums its densities and pushes its neighbours apart or together. The particles depend on each
// other through the positions they move, so the lanes run across the neighbours of one particle:
// the offsets, distances and pushes of four neighbours at once, each lane the scalar formula. The
// densities and the particle's own displacement are sums, which keep list order; they are the
// chains every particle waits on, so they take exactly one step per neighbour.
//
// A list's last group of four is filled up with its last entry (in the list's padding and in the
// scratch): the extra lanes measure that neighbour again, which changes nothing, and take part in
// neither sum nor push.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "fluid/solver/cpu_features.h"
#include "fluid/solver/lanes.h"
#include "fluid/solver/time_step.h"

namespace fluid_solver {
namespace {

// Room for a full list, in whole groups of four.
constexpr int32_t kScratchEntries = (kMaxNeighbours + kLanes - 1) / kLanes * kLanes;

// What the measurement found for each entry of one list, in list order. (1 - q) and its square
// are recomputed from q where needed, which gives the same bits and keeps the stores few.
struct ListScratch {
  alignas(16) float q[kScratchEntries];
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

// Measures the neighbours j[0 ... 3] at list places k ... k + 3 from pi, stores what it finds,
// adds (1 - q)^2 and (1 - q)^3 of the first `listed` of them to the densities, in order,
// and takes their q into the running lowest and highest q (a q that is not a number into
// neither). A filled-up group measures its last entry again in the other lanes, which changes
// neither bound, and adds only its listed lanes: the sums are the particle's longest chain of
// waiting, so it runs no longer than the list. The first group of a list starts the sums with
// its first term rather than adding it to zero: the same bits, since a term is never -0 unless
// its q is at least 1, and then the list is pruned and summed again. Kept inline so that the
// running sums stay in registers.
template <bool kFilledUp, bool kFirst>
[[gnu::always_inline]] inline void MeasureGroup(const FluidParticle* particles,
                                                const uint32_t* j, int32_t k, int32_t listed,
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
  const Lanes bigQ2 = bigQ * bigQ;
  const Lanes bigQ3 = bigQ * bigQ * bigQ;
  StoreLanes(s.q + k, q);
  StoreLanes(s.nx + k, dx / r);
  StoreLanes(s.ny + k, dy / r);
  LanePair terms[kLanes];
  Interleave(bigQ2, bigQ3, &terms[0], &terms[1], &terms[2], &terms[3]);
  *densities = kFirst ? terms[0] : *densities + terms[0];
#pragma GCC unroll 4
  for (int32_t lane = 1; lane < kLanes; ++lane) {
    if (!kFilledUp || lane < listed) *densities += terms[lane];
  }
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
    s.nx[k] = s.nx[n];
    s.ny[k] = s.ny[n];
  }
  // The last group is filled up with the last entry again.
  if (n > 0) PadList(list, n);
  for (int32_t k = n; n > 0 && k % kLanes != 0; ++k) {
    s.q[k] = s.q[n - 1];
    s.nx[k] = s.nx[n - 1];
    s.ny[k] = s.ny[n - 1];
  }
  return n;
}

// Pushes the first `listed` of the neighbours j[0 ... 3] at list places k ... k + 3 and takes
// the pushes off the particle's own displacement, in order; lanes outside `pushed` push by -0.
// The lanes of a filled-up group past its listed ones are left alone, which keeps the last
// neighbour's position and the particle's displacement from waiting on pushes of nothing.
template <bool kFilledUp>
[[gnu::always_inline]] inline void PushGroup(FluidParticle* particles, const uint32_t* j,
                                             int32_t k, int32_t listed, LaneMask pushed,
                                             float pressure, float pressureNear, float c,
                                             const ListScratch& s, LanePair* delta) {
  const Lanes q = LoadLanes(s.q + k);
  const Lanes bigQ = 1.0f - q;
  const Lanes nx = LoadLanes(s.nx + k);
  const Lanes ny = LoadLanes(s.ny + k);
  const Lanes t = c * (pressure * bigQ + pressureNear * (bigQ * bigQ));
  Lanes px = t * nx;
  Lanes py = t * ny;
  if constexpr (kFilledUp) {
    px = pushed ? px : Splat(-0.0f);
    py = pushed ? py : Splat(-0.0f);
  }
  LanePair push[kLanes];
  Interleave(px, py, &push[0], &push[1], &push[2], &push[3]);
  Lanes cached[kLanes];
  Interleave4(nx, ny, q, bigQ, cached);
#pragma GCC unroll 4
  for (int32_t lane = 0; lane < kLanes; ++lane) {
    if (kFilledUp && lane >= listed) break;
    FluidParticle& pj = ListParticle(particles, j[lane]);
    std::memcpy(&pj.cachedValues, &cached[lane], sizeof pj.cachedValues);
    StorePair(pj.pos, LoadPair(pj.pos) + push[lane]);
    *delta -= push[lane];
  }
}

// Relaxes one particle: its list in groups of four, the last one filled up.
[[gnu::always_inline]] inline void RelaxParticle(FluidParticle* particles, FluidParticle& pi,
                                                 uint32_t* list, uint16_t& listCount,
                                                 const Coefficients co, ListScratch& s) {
  int32_t n = listCount;
  assert(n <= kMaxNeighbours);
  if (n > 0) PadList(list, n);
  const int32_t whole = n / kLanes * kLanes;
  // Positions do not change until the pressure is applied, so all offsets can be taken first.
  // The first group starts the sums, every later one adds to them.
  LanePair densities{0.0f, 0.0f};
  // The filled-up lanes repeat the last entry's q, so they change neither bound.
  Lanes lowQ = Splat(0.5f);
  Lanes highQ = Splat(0.5f);
  const FluidVector2 p = pi.pos;
  if (whole > 0) {
    MeasureGroup<false, true>(particles, list, 0, kLanes, p, co.g, s, &densities, &lowQ, &highQ);
  }
  for (int32_t k = kLanes; k < whole; k += kLanes) {
    MeasureGroup<false, false>(particles, list + k, k, kLanes, p, co.g, s, &densities, &lowQ,
                               &highQ);
  }
  if (whole < n) {
    if (whole == 0) {
      MeasureGroup<true, true>(particles, list, 0, n, p, co.g, s, &densities, &lowQ, &highQ);
    } else {
      MeasureGroup<true, false>(particles, list + whole, whole, n - whole, p, co.g, s, &densities,
                                &lowQ, &highQ);
    }
  }
  if (AnyLane((lowQ <= 0.0f) | (highQ >= 1.0f))) {
    n = DropOutOfRange(particles, list, n, s);
    listCount = static_cast<uint16_t>(n);
    densities = LanePair{0.0f, 0.0f};
    for (int32_t k = 0; k < n; ++k) {
      const float bigQ = 1.0f - s.q[k];
      densities += LanePair{bigQ * bigQ, bigQ * bigQ * bigQ};
    }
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
    PushGroup<false>(particles, list + k, k, kLanes, LaneMask{}, pressure, pressureNear, co.c, s,
                     &delta);
  }
  for (int32_t k = pushedWhole; k < n; k += kLanes) {
    // Only listed lanes push, and with a density that is not a number only those with q in (0, 1).
    const Lanes q = LoadLanes(s.q + k);
    const LaneMask pushed = checkRange ? (q > 0.0f) & (q < 1.0f) : LaneMask{-1, -1, -1, -1};
    PushGroup<true>(particles, list + k, k, n - k, pushed, pressure, pressureNear, co.c, s,
                    &delta);
  }
  StorePair(pi.pos, LoadPair(pi.pos) + delta);
}

// Every particle in array order; inline so that each build below compiles it for its own
// instruction set. The coefficients are a local copy, which the particle stores cannot alias.
[[gnu::always_inline]] inline void RelaxAll(FluidParticle* particles, int32_t count,
                                            NeighbourState& neighbours, const Coefficients co) {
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
