/*
 * Checks the level loader from two sides. The first tests load shipped levels and compare chosen
 * values with what their files hold, including the change from world to level space. The fixture's
 * tests write a minimal pair of files to a temporary folder, spoil one part at a time and check
 * that the message names the file and the place.
 */
#include "level/autoplay/level_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace fm::autoplay {
namespace {

using ::testing::HasSubstr;

const std::filesystem::path kLevels = std::filesystem::path(FM_ASSETS_DIR) / "levels";

// Uses EXPECT because the ASSERT macros work only in functions that return void.
LevelMap Load(const char* name) {
  auto map = LoadLevelMap(kLevels, name);
  EXPECT_TRUE(map.IsOk()) << map.Error();
  return std::move(map).Value();
}

TEST(LevelMap, ReadsAShippedLevelAndItsGraph) {
  const LevelMap map = Load("vatu06");
  EXPECT_EQ(map.cameraType, CameraType::Fixed);
  EXPECT_EQ(map.rest.position, Vector2(0, 20));
  EXPECT_EQ(map.rest.scale, 1.0f);
  EXPECT_GE(map.paths.size(), 2u);
  ASSERT_FALSE(map.emitter.empty());
  EXPECT_EQ(map.emitAsStart, 600);
  EXPECT_EQ(map.graph.nodes().size(), 2u);
  // The sidecar's world positions come into level space: the start node at world (92, 112).
  EXPECT_EQ(map.graph.nodes()[static_cast<std::size_t>(map.startNode)].position, Vector2(92, 92));
}

TEST(LevelMap, KeepsTheCrystalsInQuestOrder) {
  const LevelMap map = Load("vatu0101");
  // Stops the test on a wrong count, since the indexing below would otherwise run past the end.
  ASSERT_EQ(map.crystals.size(), 5u);
  EXPECT_EQ(map.crystals[0].position, Vector2(114.25f, -5.75f));
  EXPECT_EQ(map.crystals[4].position, Vector2(-113.75f, 33.25f));
  EXPECT_FLOAT_EQ(map.crystals[0].radius, 9.0f);
}

TEST(LevelMap, ScaledLevelsAreInLevelSpaceWithCollectiblesAtTheirWorldSize) {
  const LevelMap map = Load("vatu0108");
  EXPECT_EQ(map.cameraType, CameraType::ScaleToFit);
  EXPECT_FLOAT_EQ(map.rest.scale, 1.808f);
  // The start node lies at world (-129.577, -195.962) with the root at (0, 20).
  const Vector2 start = map.graph.nodes()[static_cast<std::size_t>(map.startNode)].position;
  // The root's position is taken off before dividing by the scale: x is -129.577 / 1.808, about
  // -71.669, and y is -215.962 / 1.808, about -119.448. The tolerance allows for the three
  // decimals given.
  EXPECT_NEAR(start.x, -129.577f / 1.808f, 1e-3f);
  EXPECT_NEAR(start.y, (-195.962f - 20.0f) / 1.808f, 1e-3f);
  ASSERT_TRUE(map.key.has_value());
  EXPECT_NEAR(map.key->radius, 7.0f, 0.01f);  // the file's scale is rounded
}

TEST(LevelMap, ReadsTurningAndGlidingPieces) {
  const LevelMap rotor = Load("vatu0100");
  ASSERT_EQ(rotor.pieces.size(), 1u);
  EXPECT_EQ(rotor.pieces[0].spinSpeed, -51.0f);
  // A rotor only spins; having no waypoints is what sets it apart from the gliding paddle below.
  EXPECT_TRUE(rotor.pieces[0].waypoints.empty());
  const LevelMap paddle = Load("vatu0104");
  ASSERT_EQ(paddle.pieces.size(), 1u);
  EXPECT_EQ(paddle.pieces[0].rotation, 30.0f);
  ASSERT_EQ(paddle.pieces[0].waypoints.size(), 3u);
  EXPECT_EQ(paddle.pieces[0].orients[1].z, 126.0f);
  EXPECT_EQ(paddle.pieces[0].accuracy, 0.25f);
}

TEST(LevelMap, ListsTheShippedLevels) {
  const std::vector<std::string> names = ListLevels(kLevels);
  // The exact count has to follow whenever a level is added to or removed from the shipped folder.
  EXPECT_EQ(names.size(), 151u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

class LevelMapFaults : public ::testing::Test {
 protected:
  // folder_ is declared further down but is already set here, because members are initialised
  // before the constructor's body runs.
  LevelMapFaults() { std::filesystem::create_directories(folder_); }
  ~LevelMapFaults() override { std::filesystem::remove_all(folder_); }

  // Replaces any earlier text. The temporary stream closes at the end of the statement, so the
  // file is complete before the loader opens it.
  void Write(const std::string& file, const std::string& text) { std::ofstream(folder_ / file) << text; }
  // A minimal level: slab, one channel, an emitter.
  void WriteScene(const std::string& extra = "") {
    // `extra` goes in ahead of the emitter in the list of children, so it must end with a comma
    // when it is not empty.
    Write("lvl.json", R"({"format": "fluidmaze-level", "version": 1, "name": "lvl", "root": {"name": "lvl",
      "position": [0, 20, 0], "components": [{"type": "LevelObject", "cameraType": "Fixed"},
      {"type": "PolygonCollider2D", "paths": [[[-100, -100], [100, -100], [100, 100], [-100, 100]],
                                               [[-50, -10], [50, -10], [50, 10], [-50, 10]]]}],
      "children": [)" + extra + R"({"name": "FluidEmitter", "position": [-40, 0, 0], "components": [
        {"type": "FluidEmitter", "emitAsStart": 600}, {"type": "BoxCollider2D", "size": [10, 10]}]}]}})");
  }
  void WriteGraph(const std::string& edges = R"([{"a": 0, "b": 1, "width": 20, "line": [[-45, 20], [45, 20]]}])") {
    // Positions here are world positions: with the root at (0, 20), both nodes at y 20 come to y 0
    // in level space, midway between the channel's walls at -10 and 10.
    Write("lvl.graph.json", R"({"format": "fluidmaze-level-graph", "version": 1, "name": "lvl",
      "rootPosition": [0, 20], "rootScale": 1, "start": 0,
      "nodes": [{"id": 0, "kind": "start", "pos": [-45, 20], "radius": 10},
                {"id": 1, "kind": "dead_end", "pos": [45, 20], "radius": 10}], "edges": )" + edges + "}");
  }
  std::string Error() {
    auto map = LoadLevelMap(folder_, "lvl");
    EXPECT_FALSE(map.IsOk());
    return map.Error();
  }

