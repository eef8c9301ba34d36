/*
 * Checks sprites, the renderer component, component registration and particle effects through
 * their public calls. Each fixture declares its engine before the object and the component,
 * because members are built in that order and the objects need a living engine; every test gets a
 * fresh set. Time moves only when a test calls RunFrames or Step, one sixtieth of a second per
 * frame, so the values expected from a fade or an effect follow from the frame count.
 */
#include "engine/gfx/sprite_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/gfx_components.h"
#include "engine/gfx/particle_effect.h"
#include "engine/tween/property_tweens.h"
#include "engine/tween/tweens.h"

namespace fm {
namespace {

// Allows 1e-4 per axis, since turning and scaling leave rounding errors; a failure prints the axis
// number.
void ExpectBounds(const Bounds& b, Vector3 center, Vector3 extents) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.center[i], center[i], 1e-4f) << "centre " << i;
    EXPECT_NEAR(b.extents[i], extents[i], 1e-4f) << "extents " << i;
  }
}

// 200 x 100 texels at 100 pixels per unit make a sprite of 2 x 1 units, the size behind the
// expected bounds below.
std::shared_ptr<Sprite> Picture(Vector2 pivot = Vector2(0.5f)) {
  return Sprite::Create(std::make_shared<Texture2D>(200, 100), pivot, 100.0f);
}

TEST(Sprite, SizeAndBoundsFollowPixelsPerUnitAndPivot) {
  auto centred = Picture();
  EXPECT_EQ(centred->size(), Vector2(2.0f, 1.0f));
  ExpectBounds(centred->bounds(), Vector3(0.0f), Vector3(1.0f, 0.5f, 0.0f));
  // With the pivot in the lower-left corner the sprite lies wholly right of and above its origin,
  // so the centre moves to half the size, (1, 0.5).
  auto corner = Picture(Vector2(0.0f));
  ExpectBounds(corner->bounds(), Vector3(1.0f, 0.5f, 0.0f), Vector3(1.0f, 0.5f, 0.0f));
  EXPECT_EQ(corner->pivot(), Vector2(0.0f));
  // A pivot goes in as a fraction of the sprite and reads back in pixels: 0.25 * 200 = 50 and 1.0
  // * 100 = 100.
  EXPECT_EQ(Picture(Vector2(0.25f, 1.0f))->pivot(), Vector2(50.0f, 100.0f));

  // The rect is in texels: 64 / 32 = 2 units wide and 32 / 32 = 1 high. uvRect divides by the
  // texture's sides instead: 64 / 256 = 0.25 and 32 / 128 = 0.25.
  auto part = Sprite::Create(std::make_shared<Texture2D>(256, 128), Rect{64, 0, 64, 32}, Vector2(0.5f), 32.0f);
  EXPECT_EQ(part->size(), Vector2(2.0f, 1.0f));
  EXPECT_EQ(part->uvRect(), (Rect{0.25f, 0.0f, 0.25f, 0.25f}));
}

class SpriteRendererTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject& object = GameObject::Create("sprite");
  SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
};

TEST_F(SpriteRendererTest, WorldBoundsEncloseTheTurnedAndScaledSprite) {
  renderer.SetSprite(Picture());
  object.transform().SetPosition(Vector3(0.0f, 20.0f, 0.0f));
  object.transform().SetLocalScale(Vector3(3.0f));
  ExpectBounds(renderer.bounds(), Vector3(0.0f, 20.0f, 0.0f), Vector3(3.0f, 1.5f, 0.0f));
  // A quarter turn about z swaps the scaled half sizes (3, 1.5) to (1.5, 3), while the local
  // bounds ignore the transform.
  object.transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
  ExpectBounds(renderer.bounds(), Vector3(0.0f, 20.0f, 0.0f), Vector3(1.5f, 3.0f, 0.0f));
  ExpectBounds(renderer.localBounds(), Vector3(0.0f), Vector3(1.0f, 0.5f, 0.0f));
}

