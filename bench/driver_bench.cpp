// Benchmarks of the liquid driver in a level-sized maze: 200 particles resting in one channel
// of a maze polygon of 2000 edges (an outline of 400 and 16 channels of 100) with 30 coins
// (trigger discs registered as special colliders), the maze turning half a degree a frame as a
// player turns it.
//
//   DriverFrame/200          one whole frame as the game runs it: the turn, the physics sync,
//                            the parameter copy, the search, two half steps and two collider
//                            passes of 200 overlap queries each
//   DriverColliderPasses/200 the physics sync and the two collider passes alone (the liquid
//                            then only turns with the maze); the solver's share is the rest
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/layer_mask.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "fluid/fluid.h"
#include "fluid/fluid_emitter.h"
#include "fluid/fluid_layers.h"
#include "fluid/special_colliders.h"
#include "fluid/special_fluid_collider.h"

namespace fm {
namespace {

constexpr int kGrid = 4;                // channels per row and column
constexpr int kChannelPoints = 100;
constexpr int kOutlinePoints = 400;
constexpr Vector2 kChannelSize{70.0f, 60.0f};
constexpr float kWallThickness = 12.0f;
constexpr float kWobble = 0.4f;
constexpr int kCoins = 30;
constexpr float kCoinRadius = 3.0f;
constexpr float kTurnPerFrame = 0.5f;  // degrees
constexpr int kSettleFrames = 240;

// A closed wall around the rectangle's perimeter: `count` points a constant arc length apart,
// each pushed sideways by up to `wobble`.
std::vector<Vector2> WallAround(Vector2 min, Vector2 max, int count, float wobble, std::mt19937& rng) {
  std::uniform_real_distribution<float> jitter(-wobble, wobble);
  const Vector2 size = max - min;
  const float perimeter = 2.0f * (size.x + size.y);
  std::vector<Vector2> path;
  for (int i = 0; i < count; ++i) {
    float s = perimeter * static_cast<float>(i) / static_cast<float>(count);
    Vector2 point;
    Vector2 normal;
    if (s < size.x) {
      point = {min.x + s, min.y};
      normal = {0.0f, 1.0f};
    } else if ((s -= size.x) < size.y) {
      point = {max.x, min.y + s};
      normal = {1.0f, 0.0f};
    } else if ((s -= size.y) < size.x) {
      point = {max.x - s, max.y};
      normal = {0.0f, 1.0f};
    } else {
      point = {min.x, max.y - (s - size.x)};
      normal = {1.0f, 0.0f};
    }
    path.push_back(point + normal * jitter(rng));
  }
  return path;
}

// Lower-left corner of channel (column, row), in level space around the origin.
Vector2 ChannelMin(int column, int row) {
  const Vector2 pitch = kChannelSize + Vector2{kWallThickness, kWallThickness};
  const Vector2 first = -0.5f * (static_cast<float>(kGrid) * pitch - Vector2{kWallThickness, kWallThickness});
  return first + Vector2{static_cast<float>(column) * pitch.x, static_cast<float>(row) * pitch.y};
}

PolygonCollider2D::PathList MazePaths() {
  std::mt19937 rng(7);
  PolygonCollider2D::PathList paths;
  const Vector2 corner = -ChannelMin(0, 0) + Vector2{kWallThickness, kWallThickness};
  paths.push_back(WallAround(-corner, corner, kOutlinePoints, kWobble, rng));
  for (int row = 0; row < kGrid; ++row) {
    for (int column = 0; column < kGrid; ++column) {
      const Vector2 min = ChannelMin(column, row);
      paths.push_back(WallAround(min, min + kChannelSize, kChannelPoints, kWobble, rng));
    }
  }
  return paths;
}

// A coin that counts the particles touching it, as the collectibles do.
class CountingCoin final : public Behaviour, public ISpecialFluidCollider {
 public:
  void OnStartSpecialCollisions() override { touches_ = 0; }
  void OnCollideWithParticle(std::int32_t, Collider2D*) override { ++touches_; }
  void OnEndSpecialCollisions() override { benchmark::DoNotOptimize(touches_); }
  bool CheckCollisionsOnlyOncePerStep() override { return true; }