  // One folder per test: CTest runs the tests of this suite in parallel processes.
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() /
      ("fm_autoplay_level_map_test_" +
       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
       std::to_string(::getpid()));
};

TEST_F(LevelMapFaults, AWellFormedPairLoads) {
  WriteScene();
  WriteGraph();
  auto map = LoadLevelMap(folder_, "lvl");
  ASSERT_TRUE(map.IsOk()) << map.Error();
  EXPECT_EQ(map.Value().emitter.size(), 1u);
  // The box's first corner is (-5, -5), and the emitter's position (-40, 0) moves it to (-45, -5).
  EXPECT_EQ(map.Value().emitter[0][0], Vector2(-45, -5));
}

TEST_F(LevelMapFaults, FaultsNameTheFileAndThePlace) {
  // The steps share one folder and depend on their order: nothing has been written yet, so the
  // scene file is the first thing missed.
  EXPECT_THAT(Error(), HasSubstr("lvl.json: cannot open"));
  Write("lvl.json", "{ not json");
  EXPECT_THAT(Error(), HasSubstr("lvl.json: not valid JSON"));
  Write("lvl.json", R"({"format": "something-else", "version": 1})");
  EXPECT_THAT(Error(), HasSubstr("lvl.json: format"));
  // The Key child is otherwise acceptable, so the message must carry both the file and the child's
  // name.
  WriteScene(R"({"name": "Key", "components": [{"type": "Key"}]}, )");
  WriteGraph();
  EXPECT_THAT(Error(), HasSubstr("lvl.json: Key: no CircleCollider2D"));
  WriteScene();
  // Shows that the restored pair loads, so the failures after it can come only from the graph.
  EXPECT_TRUE(LoadLevelMap(folder_, "lvl").IsOk());
  // Width and line may be absent; only the unknown end 7 makes this edge fail.
  WriteGraph(R"([{"a": 0, "b": 7}])");
  EXPECT_THAT(Error(), HasSubstr("lvl.graph.json: no node 7"));
  // A wrong type raises the JSON library's own exception. Its wording belongs to the library, so
  // only the file name in front is checked.
  WriteGraph(R"([{"a": "zero", "b": 1}])");
  EXPECT_THAT(Error(), HasSubstr("lvl.graph.json: "));
}

}  // namespace
}  // namespace fm::autoplay
