// Keys and hidden sprites: the mask rectangle in the level sprite's coordinates, the size kept
// under a scaled level, two contacts to collect a key, and the key credited (three at most) when
// it arrives, or when its level goes while it flies.
#include "level/key.h"

#include <gtest/gtest.h>

#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/sprite_renderer.h"
#include "level/hidden_sprite.h"
#include "level/level_object_test_support.h"
#include "meta/user_progress.h"

namespace fm {
namespace {

using testing::Pids;
using testing::PlayPass;
using testing::RectPath;

// Places keys and pictures as direct children of a small level and drives them with hand-made
// contact passes and counted frames.
class KeyTest : public testing::LevelPiecesTest {
 protected:
  // The data folder is static state that outlives a test, so it is put back to the same value
  // before and after each one.
  KeyTest() { UserProgress::SetDataFolder({}); }
  ~KeyTest() override { UserProgress::SetDataFolder({}); }

  template <class T>
  T& AddPiece(Vector3 localPosition, Vector2 spriteSize) {
    GameObject& object = GameObject::Create("piece", &level.transform());
    // Kept inactive until the sprite, collider and piece are all attached, so that the piece's
    // Start finds its renderer.
    object.SetActive(false);
    object.transform().SetLocalPosition(localPosition);
    object.AddComponent<SpriteRenderer>().SetSprite(testing::TestSprite(spriteSize));
    object.AddComponent<CircleCollider2D>().SetRadius(5.0f);
    T& piece = object.AddComponent<T>();
    object.SetActive(true);
    return piece;
  }

