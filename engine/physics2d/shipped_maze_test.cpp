// A fingerprint of the query world on shipped mazes: the colliders of a few level files, turned
// frame by frame, answer a fixed sequence of overlap, containment and closest-point queries, and
// every bit of every answer goes into a hash. The recorded hashes were taken before the queries
// were made faster; any change to which colliders are found, in which order, or to a single bit
// of a closest point shows up here. (Correctness itself is proven against brute force elsewhere.)
#include "engine/physics2d/physics_world2d.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace fm {
namespace {

using nlohmann::json;

constexpr int kColliders = 8;
constexpr int kCollectables = 9;
constexpr int kFrames = 12;
constexpr float kTurnPerFrame = 7.3f;  // degrees; the last frame is a quarter turn
constexpr int kQueriesPerFrame = 1000;

// A collider of the level file: its shape and where it sits relative to the level's root.
struct LevelCollider {
    std::string type;
    std::vector<std::vector<Vector2>> paths;
    float radius = 0.5f;
    Vector2 size{1.0f, 1.0f};
    Vector2 offset{0.0f, 0.0f};
    bool isTrigger = false;
    int layer = 0;
    Vector2 localPosition{0.0f, 0.0f};  // in the root's frame, before the root's scale
    Vector2 localScale{1.0f, 1.0f};
};

struct Level {
    Vector2 position{0.0f, 0.0f};
    Vector2 scale{1.0f, 1.0f};
    std::vector<LevelCollider> colliders;  // the root's own first
};

Vector2 ReadVector2(const json& object, const char* key, Vector2 otherwise) {
    if (!object.contains(key)) return otherwise;
    const json& value = object.at(key);
    return {value.at(0).get<float>(), value.at(1).get<float>()};
}

int LayerOf(const json& object) {
    const std::string layer = object.value("layer", std::string("Default"));
    return layer == "Colliders" ? kColliders : layer == "Collectables" ? kCollectables : 0;
}

void CollectColliders(const json& object, Vector2 position, Vector2 scale, Level& level) {
    for (const json& component : object.value("components", json::array())) {
        const std::string type = component.at("type").get<std::string>();
        if (type != "PolygonCollider2D" && type != "CircleCollider2D" && type != "BoxCollider2D") continue;
        LevelCollider collider;
        collider.type = type;
        collider.isTrigger = component.value("isTrigger", false);
        collider.offset = ReadVector2(component, "offset", {0.0f, 0.0f});
        collider.radius = component.value("radius", 0.5f);
        collider.size = ReadVector2(component, "size", {1.0f, 1.0f});
        for (const json& path : component.value("paths", json::array())) {
            std::vector<Vector2>& points = collider.paths.emplace_back();
            for (const json& point : path) points.push_back({point.at(0).get<float>(), point.at(1).get<float>()});
        }
        collider.layer = LayerOf(object);
        collider.localPosition = position;
        collider.localScale = scale;
        level.colliders.push_back(std::move(collider));
    }
    for (const json& child : object.value("children", json::array())) {
        // Children of shipped levels are neither turned nor nested deeper than one level.
        const Vector2 childScale = scale * ReadVector2(child, "scale", {1.0f, 1.0f});
        CollectColliders(child, position + scale * ReadVector2(child, "position", {0.0f, 0.0f}), childScale, level);
    }
}

Level LoadLevel(const std::string& name) {
    std::ifstream file(std::string(FM_ASSETS_DIR) + "/levels/" + name + ".json");
    EXPECT_TRUE(file.good()) << name;
    const json root = json::parse(file).at("root");
    Level level;
    level.position = ReadVector2(root, "position", {0.0f, 0.0f});
    level.scale = ReadVector2(root, "scale", {1.0f, 1.0f});
    CollectColliders(root, {0.0f, 0.0f}, {1.0f, 1.0f}, level);
    return level;
}

// Deterministic on every standard library (no std distributions).
class SplitMix {
public:
    float Uniform(float lo, float hi) {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return lo + (hi - lo) * (static_cast<float>(z >> 40) * 0x1p-24f);
    }
    std::size_t Index(std::size_t count) { return static_cast<std::size_t>(Uniform(0.0f, 1.0f) * count) % count; }

private:
    std::uint64_t state_ = 1;
};

class Fingerprint {
public:
    void Add(std::uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            hash_ = (hash_ ^ ((word >> (8 * i)) & 0xFFu)) * 0x100000001B3ull;
        }
    }
    void Add(Vector2 v) {
        Add(std::bit_cast<std::uint32_t>(v.x));
        Add(std::bit_cast<std::uint32_t>(v.y));
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::uint64_t QueryFingerprint(const std::string& name) {
    const Level level = LoadLevel(name);
    PhysicsWorld2D world;
    std::vector<ColliderId> ids;
    for (const LevelCollider& collider : level.colliders) {
        ColliderDef def;
        def.layer = collider.layer;
        def.isTrigger = collider.isTrigger;
        if (collider.type == "PolygonCollider2D") {
            ids.push_back(world.CreatePolygonCollider(collider.paths, collider.offset, def));
        } else if (collider.type == "CircleCollider2D") {
            ids.push_back(world.CreateCircleCollider(collider.offset, collider.radius, def));
        } else {
            ids.push_back(world.CreateBoxCollider(collider.offset, collider.size, def));
        }
    }
    // Query points: anywhere in the maze's box, and close to its walls where the work is.
    std::vector<Vector2> vertices;
    for (const std::vector<Vector2>& path : level.colliders.front().paths) {
        vertices.insert(vertices.end(), path.begin(), path.end());
    }
    Bounds2D box{vertices.front(), vertices.front()};
    for (const Vector2& v : vertices) box.Encapsulate(v);

    ContactFilter2D filter;
    filter.useTriggers = true;
    filter.SetLayerMask(LayerMask::LayerBit(kColliders) | LayerMask::LayerBit(kCollectables));
    SplitMix random;
    Fingerprint fingerprint;
    ColliderId hits[10];
    constexpr float kRadii[] = {2.0f, 2.0f, 2.0f, 0.0f, 0.5f, 7.0f};
    for (int frame = 0; frame < kFrames; ++frame) {
        const float rotation = frame + 1 == kFrames ? 90.0f : kTurnPerFrame * static_cast<float>(frame);
        const ShapeFrame root = ShapeFrame::FromPose({level.position, rotation, level.scale});
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const LevelCollider& collider = level.colliders[i];
            const Vector2 at = root.ToWorld(collider.localPosition * level.scale);
            world.SetPose(ids[i], {at, rotation, collider.localScale * level.scale});
        }
        world.SyncTransforms();
        for (int q = 0; q < kQueriesPerFrame; ++q) {
            Vector2 local;
            if (q % 3 == 0) {
                local = {random.Uniform(box.min.x, box.max.x), random.Uniform(box.min.y, box.max.y)};
            } else {
                local = vertices[random.Index(vertices.size())] +
                        Vector2{random.Uniform(-4.0f, 4.0f), random.Uniform(-4.0f, 4.0f)};
            }
            const Vector2 point = root.ToWorld(local * level.scale);
            const float radius = kRadii[static_cast<std::size_t>(q) % std::size(kRadii)];
            const int count = world.OverlapCircle(point, radius, filter, hits);
            fingerprint.Add(static_cast<std::uint32_t>(count));
            for (int h = 0; h < count; ++h) {
                fingerprint.Add(hits[h].index);
                if (!world.IsTrigger(hits[h])) fingerprint.Add(world.ClosestPoint(hits[h], point));
            }
            // Nearest points away from any earlier disc test, and containment.
            fingerprint.Add(world.ClosestPoint(ids.front(), point + Vector2{0.37f, -0.21f}));
            fingerprint.Add(static_cast<std::uint32_t>(world.OverlapPoint(point, filter, hits)));
        }
    }
    return fingerprint.value();
}

struct ShippedMaze {
    const char* level;
    std::uint64_t fingerprint;
};

void PrintTo(const ShippedMaze& maze, std::ostream* out) { *out << maze.level; }

class ShippedMazeTest : public ::testing::TestWithParam<ShippedMaze> {};

TEST_P(ShippedMazeTest, QueriesAnswerBitForBitAsRecorded) {
    EXPECT_EQ(QueryFingerprint(GetParam().level), GetParam().fingerprint)
        << std::hex << "0x" << QueryFingerprint(GetParam().level);
}

// A small level, the largest maze, and two levels drawn larger than their paths.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedMazeTest,
                         ::testing::Values(ShippedMaze{"vatu06", 0xd23bf57a3416e880ull}, ShippedMaze{"vatu0137", 0xe01fe6150e4da780ull},
                                           ShippedMaze{"vatu30", 0x44e24dbf7edf80b4ull}, ShippedMaze{"vatu78", 0xf93597980a008ce5ull}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
}  // namespace fm
