// Collider queries as the liquid makes them: each frame the level turns a little, the physics
// world syncs the moved colliders, and 400 particle queries (two collider passes of 200
// particles) each look for colliders within 2 units and take the nearest point of every solid
// one. The level is a maze polygon of 2000 edges (an outline and 16 winding channels) with 30
// small trigger coins in the channels.
#include "engine/physics2d/physics_world2d.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace fm {
namespace {

constexpr int kCollidersLayer = 8;
constexpr int kCollectablesLayer = 9;
constexpr int kChannels = 16;
constexpr int kPointsPerChannel = 100;  // 16 x 100 channel edges + 400 outline edges
constexpr int kOutlinePoints = 400;
constexpr float kChannelLength = 200.0f;
constexpr float kChannelWidth = 6.0f;
constexpr float kChannelPitch = 9.5f;
constexpr int kCoins = 30;
constexpr int kParticles = 200;
constexpr int kPasses = 2;
constexpr float kQueryRadius = 2.0f;
constexpr float kTurnPerFrame = 0.5f;  // degrees

// A closed path around the rectangle's perimeter with n points, walls wobbling by `wobble`.
std::vector<Vector2> WobblyRectangle(Vector2 min, Vector2 max, int n, float wobble, std::mt19937& rng) {
    std::uniform_real_distribution<float> jitter(-wobble, wobble);
    const Vector2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const float perimeter = 2.0f * (max.x - min.x + max.y - min.y);
    std::vector<Vector2> path;
    for (int side = 0; side < 4; ++side) {
        const Vector2 a = corners[side];
        const Vector2 b = corners[(side + 1) % 4];
        const int count = static_cast<int>(std::round(n * glm::distance(a, b) / perimeter));
        const Vector2 inward = glm::normalize(Vector2{a.y - b.y, b.x - a.x});
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            const float w = i == 0 ? 0.0f : jitter(rng);
            path.push_back(a + (b - a) * t + inward * w);
        }
    }
    return path;
}

struct Level {
    PhysicsWorld2D world;
    ColliderId maze;
    std::vector<ColliderId> coins;
    std::vector<Vector2> coinPositions;      // level space
    std::vector<Vector2> particlePositions;  // level space
    float rotation = 0.0f;
    ContactFilter2D filter;

    Level() {
        std::mt19937 rng(42);
        std::vector<std::vector<Vector2>> paths;
        const float height = kChannels * kChannelPitch + 8.0f;
        const Vector2 half{kChannelLength * 0.5f + 12.0f, height * 0.5f};
        paths.push_back(WobblyRectangle(-half, half, kOutlinePoints, 0.5f, rng));
        std::vector<Bounds2D> channels;
        for (int i = 0; i < kChannels; ++i) {
            const float y = -half.y + 4.0f + kChannelPitch * (static_cast<float>(i) + 0.5f);
            const Bounds2D channel{{-kChannelLength * 0.5f, y - kChannelWidth * 0.5f},
                                   {kChannelLength * 0.5f, y + kChannelWidth * 0.5f}};
            paths.push_back(WobblyRectangle(channel.min, channel.max, kPointsPerChannel, 0.4f, rng));
            channels.push_back(channel);
        }
        ColliderDef wall;
        wall.layer = kCollidersLayer;
        maze = world.CreatePolygonCollider(paths, {0.0f, 0.0f}, wall);

        ColliderDef coin;
        coin.layer = kCollectablesLayer;
        coin.isTrigger = true;
        std::uniform_real_distribution<float> along(-kChannelLength * 0.45f, kChannelLength * 0.45f);
        for (int i = 0; i < kCoins; ++i) {
            const Bounds2D& channel = channels[static_cast<std::size_t>(i % kChannels)];
            coinPositions.push_back({along(rng), channel.center().y});
            coins.push_back(world.CreateCircleCollider({0.0f, 0.0f}, 1.5f, coin));
        }
        // The liquid fills a stretch of two neighbouring channels; a few particles have just
        // crossed into a wall, as they do between two collider passes.
        std::uniform_real_distribution<float> stretch(-30.0f, 30.0f);
        std::uniform_real_distribution<float> across(-kChannelWidth * 0.5f - 0.3f, kChannelWidth * 0.5f + 0.3f);
        for (int i = 0; i < kParticles; ++i) {
            const Bounds2D& channel = channels[static_cast<std::size_t>(7 + i % 2)];
            particlePositions.push_back({stretch(rng), channel.center().y + across(rng)});
        }
        filter.useTriggers = true;
        filter.SetLayerMask(LayerMask::LayerBit(kCollidersLayer) | LayerMask::LayerBit(kCollectablesLayer));
        Turn();
    }

