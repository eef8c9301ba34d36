/*
 * Gates the AVX2 builds on a process-wide switch and a cached processor query.
 */
#include "fluid/solver/cpu_features.h"

namespace fluid_solver {
namespace {

bool gAvx2Allowed = true;

bool ProcessorHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  // Queried once, on the first call that finds the switch on.
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  return hasAvx2;
#else
  return false;
#endif
}

}  // namespace

bool Avx2Enabled() { return gAvx2Allowed && ProcessorHasAvx2(); }

void EnableAvx2(bool enabled) { gAvx2Allowed = enabled; }

}  // namespace fluid_solver
