// The level object: its placement at creation, the free-position grid (coins in channels, none
// in solid ground, a square grid under rotation and scale), coin kinds, key and crystal removal,
// the quest chain and the placement queries.
#include "level/level_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/instantiate.h"
#include "engine/gfx/sprite_renderer.h"
#include "fluid/fluid_emitter.h"
#include "kit/kit.h"
#include "kit/test_temp_dir.h"
#include "level/crystal.h"
#include "level/hidden_coin.h"
#include "level/key.h"
#include "level/level_object_test_support.h"
#include "level/star.h"
#include "meta/moruna_game_config.h"

namespace fm {
namespace {

using ::testing::ElementsAre;
using testing::Pids;
using testing::PlayPass;
using testing::RectPath;
using PathList = PolygonCollider2D::PathList;

// A 300 x 300 maze with one horizontal channel, 40 units tall, whose left wall stands half a unit
// left of a grid column.
const PathList kChannelMaze = {RectPath({-150, -150}, {150, 150}), RectPath({-90.5f, -20}, {100, 20})};

std::vector<Vector3> FreePositions(const LevelObject& level, int step, float clearance) {
  std::vector<Vector3> found;
  level.ForEachNotCollidedPos(step, clearance, [&](Vector3 p) { found.push_back(p); });
  return found;
}

// A collectible object of the test mazes: `T` on a trigger disc with a sprite.
template <class T>
T& AddPiece(Transform* parent, const char* name, Vector3 localPosition) {
  GameObject& object = GameObject::Create(name, parent);
  object.SetActive(false);
  object.SetLayer(kCollectablesLayer);
  object.transform().SetLocalPosition(localPosition);
  object.AddComponent<SpriteRenderer>().SetSprite(testing::TestSprite({10, 10}));
  object.AddComponent<CircleCollider2D>().SetRadius(5.0f);
  T& piece = object.AddComponent<T>();
  object.SetActive(true);
  return piece;
}

class LevelObjectTest : public testing::LevelPiecesTest {};

TEST_F(LevelObjectTest, CreationPutsTheLevelInPlaceAndItsSpriteOpaque) {
  LevelObject& level = MakeLevel(kChannelMaze);
  EXPECT_EQ(level.transform().position(), Vector3(0, 20, 0));
  ASSERT_TRUE(level._sprite);
  EXPECT_EQ(level._sprite->color(), kColorWhite);
}

TEST_F(LevelObjectTest, FreePositionsLieInTheChannelsEvenCloseToAWall) {
  // The grid of step 30 starts at the sprite's lower-left corner (-150, -130); only its row at
  // y = 20 crosses the channel, and its column at x = -90 lies half a unit from the left wall.
  LevelObject& level = MakeLevel(kChannelMaze);
  EXPECT_THAT(FreePositions(level, 30, 1.0f),
              ElementsAre(Vector3(-90, 20, -1), Vector3(-60, 20, -1), Vector3(-30, 20, -1), Vector3(0, 20, -1),
                          Vector3(30, 20, -1), Vector3(60, 20, -1), Vector3(90, 20, -1)));
  // A larger clearance keeps positions away from the walls.
  EXPECT_THAT(FreePositions(level, 30, 15.0f), ElementsAre(Vector3(-60, 20, -1), Vector3(-30, 20, -1),
                                                           Vector3(0, 20, -1), Vector3(30, 20, -1),
                                                           Vector3(60, 20, -1)));
}

struct GridCase {
  float degrees;
  float scale;
  std::size_t free;
  Vector3 first;
};

TEST_F(LevelObjectTest, TheGridIsSquareAndFollowsTheSpriteWidthUnderRotationAndScale) {
  // A 300 x 150 sprite over a thin solid frame: every grid point inside the frame is free. The
  // grid has 12 x 12 points whatever the turn; its side follows the sprite's own width (times the
  // scale), so rows run on above the short sprite.
  const PathList frame = {RectPath({-150, -75}, {150, 75}), RectPath({-145, -70}, {145, 70})};
  const GridCase cases[] = {
      {0.0f, 1.0f, 9 * 4, {-120, -25, -1}},
      {90.0f, 1.0f, 5 * 8, {-60, -55, -1}},  // the frame stands upright; the grid does not turn
      {0.0f, 2.0f, 9 * 4, {-240, -70, -1}},
  };
  for (const GridCase& c : cases) {
    LevelObject& level = MakeLevel(frame, {300, 150}, c.degrees, c.scale);
    const std::vector<Vector3> found = FreePositions(level, 30, 1.0f);
    EXPECT_EQ(found.size(), c.free) << c.degrees << " degrees, scale " << c.scale;
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), c.first) << c.degrees << " degrees, scale " << c.scale;
    Destroy(&level.gameObject());
    engine.Step();
  }
}

