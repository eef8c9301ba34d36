/*
 * Builds the game's two scenes in code, without scene files. BuildMasterScene makes the long-lived
 * objects first, then the HUD, which needs the camera and the drag area, and at the end links the
 * parts to the Game component. BuildLoadingScene makes a small canvas whose LoadingScene behaviour
 * drives the bar. Both report through Status, and a failed HUD ends the master scene's build
 * before Game has got most of its links.
 */
#include "app/master_scene.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/object_queries.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/shader.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "fluid/fluid.h"
#include "level/bloom.h"
#include "level/camera_controller.h"
#include "level/crystal.h"
#include "level/game.h"
#include "level/game_sprites.h"
#include "level/hidden_coin.h"
#include "level/level_layers.h"
#include "level/loading_scene.h"
#include "level/star.h"
#include "level/touch_input.h"
#include "meta/haptic.h"
#include "meta/hud.h"
#include "meta/hud_builder.h"

namespace fm {
namespace {

// The templates' looks, as the level files draw the same pieces.
constexpr float kCoinPixelsPerUnit = 5.333333f;
constexpr float kCoinRadius = 8.0f;
constexpr float kCrystalPixelsPerUnit = 3.2f;
constexpr float kCrystalRingPixelsPerUnit = 2.0f;
constexpr float kCrystalRadius = 9.0f;
constexpr int kCollectableSortingOrder = 10;

// Makes a new sprite on the built-in one's texture, with the same rect and pivot but its own
// scale. World size is pixels divided by pixelsPerUnit, so a smaller number draws larger: 64
// pixels span 20 units at 3.2 and 32 units at 2.0.
std::shared_ptr<Sprite> ScaledBuiltin(std::string_view name, float pixelsPerUnit) {
  std::shared_ptr<Sprite> sprite = BuiltinSprite(name);
  return Sprite::Create(sprite->texture(), sprite->rect(), sprite->normalizedPivot(), pixelsPerUnit);
}

// An inactive object of the master scene that levels copy: a collectable's sprite and trigger.
GameObject& MakeTemplate(const char* name, std::string_view sprite, float pixelsPerUnit, float radius) {
  GameObject& object = GameObject::Create(name);
  // Switched off before it gets its components, so that the template itself takes no part in the
  // game.
  object.SetActive(false);
  object.SetLayer(kCollectablesLayer);
  auto& renderer = object.AddComponent<SpriteRenderer>();
  renderer.SetSprite(ScaledBuiltin(sprite, pixelsPerUnit));
  renderer.SetSortingOrder(kCollectableSortingOrder);
  auto& trigger = object.AddComponent<CircleCollider2D>();
  trigger.SetRadius(radius);
  trigger.SetIsTrigger(true);
  return object;
}

// The layouts name the game's own sprites as the level files do.
std::shared_ptr<Sprite> UiSprite(std::string_view name) {
  // A name without the prefix gives null instead of a lookup; otherwise the prefix is cut off,
  // since BuiltinSprite takes the bare name.
  if (!name.starts_with(kBuiltinSpritePrefix)) return nullptr;
  return BuiltinSprite(name.substr(kBuiltinSpritePrefix.size()));
}

}  // namespace

Status BuildMasterScene(Scene& scene) {
  (void)scene;  // objects made while a scene is built join it
  // The liquid gets Game's quality through a function pointer, set before the Fluid component is
  // made.
  Fluid::SetPhysicsQualitySource(&Game::GetPhysicsQuality);

  GameObject& gameObject = GameObject::Create("Game");
  Game& game = gameObject.AddComponent<Game>();

  Fluid& fluid = GameObject::Create("Fluid").AddComponent<Fluid>();
  fluid.simulationPars = kGameFluidPars;

  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.transform().SetPosition({0.0f, 0.0f, kCameraDistance});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.SetMainCamera(true);
  camera.SetOrthographicSize(CameraController::BaseSize(Screen::width(), Screen::height()));
  CameraController& cameraController = cameraObject.AddComponent<CameraController>();
  // Three components of one type sit on the same object, so only these pointers tell them apart; a
  // search by type could not.
  game.mainBloom = &cameraObject.AddComponent<Bloom>();
  game.lightBloom = &cameraObject.AddComponent<Bloom>();
  game.fastBloom = &cameraObject.AddComponent<Bloom>();

  // The drag area follows the camera, so that it covers the view wherever the camera goes; the
  // HUD switches it on when it starts, after its buttons have registered for presses.
  GameObject& dragArea = GameObject::Create("TouchInput", &cameraObject.transform());
  dragArea.SetActive(false);
  // Undoes the camera's own distance: 10 + (-10) puts the drag box at z = 0, in the level plane,
  // while it still moves with the camera.
  dragArea.transform().SetLocalPosition({0.0f, 0.0f, -kCameraDistance});
  auto& dragBox = dragArea.AddComponent<BoxCollider2D>();
  dragBox.SetSize({kDragAreaSize, kDragAreaSize});
  dragBox.SetIsTrigger(true);  // never a wall for the liquid
  dragArea.AddComponent<TouchInput>();

  GameObject& coin = MakeTemplate("CoinTemplate", "coin", kCoinPixelsPerUnit, kCoinRadius);
  Star& star = coin.AddComponent<Star>();
  star.colorID = 0;  // the colour of the liquid the emitters make
  GameObject& hiddenCoin = MakeTemplate("HiddenCoinTemplate", "coin", kCoinPixelsPerUnit, kCoinRadius);
  HiddenCoin& hidden = hiddenCoin.AddComponent<HiddenCoin>();
  GameObject& crystalObject = MakeTemplate("CrystalTemplate", "crystal", kCrystalPixelsPerUnit, kCrystalRadius);
  // As a child of the template, the ring is inactive along with it. MakeTemplate sets the layer on
  // its own object only, so the ring needs its layer set here.
  GameObject& ring = GameObject::Create("Ring", &crystalObject.transform());
  ring.SetLayer(kCollectablesLayer);
  auto& ringRenderer = ring.AddComponent<SpriteRenderer>();
  ringRenderer.SetSprite(ScaledBuiltin("crystal_ring", kCrystalRingPixelsPerUnit));
  // One below the crystal's order, 9 against 10, so the ring is drawn behind it.
  ringRenderer.SetSortingOrder(kCollectableSortingOrder - 1);
  Crystal& crystal = crystalObject.AddComponent<Crystal>();
  // Progress is shown on the ring's renderer, not on the crystal's own sprite.
  crystal.collectProgress = &ringRenderer;

  // Comes after the camera and the drag area because the HUD is given pointers to both; the drag
  // area is still inactive at this point.
  kit::Result<HUD*> hud = BuildHud({.camera = &camera, .touchInput = &dragArea, .sprites = &UiSprite});
  if (!hud.IsOk()) return Status::Error("the HUD cannot be built: " + hud.Error());

  // Searched only after the HUD is built, so that a Haptic among its objects is found, even on an
  // inactive one (the true argument). Game's own object gets one only when there is none, which
  // avoids a second.
  Haptic* haptic = FindObjectOfType<Haptic>(true);
  if (haptic == nullptr) haptic = &gameObject.AddComponent<Haptic>();

  // Game was created first but gets these links last, when everything they point to exists. A new
  // link belongs here too, after the HUD's error return.
  game.fluid = &fluid;
  game.haptic = haptic;
  game.coinPrefub = &star;
  game.hiddenCoinPrefub = &hidden;
  game.crystalPrefub = &crystal;
  game.LevelSpriteMaterial = std::make_shared<Material>(std::make_shared<Shader>("Level/Sprite"), "LevelSprite");
  game.MainCamera = &camera;
  game.cameraController = &cameraController;
  return Status::Ok();
}

Status BuildLoadingScene(Scene& scene) {
  (void)scene;
  // The objects are created with a RectTransform in place of the plain transform; the static_casts
  // below rely on that.
  GameObject& canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  canvasObject.AddComponent<Canvas>();
  GameObject& back = GameObject::CreateWith<RectTransform>("LoadingBarBack", &canvasObject.transform());
  Image& backImage = back.AddComponent<Image>();
  backImage.SetColor({1.0f, 1.0f, 1.0f, 0.2f});
  GameObject& bar = GameObject::CreateWith<RectTransform>("LoadingBar", &back.transform());
  Image& barImage = bar.AddComponent<Image>();
  // A filled image shows progress by its fill amount, from 0 to 1, while its rectangle keeps its
  // size. It starts empty.
  barImage.type = Image::Type::Filled;
  barImage.SetFillAmount(0.0f);
  for (GameObject* object : {&back, &bar}) {
    auto& rect = static_cast<RectTransform&>(object->transform());
    // Anchors are fractions of the parent. On a 1080 × 1920 canvas the back's anchors lie at 216
    // and 864 across, and at 192 and 230.4 up.
    rect.SetAnchorMin({0.2f, 0.1f});
    rect.SetAnchorMax({0.8f, 0.12f});
  }
  auto& barRect = static_cast<RectTransform&>(bar.transform());
  // Replaces what the loop gave the bar. Its parent is the back, not the canvas, so 0 to 1 covers
  // the whole back; with 0.2 to 0.8 it would span only 60 percent of it.
  barRect.SetAnchorMin({0.0f, 0.0f});
  barRect.SetAnchorMax({1.0f, 1.0f});
  LoadingScene& loading = canvasObject.AddComponent<LoadingScene>();
  loading.LoadingBar = &barImage;
  return Status::Ok();
}

}  // namespace fm
