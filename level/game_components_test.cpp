// Registration of the level file format's components and the loader of the pictures it names:
// every shipped level reads, every component type and field of the format is known, pictures
// load only from beside the level file, and the game's own sprites are drawn in code.
#include "level/game_components.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/component_fields.h"
#include "engine/core/core_test_support.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/gfx/texture_2d.h"
#include "kit/test_temp_dir.h"
#include "level/game_sprites.h"
#include "level/level_manager.h"

namespace fm {
namespace {

using ::testing::HasSubstr;

// Registration runs again for each test, because GoogleTest builds a new fixture every time while
// the component registry is shared, so these tests also rely on repeated registration being
// harmless.
class GameComponentsTest : public testing::EngineTest {
 protected:
  GameComponentsTest() { RegisterGameComponents(); }

  // The default type is the one the resolver accepts; a test passes another to see it refused.
  kit::Result<std::any> Resolve(std::string_view name, const std::type_info& type = typeid(std::shared_ptr<Sprite>)) {
    return ResolveLevelAsset(AssetRequest{name, type, folder.Path()});
  }

  kit::TestTempDir folder;
};

// The game's loader, except that a picture file only has to be there (decoding 151 mazes would
// test the picture decoder, not the format).
kit::Result<std::any> ResolveWithoutDecoding(const AssetRequest& request) {
  // Built-in names still take the real path, so a level naming an unknown built-in sprite fails to
  // read.
  if (request.name.starts_with(kBuiltinSpritePrefix)) return ResolveLevelAsset(request);
  const kit::Result<std::filesystem::path> path = LevelAssetPath(request.folder, request.name);
  if (!path.IsOk() || !std::filesystem::exists(path.Value())) return kit::Result<std::any>::Failure("no picture");
  // Any sprite will do here, but it must be a shared pointer to Sprite, the type the sprite field
  // expects.
  return kit::Result<std::any>::Success(BuiltinSprite("coin"));
}

// The first level that fails to read ends the test, with the reader's error as the message.
TEST_F(GameComponentsTest, EveryShippedLevelReads) {
  const std::filesystem::path levels = std::filesystem::path(FM_ASSETS_DIR) / "levels";
  for (std::string_view name : LevelManager::Levels()) {
    Scene& scene = SceneManager::CreateScene(std::string(name));
    kit::Result<GameObject*> root =
        ReadLevelSceneFile(levels / (std::string(name) + ".json"), scene, &ResolveWithoutDecoding);
    ASSERT_TRUE(root.IsOk()) << root.Error();
    // Each level's objects go before the next level is read, so they do not pile up over the loop.
    DestroyImmediate(root.Value());
  }
}

// The check runs one way: a type or field missing from the registry fails, while one registered
// but absent from this list goes unnoticed. A new field therefore has to be added here by hand to
// be covered.
TEST_F(GameComponentsTest, EveryComponentTypeAndFieldOfTheFormatIsRegistered) {
  struct Type {
    const char* name;
    std::vector<const char*> fields;
  };
  const Type types[] = {
      {"LevelObject", {"cameraType"}},
      {"SpriteRenderer", {"sprite", "pixelsPerUnit", "color", "sortingOrder", "enabled"}},
      {"PolygonCollider2D", {"paths", "isTrigger", "offset"}},
      {"CircleCollider2D", {"radius", "offset", "isTrigger"}},
      {"BoxCollider2D", {"size", "offset", "isTrigger"}},
      {"FluidEmitter", {"emitAsStart"}},
      {"FluidCollider", {}},
      {"Star", {"colorID", "rotationSpeed", "moveAmplitude", "moveSpeed"}},
      {"HiddenCoin", {}},
      {"Key", {}},
      {"HiddenSprite", {}},
      {"Crystal", {"toCollectCount", "moveAmplitude", "moveSpeed", "collectProgress"}},
      {"Move", {"points", "orients", "accuracy"}},
      {"RotateObject", {}},
      {"AlwaysRotate", {"rotationSpeed", "rotationSpeedY"}},
      {"Floating", {"moveAmplitude", "moveSpeed"}},
  };
  for (const Type& type : types) {
    SCOPED_TRACE(type.name);
    const ComponentType* registered = ComponentRegistry::Instance().Find(type.name);
    ASSERT_NE(registered, nullptr);
    // A type without fields may have no table, so null is an error only once a field is expected,
    // inside the loop.
    const ComponentFieldTable* table = ComponentFields::Find(*registered->type);
    for (const char* field : type.fields) {
      ASSERT_NE(table, nullptr);
      EXPECT_NE(table->Find(field), nullptr) << field;
    }
  }
}

TEST_F(GameComponentsTest, ASpriteTakesItsScaleWhicheverOrderTheFileGivesThem) {
  // With the sprite first, the coin is rebuilt at scale 4. With the scale first, a 1 by 1
  // placeholder holds the 4 until the coin arrives and takes it over. Both orders must end in the
  // same sprite.
  for (const char* fields : {R"("sprite": "builtin:coin", "pixelsPerUnit": 4)", R"("pixelsPerUnit": 4, "sprite": "builtin:coin")"}) {
    SCOPED_TRACE(fields);
    const std::string text = std::string(R"({"format": "fluidmaze-level", "version": 1, "name": "scaled",
        "root": {"name": "scaled", "components": [{"type": "SpriteRenderer", )") + fields + "}]}}";
    Scene& scene = SceneManager::CreateScene("scaled");
    kit::Result<GameObject*> root = ReadLevelSceneText(text, folder.Path() / "scaled.json", scene, &ResolveLevelAsset);
    ASSERT_TRUE(root.IsOk()) << root.Error();
    const std::shared_ptr<Sprite>& sprite = root.Value()->GetComponent<SpriteRenderer>()->sprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->size(), Vector2(16.0f)) << "64 pixels at 4 pixels per unit";
    // A placeholder left in place would be 1 pixel wide, so this shows that the real picture
    // replaced it.
    EXPECT_EQ(sprite->texture()->width(), kBuiltinSpriteSize);
    DestroyImmediate(root.Value());
  }
}

