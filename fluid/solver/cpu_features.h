// The processor features that some passes are also built for.
//
// A pass built a second time for AVX2 runs the very same four-lane code in the VEX encoding,
// whose three-operand forms save the register copies of the portable SSE2 build. Both builds
// compute the same IEEE operations in the same order (no fused multiply-adds either way), so
// they give the same bits; which one runs is decided once per process from the processor.
#pragma once

#include <utility>

/// Marks a function as the AVX2 build of a pass. Where the processors have no AVX2 it is a second
/// portable build, which Avx2Enabled() never chooses.
#if defined(__x86_64__)
#define FLUID_SOLVER_AVX2_BUILD [[gnu::target("avx2")]]
#else
#define FLUID_SOLVER_AVX2_BUILD
#endif

namespace fluid_solver {

/// Whether the AVX2 builds of the passes run: the processor has AVX2 and they are enabled.
bool Avx2Enabled();

/// Enables the AVX2 builds where the processor has AVX2 (the default), or keeps every pass on its
/// portable build, for instance to compare the two.
void EnableAvx2(bool enabled);

/// Runs a pass's AVX2 build where Avx2Enabled(), else its portable build.
template <typename Result, typename... Parameters, typename... Arguments>
Result RunBuild(Result (*portable)(Parameters...), Result (*avx2)(Parameters...),
                Arguments&&... arguments) {
  return (Avx2Enabled() ? avx2 : portable)(std::forward<Arguments>(arguments)...);
}

}  // namespace fluid_solver