TEST_F(SpriteRendererTest, SlicedAndTiledSpritesSpanTheirSize) {
  renderer.SetSprite(Picture(Vector2(0.0f)));
  EXPECT_EQ(renderer.size(), Vector2(2.0f, 1.0f));
  renderer.SetDrawMode(SpriteDrawMode::Tiled);
  // In tiled mode this size replaces the sprite's own 2 x 1, but the pivot still counts, so the
  // centre lies at half of 6 x 4.
  renderer.SetSize(Vector2(6.0f, 4.0f));
  ExpectBounds(renderer.localBounds(), Vector3(3.0f, 2.0f, 0.0f), Vector3(3.0f, 2.0f, 0.0f));
  // Without a sprite the bounds shrink to a point at the origin.
  SpriteRenderer& empty = GameObject::Create("empty").AddComponent<SpriteRenderer>();
  ExpectBounds(empty.localBounds(), Vector3(0.0f), Vector3(0.0f));
}

TEST_F(SpriteRendererTest, MaterialMakesOneInstanceOfTheSharedMaterial) {
  auto shared = std::make_shared<Material>(Shader::Find("Level"), "LevelSprite");
  renderer.SetSharedMaterial(shared);
  // The first material() call copies the shared material and puts the copy in its place, so later
  // calls and sharedMaterial() give that same instance.
  const std::shared_ptr<Material> instance = renderer.material();
  EXPECT_NE(instance, shared);
  EXPECT_EQ(instance->name(), "LevelSprite (Instance)");
  EXPECT_EQ(renderer.material(), instance);
  EXPECT_EQ(renderer.sharedMaterial(), instance);
  instance->SetFloat("_Intensity", 2.0f);
  EXPECT_EQ(shared->GetFloat("_Intensity"), 0.0f);

  // A second renderer given this instance as its shared material makes its own on request.
  SpriteRenderer& other = GameObject::Create("other").AddComponent<SpriteRenderer>();
  other.SetSharedMaterial(instance);
  EXPECT_EQ(other.sharedMaterial(), instance);
  EXPECT_NE(other.material(), instance);
}

TEST_F(SpriteRendererTest, MaterialWithoutASharedOneUsesTheDefaultSpriteShader) {
  // Must come before material(), which fills the empty slot with the material it makes.
  EXPECT_EQ(renderer.sharedMaterial(), nullptr);
  EXPECT_EQ(renderer.material()->shader(), Shader::Find(kDefaultSpriteShader));
  EXPECT_EQ(renderer.material(), renderer.sharedMaterial());
}

TEST_F(SpriteRendererTest, CopiesShareTheMaterialUntilTheyAskForTheirOwn) {
  renderer.SetSprite(Picture());
  renderer.SetColor(Color(1.0f, 0.0f, 0.0f, 0.75f));
  const std::shared_ptr<Material> instance = renderer.material();
  SpriteRenderer& copy = Instantiate(renderer);
  EXPECT_EQ(copy.sprite(), renderer.sprite());
  EXPECT_EQ(copy.color(), renderer.color());
  // Checked before copy.material(), because that call gives the copy its own instance and ends the
  // sharing. The original keeps its instance.
  EXPECT_EQ(copy.sharedMaterial(), instance);
  EXPECT_NE(copy.material(), instance);
  EXPECT_EQ(renderer.material(), instance);
}

TEST_F(SpriteRendererTest, PropertyBlockIsCopiedInAndOut) {
  MaterialPropertyBlock block;
  renderer.GetPropertyBlock(block);
  EXPECT_TRUE(block.isEmpty());
  block.SetColor("_MaskUV_Rect", Color(0.0f, 0.0f, 1.0f, 1.0f));
  renderer.SetPropertyBlock(block);
  block.SetFloat("_Progress", 1.0f);  // the renderer keeps its own copy
  EXPECT_TRUE(renderer.HasPropertyBlock());
  EXPECT_FALSE(renderer.propertyBlock().HasProperty("_Progress"));
  MaterialPropertyBlock readBack;
  renderer.GetPropertyBlock(readBack);
  EXPECT_EQ(readBack.GetColor("_MaskUV_Rect"), Color(0.0f, 0.0f, 1.0f, 1.0f));
  // Setting an empty block counts as removing the block.
  renderer.SetPropertyBlock(MaterialPropertyBlock());
  EXPECT_FALSE(renderer.HasPropertyBlock());
}

