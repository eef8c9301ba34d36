// Four-lane f32 vectors on the compiler's vector extensions, for passes that run the same
// formula over four independent pairs or neighbours at once.
//
// Each lane computes exactly the IEEE operations of the scalar formula, in the same order (the
// build forbids contraction into fused multiply-adds), so four lanes give the same bits as four
// scalar evaluations. The extensions map to SSE2 on x86-64 and to the native vector unit, or to
// scalar code, elsewhere.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "fluid/solver/fluid_records.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace fluid_solver {

/// Number of lanes of a Lanes vector.
inline constexpr int32_t kLanes = 4;

/// Four f32 lanes.
using Lanes = float __attribute__((vector_size(16)));
/// Four lane masks: all bits set where a comparison holds.
using LaneMask = int32_t __attribute__((vector_size(16)));
/// Two f32 lanes: an (x, y) vector.
using LanePair = float __attribute__((vector_size(8)));

/// Loads four consecutive values.
inline Lanes LoadLanes(const float* values) {
  Lanes v;
  std::memcpy(&v, values, sizeof v);
  return v;
}

/// Stores four consecutive values.
inline void StoreLanes(float* values, Lanes v) { std::memcpy(values, &v, sizeof v); }

/// Loads an (x, y) vector.
inline LanePair LoadPair(const FluidVector2& p) {
  LanePair v;
  std::memcpy(&v, &p, sizeof v);
  return v;
}

/// Stores an (x, y) vector.
inline void StorePair(FluidVector2& p, LanePair v) { std::memcpy(&p, &v, sizeof v); }

/// The x and y of four (x, y) vectors as one vector of x values and one of y values.
inline void Transpose(LanePair p0, LanePair p1, LanePair p2, LanePair p3, Lanes* x, Lanes* y) {
  const Lanes p01 = __builtin_shufflevector(p0, p1, 0, 1, 2, 3);
  const Lanes p23 = __builtin_shufflevector(p2, p3, 0, 1, 2, 3);
  *x = __builtin_shufflevector(p01, p23, 0, 2, 4, 6);
  *y = __builtin_shufflevector(p01, p23, 1, 3, 5, 7);
}

/// The four (x, y) vectors of lanes x and y; the inverse of Transpose.
inline void Interleave(Lanes x, Lanes y, LanePair* p0, LanePair* p1, LanePair* p2,
                       LanePair* p3) {
  const Lanes p01 = __builtin_shufflevector(x, y, 0, 4, 1, 5);
  const Lanes p23 = __builtin_shufflevector(x, y, 2, 6, 3, 7);
  *p0 = __builtin_shufflevector(p01, p01, 0, 1);
  *p1 = __builtin_shufflevector(p01, p01, 2, 3);
  *p2 = __builtin_shufflevector(p23, p23, 0, 1);
  *p3 = __builtin_shufflevector(p23, p23, 2, 3);
}

/// Four records of four fields from one vector per field: record i holds lane i of a, b, c, d.
inline void Interleave4(Lanes a, Lanes b, Lanes c, Lanes d, Lanes records[kLanes]) {
  const Lanes ab01 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
  const Lanes ab23 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
  const Lanes cd01 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
  const Lanes cd23 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
  records[0] = __builtin_shufflevector(ab01, cd01, 0, 1, 4, 5);
  records[1] = __builtin_shufflevector(ab01, cd01, 2, 3, 6, 7);
  records[2] = __builtin_shufflevector(ab23, cd23, 0, 1, 4, 5);
  records[3] = __builtin_shufflevector(ab23, cd23, 2, 3, 6, 7);
}

/// The same value in every lane.
inline Lanes Splat(float v) { return Lanes{v, v, v, v}; }

/// The correctly rounded square root of every lane.
inline Lanes Sqrt(Lanes v) {
#if defined(__SSE__)
  return _mm_sqrt_ps(v);
#else
  return Lanes{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

/// a where a < b, else b, in every lane (so b where either is not a number).
inline Lanes Min(Lanes a, Lanes b) {
#if defined(__SSE__)
  return _mm_min_ps(a, b);
#else
  return a < b ? a : b;
#endif
}

/// a where a > b, else b, in every lane (so b where either is not a number).
inline Lanes Max(Lanes a, Lanes b) {
#if defined(__SSE__)
  return _mm_max_ps(a, b);
#else
  return a > b ? a : b;
#endif
}

/// The lanes of a mask as bits 0 to 3.
inline unsigned LaneBits(LaneMask m) {
#if defined(__SSE__)
  return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
#else
  return (m[0] & 1u) | (m[1] & 2u) | (m[2] & 4u) | (m[3] & 8u);
#endif
}

/// Whether any lane of a mask is set.
inline bool AnyLane(LaneMask m) { return LaneBits(m) != 0; }

}  // namespace fluid_solver
