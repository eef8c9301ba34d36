// Golden runs of the whole solver: fixed scenes stepped for a few hundred frames, with the full
// particle state and the last search's pairs folded into one hash along the way. Any change to
// the solver that alters a single bit of any result changes these hashes; optimisations must
// keep them. Should the liquid's behaviour ever change on purpose, the failure message gives the
// new value to record.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "fluid/solver/fluid_solver.h"
#include "fluid/solver/liquid_scene.h"

namespace fluid_solver {
namespace {

using scene::BoxScene;
using scene::HashBytes;

// The state is folded into the running hash every this many frames, so that a difference that
// later damps out is still seen.
constexpr int kHashInterval = 25;
constexpr float kFrameDt = 0.15f;

// One golden scene: how to build it, how to drive each frame, and the hash it must give.
struct GoldenRun {
  BoxScene scene;
  std::vector<FluidSpring> springs;
  int32_t maxPairs = 0;
  bool fullSteps = false;
  // Rotation of the ground at frame f, in radians.
  float (*rotation)(int frame) = nullptr;
  // The driver's mapping of world to texture; the box scenes map one cell per world unit.
  FluidVector2 worldCollisionOffset{0.0f, 0.0f};
  FluidVector2 textureOffset{0.0f, 0.0f};
  float world2collisionScale = 1.0f;
};

uint64_t Fold(uint64_t hash, uint64_t value) {
  return HashBytes(&value, sizeof value) ^ (hash * 1099511628211ull);
}

uint64_t StateHash(const BoxScene& scene, int32_t pairCount) {
  uint64_t hash =
      HashBytes(scene.particles.data(), scene.particles.size() * sizeof(FluidParticle));
  const size_t pairBytes = static_cast<size_t>(pairCount) * sizeof(FluidPair);
  hash = Fold(hash, HashBytes(scene.pairs.data(), pairBytes));
  return Fold(hash, static_cast<uint64_t>(pairCount));
}

uint64_t RunGolden(GoldenRun& run, int frames) {
  BoxScene& scene = run.scene;
  FluidInit(scene.pars.capacity, &scene.pars);
  FluidInitGround(scene.width, scene.height, scene.pixels.data(), scene.pars.r,
                  run.worldCollisionOffset, run.textureOffset, run.world2collisionScale, 1.0f,
                  scene::kThreshold);
  const auto count = static_cast<int32_t>(scene.particles.size());
  const int32_t maxPairs =
      run.maxPairs > 0 ? run.maxPairs : static_cast<int32_t>(scene.pairs.size());
  const auto springCount = static_cast<int32_t>(run.springs.size());
  uint64_t hash = 0;
  for (int frame = 0; frame < frames; ++frame) {
    const float rotation = run.rotation != nullptr ? run.rotation(frame) : 0.0f;
    int32_t pairCount = 0;
    if (run.fullSteps) {
      pairCount = FluidFullStep2Iterations(scene.particles.data(), count, scene.pairs.data(),
                                           maxPairs, &scene.pars, kFrameDt, rotation);
    } else {
      pairCount = FluidUpdateNeighbours(scene.particles.data(), count, scene.pairs.data(),
                                        maxPairs, &scene.pars);
      for (int half = 0; half < 2; ++half) {
        FluidStepBeforeCollisions(scene.particles.data(), count, &scene.pars, run.springs.data(),
                                  springCount, kFrameDt * 0.5f);
        FluidStepAfterCollisions(scene.particles.data(), count, &scene.pars, kFrameDt * 0.5f,
                                 rotation);
      }
    }
    if ((frame + 1) % kHashInterval == 0) hash = Fold(hash, StateHash(scene, pairCount));
  }
  FluidResetGround();
  return hash;
}

// Particles in a box of the given size and wall thickness, with room for all their pairs.
GoldenRun InBox(std::vector<FluidParticle> particles, int32_t width, int32_t height,
                int32_t wall) {
  GoldenRun run;
  BoxScene& scene = run.scene;
  const auto count = static_cast<int32_t>(particles.size());
  scene.pars = scene::LiquidPars(count);
  scene.width = width;
  scene.height = height;
  scene.pixels = scene::BoxTexture(width, height, wall);
  scene.particles = std::move(particles);
  scene.pairs.resize(static_cast<size_t>(count) * (count + 1) / 2);
  return run;
}

// 200 particles stacked in a box just wide enough for them: the liquid settles and rests.
GoldenRun RestingBlock() {
  return InBox(scene::Block(200, FluidVector2{12.0f, 12.0f}, 14, 4.0f), 76, 120, 8);
}

// The benchmarks' dam break: a block released into a box twice its width.
GoldenRun DamBreak() {
  GoldenRun run;
  run.scene = scene::DamBreak(200);
  return run;
}

// A liquid poured into the first corridor of a maze that turns back and forth, mapped at two
// texture cells per world unit about the texture's centre.
GoldenRun TurningMaze() {
  GoldenRun run;
  BoxScene& scene = run.scene;
  scene.pars = scene::LiquidPars(150);
  scene.width = 256;
  scene.height = 256;
  scene.pixels = scene::MazeTexture(scene.width, scene.height, 48, 8, 5);
  run.world2collisionScale = 2.0f;
  run.textureOffset = FluidVector2{128.0f, 128.0f};
  run.worldCollisionOffset = FluidVector2{3.0f, -2.0f};
  // The first corridor cell spans texture 8 ... 56 on both axes.
  scene.particles = scene::Cloud(150, -63.0f, -57.0f, -43.0f, -37.0f, 11);
  scene.pairs.resize(150 * 151 / 2);
  run.rotation = [](int frame) { return 0.9f * std::sin(0.015f * static_cast<float>(frame)); };
  return run;
}

// A dam break with springs between neighbours on each row, a few frozen particles and a ground
// that turns slightly from frame to frame.
GoldenRun SpringsAndFrozen() {
  GoldenRun run = DamBreak();
  for (size_t i = 0; i < run.scene.particles.size(); i += 37) run.scene.particles[i].freezed = 1;
  // A spring to a parked particle would fling its other end across the world.
  for (uint16_t i = 1; i < 200; i += 3) {
    if (i % 37 == 0 || (i - 1) % 37 == 0) continue;
    run.springs.push_back(FluidSpring{4.5f, static_cast<uint16_t>(i - 1), i});
  }
  run.rotation = [](int frame) { return 0.01f * static_cast<float>(frame % 7); };
  return run;
}

// 300 particles crammed into a small square: full neighbour lists, a full pair array, violent
// pressure and many neighbours pruned by the relaxation.
GoldenRun Crowded() {
  GoldenRun run = InBox(scene::Cloud(300, 60.0f, 40.0f, 80.0f, 60.0f, 3), 160, 160, 24);
  run.maxPairs = 15000;
  return run;
}

// The dam break driven by the self-contained full step.
GoldenRun FullStepDamBreak() {
  GoldenRun run = DamBreak();
  run.fullSteps = true;
  run.rotation = [](int frame) { return -0.002f * static_cast<float>(frame); };
  return run;
}

TEST(SolverGolden, FixedScenesKeepTheirExactResults) {
  struct Case {
    const char* name;
    GoldenRun (*make)();
    int frames;
    uint64_t hash;
  };
  const Case cases[] = {
      {"resting block", RestingBlock, 400, 0x3c297aef73916f2bull},
      {"dam break", DamBreak, 300, 0xfe75d4ce0d251bdfull},
      {"turning maze", TurningMaze, 400, 0xccf7af124e16cab4ull},
      {"springs and frozen", SpringsAndFrozen, 300, 0xf3ba7842649be35cull},
      {"crowded", Crowded, 150, 0xd6262999866891edull},
      {"full-step dam break", FullStepDamBreak, 200, 0xd5a774d7a729f7e7ull},
  };
  for (const Case& c : cases) {
    GoldenRun run = c.make();
    const uint64_t hash = RunGolden(run, c.frames);
    char actual[32];
    std::snprintf(actual, sizeof actual, "0x%016" PRIx64 "ull", hash);
    EXPECT_EQ(hash, c.hash) << c.name << ": the run now hashes to " << actual;
  }
}

}  // namespace
}  // namespace fluid_solver
