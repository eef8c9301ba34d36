// The level pieces on shipped levels read by the level scene reader: generated coins lie in the
// channels, never in solid ground, and the liquid of the level's emitter starts the progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/physics2d/physics2d.h"
#include "level/check_points.h"
#include "level/game_components.h"
#include "level/hidden_coin.h"
#include "level/level_object_test_support.h"
#include "level/level_scene_file.h"
#include "render/utils.h"

namespace fm {
namespace {

struct ShippedLevel {
  const char* name;
  LevelObject::CameraType cameraType;
};

class ShippedLevelTest : public testing::LevelPiecesTest, public ::testing::WithParamInterface<ShippedLevel> {
 protected:
  // Only the hidden coin template is set, so the test relies on use_hidden_coins being at least 1;
  // a lower value would make AddCoins generate Stars instead. The template stays inactive, while
  // its copies become active children of the level.
  ShippedLevelTest() {
    RegisterGameComponents();
    GameObject& templ = GameObject::Create("hidden coin");
    templ.SetActive(false);
    templ.SetLayer(kCollectablesLayer);
    templ.AddComponent<CircleCollider2D>().SetRadius(7.0f);
    game->hiddenCoinPrefub = &templ.AddComponent<HiddenCoin>();
  }

  LevelObject& Load() {
    const std::filesystem::path file = std::filesystem::path(FM_ASSETS_DIR) / "levels" / (std::string(GetParam().name) + ".json");
    Scene& scene = SceneManager::CreateScene(GetParam().name);
    kit::Result<GameObject*> root = ReadLevelSceneFile(file, scene, &ResolveLevelAsset);
    EXPECT_TRUE(root.IsOk()) << (root.IsOk() ? "" : root.Error());
    LevelObject* level = root.IsOk() ? root.Value()->GetComponent<LevelObject>() : nullptr;
    // A function returning a reference cannot use ASSERT, so an exception ends the test when the
    // file fails to read or its root has no LevelObject.
    if (level == nullptr) throw std::runtime_error("no level object");
    return *level;
  }
};

TEST_P(ShippedLevelTest, CoinsLieInTheChannelsAndTheLiquidStartsTheProgress) {
  LevelObject& level = Load();
  EXPECT_EQ(level.cameraType, GetParam().cameraType);
  const auto& maze = *level.GetComponent<PolygonCollider2D>();

  level.AddCoins();
  const auto coins = level.GetComponentsInChildren<HiddenCoin>();
  EXPECT_GT(coins.size(), 10u);
  // Brings the colliders up to date with the transforms before OverlapPoint queries them.
  Physics2D::SyncTransforms();
  const Transform& root = level.transform();
  for (const HiddenCoin* coin : coins) {
    const Vector2 p(coin->transform().position());
    // Channels are holes of the collider, so a point in one does not overlap. Neither does a point
    // outside the maze, which is why the outline is checked as well.
    EXPECT_FALSE(maze.OverlapPoint(p)) << "a coin in solid ground at " << p.x << ", " << p.y;
    // Path 0 is in the level's local space: with the root at (0, 20, 0), unturned and unscaled, a
    // coin at (-90, 20) is tested as (-90, 0).
    EXPECT_TRUE(Utils::PolygonContainsPoint2(maze.GetPath(0), Vector2(root.InverseTransformPoint(Vector3(p, 0.0f)))))
        << "a coin outside the maze at " << p.x << ", " << p.y;
  }

  CheckPoints& grid = level.gameObject().AddComponent<CheckPoints>();
  // The emitter needs frames to release its liquid; progress is read only afterwards and must be
  // partial, neither 0 nor 100.
  engine.RunFrames(30);
  EXPECT_EQ(fluid->particlesCount, 200) << "the level's emitter filled the liquid";
  EXPECT_GT(grid.CheckPointsCount, 100);
  EXPECT_GT(grid.ProgressInPercents(), 0);
  EXPECT_LT(grid.ProgressInPercents(), 100);
}

// One level for each CameraType. The names become test name suffixes, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest,
                         ::testing::Values(ShippedLevel{"vatu06", LevelObject::CameraType::Fixed},
                                           ShippedLevel{"vatu0108", LevelObject::CameraType::ScaleToFit},
                                           ShippedLevel{"vatu0103", LevelObject::CameraType::MoveToFitFluid}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fm
