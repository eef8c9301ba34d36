// The liquid in a real level: the maze and emitter of a shipped level file, 200 particles, and
// the maze turning slowly about its centre for ten seconds, as the game turns it (the level
// transform about the pivot, then the particles with it).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics2d/polygon_collider2d.h"
#include "fluid/fluid_emitter.h"
#include "fluid/fluid_test_support.h"
#include "render/utils.h"

namespace fm {
namespace {

using testing::FluidTest;
using PathList = PolygonCollider2D::PathList;

// 600 frames of a quarter degree turn the maze by 150 degrees in all.
constexpr int kFrames = 600;
constexpr float kTurnPerFrame = 0.25f;  // degrees

// Expects "paths" as a list of outlines, each a list of [x, y] pairs. The order of the paths is
// kept, which matters because the test takes path 0 as the outer outline.
PathList ReadPaths(const nlohmann::json& collider) {
  PathList paths;
  for (const auto& path : collider.at("paths")) {
    auto& points = paths.emplace_back();
    for (const auto& point : path) points.emplace_back(point.at(0).get<float>(), point.at(1).get<float>());
  }
  return paths;
}

// Returns a reference into the parsed document, so that document must outlive the result. A
// missing component throws, which ends the test with a message naming the object.
const nlohmann::json& ComponentOf(const nlohmann::json& object, const char* type) {
  for (const auto& component : object.at("components")) {
    if (component.at("type") == type) return component;
  }
  throw std::runtime_error(std::string("no ") + type + " on " + object.at("name").get<std::string>());
}

Vector3 Vec3(const nlohmann::json& value) {
  return {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>()};
}

class FluidMazeTest : public FluidTest {
 protected:
  // Fills the members instead of returning the level, because a fatal gtest assertion can stand
  // only in a function that returns void.
  void LoadLevel(const std::string& name) {
    std::ifstream file(std::string(FM_ASSETS_DIR) + "/levels/" + name + ".json");
    ASSERT_TRUE(file) << name;
    const nlohmann::json scene = nlohmann::json::parse(file);
    const nlohmann::json& root = scene.at("root");
    level = &GameObject::Create(name);
    // Puts the maze on the layer whose colliders push particles out.
    level->SetLayer(kCollidersLayer);
    level->transform().SetPosition(Vec3(root.at("position")));
    maze = &level->AddComponent<PolygonCollider2D>();
    maze->SetPaths(ReadPaths(ComponentOf(root, "PolygonCollider2D")));
    for (const auto& child : root.at("children")) {
      if (child.at("name") != "FluidEmitter") continue;
      // As a child of the level the emitter's region takes its place relative to the maze.
      GameObject& object = GameObject::Create("FluidEmitter", &level->transform());
      object.transform().SetLocalPosition(Vec3(child.at("position")));
      auto& region = object.AddComponent<PolygonCollider2D>();
      region.SetPaths(ReadPaths(ComponentOf(child, "PolygonCollider2D")));
      region.SetIsTrigger(true);
      object.AddComponent<FluidEmitter>().emitAsStart = ComponentOf(child, "FluidEmitter").at("emitAsStart");
    }
  }

  GameObject* level = nullptr;
  PolygonCollider2D* maze = nullptr;
};

TEST_F(FluidMazeTest, LiquidStaysInTheChannelsOfATurningMaze) {
  LoadLevel("vatu06");
  const Vector3 pivot = level->transform().position();
  engine.Step();  // the emitter fills the channel
  ASSERT_EQ(fluid.particlesCount, 200);
  const Vector2 start = fluid.GetAveragePosition();
  int worstFrame = -1;
  std::string worst;
  for (int frame = 0; frame < kFrames && worstFrame < 0; ++frame) {
    // The level and the particles turn by the same angle about the same pivot before the step. The
    // particles thus keep their place relative to the walls, and what changes for them is the
    // direction of gravity within the maze.
    level->transform().RotateAround(pivot, {0.0f, 0.0f, 1.0f}, kTurnPerFrame);
    fluid.RotateAllParticlesAroundPoint(pivot, kTurnPerFrame);
    engine.Step();
    for (std::int32_t i = 0; i < fluid.particlesCount; ++i) {
      const FluidVector2 p = fluid.particles[static_cast<std::size_t>(i)].pos;
      // GetPath gives points in the level's own space, so the outline test needs the particle
      // there too, while OverlapPoint takes the world position.
      const Vector3 local = level->transform().InverseTransformPoint({p.x, p.y, 0.0f});
      // Finiteness is tested first, since the geometric tests mean nothing for such a value. The
      // outline test is needed as well as the overlap test: a particle that escaped the maze
      // altogether overlaps no solid part either.
      const char* fault = !std::isfinite(p.x) || !std::isfinite(p.y) ? "not a number"
                          : maze->OverlapPoint({p.x, p.y})            ? "inside the solid area"
                          : !Utils::PolygonContainsPoint2(maze->GetPath(0), {local.x, local.y}) ? "outside the maze"
                                                                             : nullptr;
      if (fault != nullptr) {
        // Setting worstFrame also ends the outer loop, so the report names the first bad particle
        // of the first bad frame.
        worstFrame = frame;
        worst = "particle " + std::to_string(i) + " " + fault + " at (" + std::to_string(p.x) + ", " +
                std::to_string(p.y) + ")";
        break;
      }
    }
  }
  EXPECT_EQ(worstFrame, -1) << worst << " in frame " << worstFrame;
  // Guards against a pass in which the liquid simply stuck where it was emitted.
  EXPECT_GT(glm::distance(fluid.GetAveragePosition(), start), 50.0f) << "the liquid flowed";
}

}  // namespace
}  // namespace fm