// A shipped picture is copied into the temporary folder so that the real decoder runs on a real
// file.
TEST_F(GameComponentsTest, PicturesLoadOnlyFromBesideTheLevelFile) {
  const std::filesystem::path shipped = std::filesystem::path(FM_ASSETS_DIR) / "levels" / "vatu06.png";
  std::filesystem::copy_file(shipped, folder.Path() / "maze.png");
  kit::Result<std::any> maze = Resolve("maze.png");
  ASSERT_TRUE(maze.IsOk()) << maze.Error();
  // The cast throws if the resolver stored any other type. The reference points into the result,
  // so it is good only while maze lives.
  const auto& sprite = std::any_cast<const std::shared_ptr<Sprite>&>(maze.Value());
  EXPECT_EQ(sprite->texture()->width(), 1024);

  struct Refused {
    std::string_view name;
    const char* reason;
  };
  // The first two names leave the folder, one by a relative path and one by an absolute path. The
  // last two are allowed in form but name nothing that exists, and their messages must repeat the
  // name so that a level's author can find the mistake.
  const Refused refused[] = {
      {"../maze.png", "inside the level folder"},
      {"/etc/passwd", "inside the level folder"},
      {"missing.png", "missing.png"},
      {"builtin:dragon", "dragon"}};
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    kit::Result<std::any> result = Resolve(r.name);
    ASSERT_FALSE(result.IsOk());
    EXPECT_THAT(result.Error(), HasSubstr(r.reason));
  }
  // The same file loaded as a sprite above, so only the requested type can cause this failure.
  EXPECT_FALSE(Resolve("maze.png", typeid(int)).IsOk()) << "only sprites are level assets";
}

TEST_F(GameComponentsTest, TheGamesOwnSpritesAreShapesOnTransparentSquares) {
  // Adding or removing a built-in sprite means changing this count.
  ASSERT_EQ(BuiltinSpriteNames().size(), 14u);
  for (std::string_view name : BuiltinSpriteNames()) {
    SCOPED_TRACE(name);
    kit::Result<std::any> result = Resolve(std::string(kBuiltinSpritePrefix) + std::string(name));
    ASSERT_TRUE(result.IsOk()) << result.Error();
    // The texture belongs to the sprite held in result, so the reference stays good to the end of
    // this pass of the loop.
    const Texture2D& texture = *std::any_cast<const std::shared_ptr<Sprite>&>(result.Value())->texture();
    ASSERT_EQ(texture.width(), kBuiltinSpriteSize);
    ASSERT_EQ(texture.height(), kBuiltinSpriteSize);
    int opaque = 0;
    int partial = 0;
    for (int y = 0; y < kBuiltinSpriteSize; ++y) {
      for (int x = 0; x < kBuiltinSpriteSize; ++x) {
        const float a = texture.GetPixel(x, y).a;
        // Each comparison adds 0 or 1. A pixel with alpha of 0.01 or less counts in neither total,
        // so the background does not pass for a smooth edge.
        opaque += a > 0.99f;
        partial += a > 0.01f && a <= 0.99f;
      }
    }
    EXPECT_GT(opaque, 200) << "a shape of some size";
    EXPECT_GT(partial, 20) << "with smooth edges";
    // Two opposite corners must be exactly clear, which a shape filling the whole square would
    // fail.
    EXPECT_EQ(texture.GetPixel(0, 0).a, 0.0f) << "on a transparent square";
    EXPECT_EQ(texture.GetPixel(kBuiltinSpriteSize - 1, kBuiltinSpriteSize - 1).a, 0.0f);
  }
}

}  // namespace
}  // namespace fm