// Coin levels with the configuration's use_hidden_coins set.
class AddCoinsTest : public LevelObjectTest, public ::testing::WithParamInterface<int> {
 protected:
  AddCoinsTest() {
    dir.Write("assets/config/remote.json", "{\"use_hidden_coins\": " + std::to_string(GetParam()) + "}");
    kit::KitSettings settings;
    settings.init_seconds = 0.0f;
    kit::Kit::Start(kit::MorunaConfig{}, settings, {dir.Path() / "assets", {}}).Log().SetSink({});
    game->coinPrefub = &AddPiece<Star>(nullptr, "coin", Vector3(0.0f));
    game->hiddenCoinPrefub = &AddPiece<HiddenCoin>(nullptr, "hidden coin", Vector3(0.0f));
    game->coinPrefub->gameObject().SetActive(false);
    game->hiddenCoinPrefub->gameObject().SetActive(false);
  }
  ~AddCoinsTest() override { kit::Kit::Shutdown(); }

  kit::TestTempDir dir;
};

TEST_P(AddCoinsTest, GeneratedCoinsAreStarsOrHiddenCoinsByConfiguration) {
  ASSERT_EQ(MorunaGameConfig::Current().use_hidden_coins, GetParam());
  LevelObject& level = MakeLevel(kChannelMaze);
  level.AddCoins();
  const auto stars = level.GetComponentsInChildren<Star>();
  const auto hidden = level.GetComponentsInChildren<HiddenCoin>();
  const std::size_t expectedStars = GetParam() < 1 ? 7 : 0;
  EXPECT_EQ(stars.size(), expectedStars);
  EXPECT_EQ(hidden.size(), 7 - expectedStars);
  // Each coin is an active child of the level at its free position, in visiting order.
  Component* first = stars.empty() ? static_cast<Component*>(hidden.front()) : stars.front();
  EXPECT_EQ(first->transform().parent(), &level.transform());
  EXPECT_EQ(first->transform().position(), Vector3(-90, 20, -1));
  EXPECT_TRUE(first->gameObject().activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(UseHiddenCoins, AddCoinsTest, ::testing::Values(0, 1, 2));

TEST_F(LevelObjectTest, RemovingTheKeyOrTheCrystalsDestroysOnlyActiveOnes) {
  LevelObject& level = MakeLevel(kChannelMaze);
  level.RemoveKey();  // no key: nothing happens
  engine.Step();
  Key& key = AddPiece<Key>(&level.transform(), "Key", {0, 0, -1});
  Crystal& shown = AddPiece<Crystal>(&level.transform(), "Crystal1", {-60, 0, -1});
  Crystal& hidden = AddPiece<Crystal>(&level.transform(), "Crystal2", {60, 0, -1});
  hidden.gameObject().SetActive(false);
  const Ref<Key> keyRef = &key;
  const Ref<Crystal> shownRef = &shown;
  const Ref<Crystal> hiddenRef = &hidden;
  level.RemoveKey();
  level.RemoveQuestItems();
  engine.Step();
  EXPECT_FALSE(keyRef);
  EXPECT_FALSE(shownRef);
  EXPECT_TRUE(hiddenRef);
}

TEST_F(LevelObjectTest, AQuestNeedsActiveCrystals) {
  LevelObject& level = MakeLevel(kChannelMaze);
  AddPiece<Crystal>(&level.transform(), "Crystal1", {0, 0, -1}).gameObject().SetActive(false);
  EXPECT_FALSE(level.StartQuest());
  EXPECT_TRUE(level._questItems.empty());
  EXPECT_EQ(level.GetNextQuestItem(), nullptr);
  EXPECT_EQ(level.GetCollectedQuestItemsCount(), 0);
}

class QuestTest : public LevelObjectTest {
 protected:
  QuestTest() {
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Crystal" + std::to_string(i + 1);
      Crystal& crystal = AddPiece<Crystal>(&level.transform(), name.c_str(), {-60.0f + 60.0f * i, 0, -1});
      crystal.toCollectCount = 20;  // authored; the quest asks 500 of every crystal
      crystals.push_back(&crystal);
    }
    game->LoadedLevel = &level;
  }

  // Fills the crystal on show and lets its collection run.
  void Collect(Crystal& crystal) {
    ASSERT_TRUE(crystal.gameObject().activeInHierarchy());
    PlayPass(crystal, Pids(crystal.toCollectCount + 1));
    ASSERT_TRUE(crystal.Collected);
  }

  LevelObject& level = MakeLevel(kChannelMaze);
  std::vector<Crystal*> crystals;
};

TEST_F(QuestTest, CrystalsAreShownOneAfterAnotherAndTheLastCompletesTheLevel) {
  ASSERT_TRUE(level.StartQuest());
  EXPECT_THAT(level._questItems, ElementsAre(crystals[0], crystals[1], crystals[2]));
  EXPECT_TRUE(crystals[0]->gameObject().activeSelf());
  EXPECT_FALSE(crystals[1]->gameObject().activeSelf());
  EXPECT_FALSE(crystals[2]->gameObject().activeSelf());
  EXPECT_EQ(crystals[0]->toCollectCount, LevelObject::kQuestCollectCount);
  EXPECT_EQ(level.GetNextQuestItem(), crystals[0]);
  game->ChangeGameState(Game::GameState::LevelIsWaiting, true, false);
  engine.Step();

  for (int i = 0; i < 2; ++i) {
    Crystal& next = *crystals[static_cast<std::size_t>(i) + 1];
    Collect(*crystals[static_cast<std::size_t>(i)]);
    EXPECT_EQ(level.GetCollectedQuestItemsCount(), i + 1);
    EXPECT_EQ(level.GetNextQuestItem(), &next);
    EXPECT_EQ(next.toCollectCount, LevelObject::kQuestCollectCount);
    engine.RunFrames(55);
    EXPECT_FALSE(next.gameObject().activeSelf()) << "shown a second after the previous one";
    engine.RunFrames(10);
    EXPECT_TRUE(next.gameObject().activeSelf());
  }
  EXPECT_EQ(game->CurrentState, Game::GameState::LevelIsWaiting);

  // The last crystal completes the level at once, forced, and leaves the level's hierarchy.
  Collect(*crystals[2]);
  EXPECT_EQ(game->CurrentState, Game::GameState::LevelCompleted);
  EXPECT_EQ(crystals[2]->transform().parent(), nullptr);
  EXPECT_EQ(level.GetNextQuestItem(), nullptr);
  EXPECT_EQ(level.GetCollectedQuestItemsCount(), 3);
}

TEST_F(LevelObjectTest, TheRemotestFreePositionIsTheFarthestOrTheFirstOfEqualOnes) {
  // With a clearance of 20 only the channel's middle line (y = 20) is free, from x = -70 to 80.
  LevelObject& level = MakeLevel(kChannelMaze);
  EXPECT_EQ(level.GetRemoteNotCollidedPos(Vector3(100, 20, -1)), Vector3(-70, 20, -1));
  EXPECT_EQ(level.GetRemoteNotCollidedPos(Vector3(-100, 20, -1)), Vector3(80, 20, -1));
  // About as far from both ends (within 20): every candidate has the same sum; the first wins.
  EXPECT_EQ(level.GetRemoteNotCollidedPos(Vector3(-100, 20, -1), Vector3(100, 20, -1)), Vector3(-9, 20, -1));

  LevelObject& solid = MakeLevel({RectPath({-150, -150}, {150, 150})});
  const float lowest = -std::numeric_limits<float>::max();
  EXPECT_EQ(solid.GetRemoteNotCollidedPos(Vector3(0.0f)), Vector3(lowest, lowest, 0));
  EXPECT_EQ(solid.GetRemoteNotCollidedPos(Vector3(0.0f), Vector3(1.0f)), Vector3(lowest, lowest, 0));
}

TEST_F(LevelObjectTest, TheEndLevelCrystalAppearsWhereTheLiquidStarts) {
  LevelObject& level = MakeLevel(kChannelMaze);
  GameObject& emitter = GameObject::Create("FluidEmitter", &level.transform());
  emitter.SetActive(false);
  emitter.transform().SetLocalPosition({50, 0, 0});
  emitter.AddComponent<PolygonCollider2D>().SetPaths(PathList{RectPath({-10, -5}, {30, 5})});
  emitter.AddComponent<FluidEmitter>().emitAsStart = 0;
  emitter.SetActive(true);
  EXPECT_EQ(level.GetFluidStartPosition(), Vector3(60, 20, 0));

  Crystal& templ = AddPiece<Crystal>(nullptr, "end crystal", Vector3(0.0f));
  templ.gameObject().SetActive(false);
  game->crystalPrefub = &templ;
  const int registered = game->specialColliderCount();
  level.AddEndLevelCollectable();
  const auto added = level.GetComponentsInChildren<Crystal>();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->transform().position(), Vector3(60, 20, 0));
  EXPECT_TRUE(added[0]->gameObject().activeSelf());
  EXPECT_TRUE(added[0]->GetComponent<Collider2D>()->isTrigger());
  EXPECT_EQ(game->specialColliderCount(), registered + 1);
}

}  // namespace
}  // namespace fm