TEST_F(SpriteRendererTest, FadesLikeAnyColouredComponent) {
  // Breaks the build, not just the run, if the renderer stops meeting what colour tweens require.
  static_assert(ColorTweenable<SpriteRenderer>);
  Tweens::Init(16);
  renderer.SetColor(Color(0.5f, 1.0f, 1.0f, 1.0f));
  DOFade(renderer, 0.0f, 0.5f);
  // 15 frames are 0.25 s, half of the fade, where alpha stands midway between 1 and 0. Red is
  // compared exactly because a fade must leave the other channels alone.
  engine.RunFrames(15);
  EXPECT_NEAR(renderer.color().a, 0.5f, 1e-4f);
  EXPECT_EQ(renderer.color().r, 0.5f);
  DOColor(renderer, kColorClear, 1.0f);
  // 60 frames cover the full second, and a finished tween must land exactly on its target, so no
  // tolerance is given.
  engine.RunFrames(60);
  EXPECT_EQ(renderer.color(), kColorClear);
}

TEST(GfxComponents, RegisteredUnderTheirSceneNames) {
  RegisterGfxComponents();
  // The second call checks that registering again does no harm.
  RegisterGfxComponents();
  Engine engine;
  GameObject& object = GameObject::Create("scene object");
  for (const char* name : {"SpriteRenderer", "Camera", "ParticleEffect"}) {
    const ComponentType* type = ComponentRegistry::Instance().Find(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_NE(ComponentRegistry::Instance().Create(name, object), nullptr) << name;
  }
  // Create() attaches what it makes to the object, so the components can be found there
  // afterwards.
  EXPECT_NE(object.GetComponent<SpriteRenderer>(), nullptr);
  EXPECT_NE(object.GetComponent<Camera>(), nullptr);
}

class ParticleEffectTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject& object = GameObject::Create("effect");
};

TEST_F(ParticleEffectTest, OneShotEffectStopsAfterItsLastParticleDies) {
  ParticleEffectSettings settings;
  settings.looping = false;
  settings.playOnAwake = false;
  settings.duration = 0.5f;
  settings.startLifetime = 0.5f;
  ParticleEffect& effect = object.AddComponent<ParticleEffect>(settings);
  EXPECT_FALSE(effect.isPlaying());
  effect.Play();
  // Emission lasts 0.5 s and a particle born at its end lives 0.5 s more, 1 s in all: still
  // playing after 59 frames, stopped after the 60th.
  engine.RunFrames(59);
  EXPECT_TRUE(effect.isPlaying());
  engine.Step();
  EXPECT_TRUE(effect.isStopped());
}

TEST_F(ParticleEffectTest, PlaysOnAwakeWhenActivatedAndClearsWhenDeactivated) {
  // Switched off before the component is added, so that its start on awake has to wait for
  // SetActive(true).
  object.SetActive(false);
  ParticleEffect& effect = object.AddComponent<ParticleEffect>();
  EXPECT_FALSE(effect.isPlaying());
  object.SetActive(true);
  EXPECT_TRUE(effect.isPlaying());
  engine.RunFrames(600);
  EXPECT_TRUE(effect.isPlaying());  // looping
  // Read just before the switch-off, so that clears from earlier steps do not matter and only the
  // one added by deactivation is tested.
  const int clears = effect.clearCount();
  object.SetActive(false);
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_EQ(effect.clearCount(), clears + 1);
}

}  // namespace
}  // namespace fm
