// Benchmarks of the native solver: the neighbour search alone, one frame as the driver runs it
// (a search, then two half steps with ground collisions, no collider pass) and building the ground
// field of a level-sized maze. Scenes are dam breaks at the same density for every size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "fluid/solver/fluid_solver.h"
#include "fluid/solver/liquid_scene.h"

namespace {

using fluid_solver::scene::BoxScene;

constexpr float kFrameDt = 0.15f;
// Frames run before timing: the dam has broken and the liquid is flowing.
constexpr int kSettleFrames = 300;
// Frames after which the game-sized liquid has come to rest.
constexpr int kRestFrames = 1500;

BoxScene SettledDamBreak(int32_t count, int frames) {
  BoxScene scene = fluid_solver::scene::DamBreak(count);
  fluid_solver::scene::InitSolver(scene);
  for (int frame = 0; frame < frames; ++frame) fluid_solver::scene::RunFrame(scene, kFrameDt);
  return scene;
}

int32_t Search(BoxScene& scene) {
  return FluidUpdateNeighbours(scene.particles.data(), static_cast<int32_t>(scene.particles.size()),
                               scene.pairs.data(), static_cast<int32_t>(scene.pairs.size()),
                               &scene.pars);
}

// Time per frame is the benchmark's own; these add time per particle and per pair.
void AddCounters(benchmark::State& state, int32_t particles, int32_t pairs) {
  using benchmark::Counter;
  state.counters["pairs"] = pairs;
  state.counters["per_particle"] =
      Counter(particles, Counter::kIsIterationInvariantRate | Counter::kInvert);
  state.counters["per_pair"] = Counter(pairs, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

void UpdateNeighbours(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  BoxScene scene = SettledDamBreak(count, kSettleFrames);
  int32_t pairs = 0;
  for (auto _ : state) {
    pairs = Search(scene);
    benchmark::DoNotOptimize(pairs);
  }
  AddCounters(state, count, pairs);
}
BENCHMARK(UpdateNeighbours)->Arg(200)->Arg(1000)->Arg(5000)->Arg(20000);

// The timed frame, kept out of line so that an instruction count can be limited to it:
// valgrind --tool=callgrind --toggle-collect='*TimedFrame*' ... --benchmark_filter=SolverFrame...
[[gnu::noinline]] void TimedFrame(BoxScene& scene) {
  fluid_solver::scene::RunFrame(scene, kFrameDt);
}

void RunFrames(benchmark::State& state, BoxScene& scene) {
  const auto count = static_cast<int32_t>(scene.particles.size());
  for (auto _ : state) {
    TimedFrame(scene);
    benchmark::ClobberMemory();
  }
  AddCounters(state, count, Search(scene));
}

void SolverFrame(benchmark::State& state) {
  BoxScene scene = SettledDamBreak(static_cast<int32_t>(state.range(0)), kSettleFrames);
  RunFrames(state, scene);
}
BENCHMARK(SolverFrame)->Arg(200)->Arg(1000)->Arg(5000)->Arg(20000);

// The game's case: 200 particles of liquid at rest.
void SolverFrameResting200(benchmark::State& state) {
  BoxScene scene = SettledDamBreak(200, kRestFrames);
  RunFrames(state, scene);
}
BENCHMARK(SolverFrameResting200);

void InitGround1024(benchmark::State& state) {
  const std::vector<FluidColor> maze = fluid_solver::scene::MazeTexture(1024, 1024, 24, 8, 1);
  FluidSimulationPars pars = fluid_solver::scene::LiquidPars(200);
  FluidInit(200, &pars);
  for (auto _ : state) {
    // The driver's mapping: the texture's height spans 1024 / 3 world units.
    FluidInitGround(1024, 1024, maze.data(), pars.r, FluidVector2{0, 0}, FluidVector2{512, 512},
                    1024.0f / 341.33334f, 1.0f, fluid_solver::scene::kThreshold);
  }
  FluidResetGround();
}
BENCHMARK(InitGround1024)->Unit(benchmark::kMillisecond);

}  // namespace
