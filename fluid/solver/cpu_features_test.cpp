#include "fluid/solver/cpu_features.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "fluid/solver/fluid_solver.h"
#include "fluid/solver/liquid_scene.h"

namespace fluid_solver {
namespace {

// Runs a scene from its start for the given frames and returns the particles and pairs of every
// 25th frame, back to back.
std::vector<unsigned char> StatesOf(scene::BoxScene scene, int frames) {
  scene::InitSolver(scene);
  std::vector<unsigned char> states;
  const auto count = static_cast<int32_t>(scene.particles.size());
  for (int frame = 1; frame <= frames; ++frame) {
    const int32_t pairCount =
        FluidFullStep2Iterations(scene.particles.data(), count, scene.pairs.data(),
                                 static_cast<int32_t>(scene.pairs.size()), &scene.pars, 0.15f,
                                 0.0f);
    if (frame % 25 != 0) continue;
    const auto* particles = reinterpret_cast<const unsigned char*>(scene.particles.data());
    const auto* pairs = reinterpret_cast<const unsigned char*>(scene.pairs.data());
    states.insert(states.end(), particles, particles + count * sizeof(FluidParticle));
    states.insert(states.end(), pairs, pairs + pairCount * sizeof(FluidPair));
  }
  FluidResetGround();
  return states;
}

// Particles crammed into a corner of the dam-break box: full lists and neighbours pruned.
scene::BoxScene Crowded() {
  scene::BoxScene scene = scene::DamBreak(300);
  scene.particles = scene::Cloud(300, 12.0f, 12.0f, 32.0f, 32.0f, 3);
  return scene;
}

// A dam break with one particle whose position is not a number.
scene::BoxScene WithNaN() {
  scene::BoxScene scene = scene::DamBreak(200);
  scene.particles[57].pos.x = std::numeric_limits<float>::quiet_NaN();
  return scene;
}

TEST(CpuFeatures, TheAvx2BuildsGiveThePortableBuildsBits) {
  struct Case {
    const char* name;
    scene::BoxScene (*make)();
    int frames;
  };
  const Case cases[] = {
      {"dam break", [] { return scene::DamBreak(200); }, 300},
      {"crowded", Crowded, 100},
      {"not a number", WithNaN, 50},
  };
  for (const Case& c : cases) {
    EnableAvx2(false);
    EXPECT_FALSE(Avx2Enabled());
    const std::vector<unsigned char> portable = StatesOf(c.make(), c.frames);
    EnableAvx2(true);
    const std::vector<unsigned char> native = StatesOf(c.make(), c.frames);
    ASSERT_EQ(portable.size(), native.size()) << c.name;
    EXPECT_EQ(std::memcmp(portable.data(), native.data(), portable.size()), 0) << c.name;
  }
  if (!Avx2Enabled()) GTEST_SKIP() << "this processor has no AVX2: only the portable builds ran";
}

}  // namespace
}  // namespace fluid_solver