  // The outer square spans 300 units each way, which is the divisor in the expected rectangles.
  LevelObject& level = MakeLevel({RectPath({-150, -150}, {150, 150}), RectPath({-100, -20}, {100, 20})});
};

TEST_F(KeyTest, TheMaskRectangleIsThePiecesPlaceInTheLevelSprite) {
  // Equal bounds on the same centre give (0 - 150 + 150) / 300 = 0 and 300 / 300 = 1 on both axes;
  // the depth of -1 plays no part.
  EXPECT_EQ(FluidMaskUVRect(Bounds(Vector3(0.0f), Vector3(300, 300, 0)), Vector3(0, 0, -1),
                            Bounds(Vector3(0.0f), Vector3(300, 300, 0))),
            kFullMaskUVRect);
  Key& cover = AddPiece<Key>({0, 0, -1}, {300, 300});
  HiddenSprite& picture = AddPiece<HiddenSprite>({-100, 50, -1}, {10, 10});
  engine.Step();
  EXPECT_EQ(cover.fluidMaskUVRect(), Vector4(0, 0, 1, 1));
  // The picture is 10 units wide, so its edges lie 5 either side of its position: x from -100 - 5
  // + 150 = 45 to 55, y from 50 - 5 + 150 = 195 to 205.
  const Vector4 expected(45.0f / 300, 195.0f / 300, 55.0f / 300, 205.0f / 300);
  EXPECT_FLOAT_EQ(picture.fluidMaskUVRect().x, expected.x);
  EXPECT_FLOAT_EQ(picture.fluidMaskUVRect().y, expected.y);
  EXPECT_FLOAT_EQ(picture.fluidMaskUVRect().z, expected.z);
  EXPECT_FLOAT_EQ(picture.fluidMaskUVRect().w, expected.w);
  // Handed to the shader every frame.
  EXPECT_EQ(picture.GetComponent<Renderer>()->propertyBlock().GetColor(kMaskUVRectProperty),
            picture.fluidMaskUVRect());
  EXPECT_EQ(cover.GetComponent<Renderer>()->propertyBlock().GetColor(kMaskUVRectProperty), kFullMaskUVRect);
}

TEST_F(KeyTest, AKeyKeepsItsSizeOnAScaledLevel) {
  Key& key = AddPiece<Key>({0, 0, -1}, {10, 10});
  level.transform().SetLocalScale(Vector3(2.0f));
  engine.Step();
  // 1 / 2 = 0.5 locally, which the parent's 2 brings back to 1 in the world.
  EXPECT_EQ(key.transform().localScale(), Vector3(0.5f));
  EXPECT_EQ(key.transform().lossyScale(), Vector3(1.0f));
}

TEST_F(KeyTest, TwoParticlesInOnePassCollectAKeyOneNever) {
  Key& key = AddPiece<Key>({0, 0, -1}, {10, 10});
  engine.Step();
  // Five contacts in all, but the count restarts with each pass and so never reaches two.
  for (int pass = 0; pass < 5; ++pass) PlayPass(key, Pids(1));
  EXPECT_FALSE(key.isCollected());
  PlayPass(key, Pids(2));
  EXPECT_TRUE(key.isCollected());
  EXPECT_EQ(key.transform().parent(), nullptr) << "the key leaves the level";
}

struct CreditCase {
  int held;
  int after;
};

TEST_F(KeyTest, TheKeyIsCreditedWhenItArrivesAndNeverBeyondThree) {
  // From 3 held, min(3, 3 + 1) stays at 3. Keys from earlier rounds remain in the scene, but each
  // has already been credited and adds nothing more.
  for (const CreditCase& c : {CreditCase{0, 1}, CreditCase{2, 3}, CreditCase{3, 3}}) {
    UserProgress::Instance().SetKeysCount(c.held);
    Key& key = AddPiece<Key>({0, 0, -1}, {10, 10});
    engine.Step();
    PlayPass(key, Pids(2));
    // The flight lasts one second; the test counts on it still being under way after 50 frames and
    // finished after 65.
    engine.RunFrames(50);
    EXPECT_EQ(UserProgress::Instance().KeysCount(), c.held) << "credited on arrival only";
    engine.RunFrames(15);
    EXPECT_EQ(UserProgress::Instance().KeysCount(), c.after) << c.held << " held";
  }
}

TEST_F(KeyTest, AKeyStillFlyingWhenItsLevelGoesIsKeptAllTheSame) {
  Key& key = AddPiece<Key>({0, 0, -1}, {10, 10});
  engine.Step();
  PlayPass(key, Pids(2));
  engine.RunFrames(10);
  // Ten frames in, the key is still flying, so the credit can only come from OnDestroy.
  DestroyImmediate(&key.gameObject());
  EXPECT_EQ(UserProgress::Instance().KeysCount(), 1);
  // Runs past the moment the flight would have ended: a completion callback still firing would
  // show up here as a second key.
  engine.RunFrames(60);
  EXPECT_EQ(UserProgress::Instance().KeysCount(), 1);
}

TEST_F(KeyTest, HudElementsAreFoundInTheWorldUnderTheirScreenPosition) {
  // An overlay canvas over a 1080 x 1920 screen, seen by a camera 284.44 units high at (0, 20).
  MakeCamera();
  GameObject& canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  canvasObject.AddComponent<Canvas>();
  struct Case {
    Vector2 anchor;
    Vector2 world;
  };
  // The top right corner lies 284.444 above the camera's centre at y = 20, and 284.444 * 1080 /
  // 1920 = 160 to its right; the bottom left mirrors it.
  for (const Case& c : {Case{{0.5f, 0.5f}, {0, 20}}, Case{{1, 1}, {160, 20 + 284.444f}}, Case{{0, 0}, {-160, 20 - 284.444f}}}) {
    const Vector3 world = WorldPointUnderHudElement(testing::Icon(canvasObject, c.anchor, Vector2(0.0f)), -1.0f);
    EXPECT_NEAR(world.x, c.world.x, 1e-2f) << c.anchor.x << ", " << c.anchor.y;
    EXPECT_NEAR(world.y, c.world.y, 1e-2f) << c.anchor.x << ", " << c.anchor.y;
    EXPECT_EQ(world.z, -1.0f);
  }
}

TEST_F(KeyTest, AKeyFliesToTheNextKeyIconAndWithThreeHeldToTheLast) {
  MakeCamera();
  HUD& hud = MakeHud();
  for (const CreditCase& c : {CreditCase{1, 2}, CreditCase{3, 3}}) {
    UserProgress::Instance().SetKeysCount(c.held);
    Key& key = AddPiece<Key>({0, 0, -1}, {10, 10});
    // Starts the key turned, so that the flight's rotation back to zero has something to undo.
    key.transform().SetLocalEulerAngles({0, 0, 40});
    engine.Step();
    PlayPass(key, Pids(2));
    engine.RunFrames(65);
    // The slot follows the count held before the credit, as in Collect: 1 held picks icon 1, 3
    // held picks min(3, 2) = 2, the last.
    const Image& icon = *hud.keys->keys[static_cast<std::size_t>(std::min(c.held, 2))];
    const Vector3 target = WorldPointUnderHudElement(icon, -1.0f);
    EXPECT_NEAR(key.transform().position().x, target.x, 1e-3f) << c.held << " held";
    EXPECT_NEAR(key.transform().position().y, target.y, 1e-3f) << c.held << " held";
    // Compared as an angle difference, so a result just under 360 degrees also counts as close to
    // zero.
    EXPECT_NEAR(DeltaAngle(key.transform().eulerAngles().z, 0.0f), 0.0f, 1e-3f);
    EXPECT_EQ(UserProgress::Instance().KeysCount(), c.after);
    EXPECT_EQ(icon.color(), kColorWhite);
  }
}

}  // namespace
}  // namespace fm