 private:
  int touches_ = 0;
};

class Controller final : public SpecialColliders {};

// The maze level with its liquid, settled after a few seconds of turning.
class TurningMaze {
 public:
  TurningMaze() {
    NameFluidLayers();
    fluid_ = &GameObject::Create("Fluid").AddComponent<Fluid>();
    fluid_->SetController(&controller_);
    level_ = &GameObject::Create("Maze");
    level_->SetLayer(kCollidersLayer);
    level_->AddComponent<PolygonCollider2D>().SetPaths(MazePaths());
    AddCoins();
    AddEmitter();
    controller_.InitSpecialColliders();
    for (int frame = 0; frame < kSettleFrames; ++frame) {
      Turn();
      engine_.Step();
    }
  }

  // Both kept out of line, so that an instruction count can be limited to them
  // (valgrind --toggle-collect='*TurningMaze::Frame*').

  /// One game frame: the player's turn, then the engine's frame with the liquid's step.
  [[gnu::noinline]] void Frame() {
    Turn();
    engine_.Step();
  }
  /// The turn, then the driver's physics sync and its two collider passes.
  [[gnu::noinline]] void ColliderPasses() {
    Turn();
    Collider2D::SyncTransforms();
    const std::int32_t mask = controller_.SpecialCollidersAllLayersMask | LayerMask::LayerBit(kCollidersLayer);
    fluid_->ResolveCollisions(mask);
    fluid_->ResolveCollisions(mask);
  }
  Fluid& fluid() { return *fluid_; }

 private:
  void Turn() {
    level_->transform().RotateAround(pivot_, {0.0f, 0.0f, 1.0f}, kTurnPerFrame);
    fluid_->RotateAllParticlesAroundPoint(pivot_, kTurnPerFrame);
  }

  // Coins spread over the channels on a grid; channel (0, 0) holds the liquid and a few of them.
  void AddCoins() {
    for (int i = 0; i < kCoins; ++i) {
      const int channel = i % (kGrid * kGrid);
      const int slot = i / (kGrid * kGrid);
      const Vector2 min = ChannelMin(channel % kGrid, channel / kGrid);
      const Vector2 at = min + Vector2{kChannelSize.x * (0.25f + 0.5f * static_cast<float>(slot)), kChannelSize.y * 0.3f};
      GameObject& coin = GameObject::Create("Coin", &level_->transform());
      coin.SetLayer(kCollectablesLayer);
      coin.transform().SetLocalPosition({at.x, at.y, 0.0f});
      coin.AddComponent<CircleCollider2D>().SetRadius(kCoinRadius);
      coin.AddComponent<CountingCoin>();
    }
  }

  void AddEmitter() {
    GameObject& emitter = GameObject::Create("FluidEmitter", &level_->transform());
    const Vector2 min = ChannelMin(0, 0);
    emitter.transform().SetLocalPosition({min.x + kChannelSize.x * 0.5f, min.y + kChannelSize.y * 0.5f, 0.0f});
    auto& region = emitter.AddComponent<BoxCollider2D>();
    region.SetSize(kChannelSize - Vector2{8.0f, 8.0f});
    region.SetIsTrigger(true);
    emitter.AddComponent<FluidEmitter>();
  }

  Engine engine_{EngineConfig{.seed = 3}};
  Controller controller_;
  Fluid* fluid_ = nullptr;
  GameObject* level_ = nullptr;
  Vector3 pivot_{0.0f, 0.0f, 0.0f};
};

void DriverFrame(benchmark::State& state) {
  TurningMaze maze;
  for (auto _ : state) {
    maze.Frame();
    benchmark::ClobberMemory();
  }
  state.counters["particles"] = maze.fluid().particlesCount;
  state.counters["pairs"] = maze.fluid().pairsCount;
}
BENCHMARK(DriverFrame)->Arg(200);

void DriverColliderPasses(benchmark::State& state) {
  TurningMaze maze;
  for (auto _ : state) {
    maze.ColliderPasses();
    benchmark::ClobberMemory();
  }
  state.counters["queries"] = 2.0 * maze.fluid().particlesCount;
}
BENCHMARK(DriverColliderPasses)->Arg(200);

}  // namespace
}  // namespace fm