    ShapeFrame LevelFrame() const { return ShapeFrame::FromPose({{0.0f, 20.0f}, rotation, {1.0f, 1.0f}}); }

    // The level turns by one frame's drag; its children turn with it.
    void Turn() {
        rotation += kTurnPerFrame;
        const ShapeFrame frame = LevelFrame();
        world.SetPose(maze, {frame.position, rotation, {1.0f, 1.0f}});
        for (std::size_t i = 0; i < coins.size(); ++i) {
            world.SetPose(coins[i], {frame.ToWorld(coinPositions[i]), rotation, {1.0f, 1.0f}});
        }
        world.SyncTransforms();
    }

    // One collider pass: the driver's query and push-out reads for every particle.
    float ColliderPass(const std::vector<Vector2>& particles) {
        std::array<ColliderId, 10> hits;
        float sum = 0.0f;
        for (const Vector2& p : particles) {
            const int count = world.OverlapCircle(p, kQueryRadius, filter, hits);
            for (int h = 0; h < count; ++h) {
                const ColliderId hit = hits[static_cast<std::size_t>(h)];
                if (world.IsTrigger(hit)) {
                    sum += 1.0f;
                } else {
                    const Vector2 c = world.ClosestPoint(hit, p);
                    sum += c.x + c.y;
                }
            }
        }
        return sum;
    }

    // Particles turn with the level, as the game turns them when the player drags.
    void PlaceParticles(std::vector<Vector2>& out) const {
        const ShapeFrame frame = LevelFrame();
        out.resize(particlePositions.size());
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = frame.ToWorld(particlePositions[i]);
    }
    std::vector<Vector2> WorldParticles() const {
        std::vector<Vector2> out;
        PlaceParticles(out);
        return out;
    }
};

void LiquidFrameQueries(benchmark::State& state) {
    Level level;
    std::vector<Vector2> particles = level.WorldParticles();
    for (auto _ : state) {
        level.Turn();
        level.PlaceParticles(particles);
        float sum = 0.0f;
        for (int pass = 0; pass < kPasses; ++pass) sum += level.ColliderPass(particles);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(LiquidFrameQueries)->Unit(benchmark::kMicrosecond);

void SyncTransformsTurnedLevel(benchmark::State& state) {
    Level level;
    std::array<ColliderId, 10> hits;
    for (auto _ : state) {
        level.Turn();
        // The first query after a sync pays for the broadphase rebuild.
        benchmark::DoNotOptimize(level.world.OverlapCircle({0.0f, 0.0f}, 0.0f, level.filter, hits));
    }
}
BENCHMARK(SyncTransformsTurnedLevel)->Unit(benchmark::kMicrosecond);

void OverlapCircle400(benchmark::State& state) {
    Level level;
    const std::vector<Vector2> particles = level.WorldParticles();
    std::array<ColliderId, 10> hits;
    for (auto _ : state) {
        int total = 0;
        for (int pass = 0; pass < kPasses; ++pass) {
            for (const Vector2& p : particles) total += level.world.OverlapCircle(p, kQueryRadius, level.filter, hits);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(OverlapCircle400)->Unit(benchmark::kMicrosecond);

void MazeClosestPoint400(benchmark::State& state) {
    Level level;
    const std::vector<Vector2> particles = level.WorldParticles();
    for (auto _ : state) {
        Vector2 sum{0.0f, 0.0f};
        for (int pass = 0; pass < kPasses; ++pass) {
            for (const Vector2& p : particles) sum += level.world.ClosestPoint(level.maze, p);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(MazeClosestPoint400)->Unit(benchmark::kMicrosecond);

// Loading cost: building the maze's edge grid from its paths.
void BuildMazePolygon(benchmark::State& state) {
    Level level;
    std::vector<std::vector<Vector2>> paths;
    const PolygonShape& shape = level.world.GetShape(level.maze).polygon();
    for (int i = 0; i < shape.pathCount(); ++i) {
        const auto path = shape.GetPath(i);
        paths.emplace_back(path.begin(), path.end());
    }
    for (auto _ : state) {
        level.world.SetPolygonPaths(level.maze, paths);
        benchmark::ClobberMemory();
    }
    state.counters["edges"] = static_cast<double>(shape.edgeCount());
}
BENCHMARK(BuildMazePolygon)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fm
