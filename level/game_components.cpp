/*
 * Connects the type and field names of level files to C++ components, and turns the asset names in
 * those files into sprites. Motion script fields are registered straight from members, but a
 * renderer's picture and scale both live inside one Sprite, so setting either builds a new Sprite
 * that takes the other from the current one. The resolver hands its sprite back inside a std::any
 * and reports each refusal as a failure with a message.
 */
#include "level/game_components.h"

#include <memory>
#include <string>

#include "engine/core/component_fields.h"
#include "engine/gfx/gfx_components.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/gfx/texture_2d.h"
#include "engine/gfx/texture_file.h"
#include "engine/physics2d/physics2d_components.h"
#include "fluid/fluid_components.h"
#include "level/always_rotate.h"
#include "level/floating.h"
#include "level/game_sprites.h"
#include "level/level_object_components.h"
#include "level/move.h"
#include "level/rotate_object.h"

namespace fm {
namespace {

using SpriteAsset = std::shared_ptr<Sprite>;

// The same picture at another scale.
SpriteAsset WithPixelsPerUnit(const Sprite& sprite, float pixelsPerUnit) {
  // Rect and pivot carry over, so only the size in world units changes: 64 pixels at 4 pixels per
  // unit span 16 units.
  return Sprite::Create(sprite.texture(), sprite.rect(), sprite.normalizedPivot(), pixelsPerUnit);
}

// Holds a scale set before the picture: a file may name the two in either order.
SpriteAsset ScalePlaceholder(float pixelsPerUnit) {
  auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, "placeholder");
  return Sprite::Create(std::move(texture), Vector2(0.5f), pixelsPerUnit);
}

float PixelsPerUnitOf(const SpriteRenderer& renderer) {
  return renderer.sprite() ? renderer.sprite()->pixelsPerUnit() : kDefaultPixelsPerUnit;
}

// The check is negated so that NaN, which is not greater than anything, is refused too.
void SetPixelsPerUnit(SpriteRenderer& renderer, float pixelsPerUnit) {
  if (!(pixelsPerUnit > 0.0f)) return;  // a scale of 0 or below has no size: keep the current one
  renderer.SetSprite(renderer.sprite() ? WithPixelsPerUnit(*renderer.sprite(), pixelsPerUnit)
                                       : ScalePlaceholder(pixelsPerUnit));
}

// The scale already on the renderer wins over the one the new sprite brings, whether it came from
// a placeholder or an earlier picture. A null sprite clears the renderer and the scale with it,
// after which PixelsPerUnitOf reports the default.
void SetSpriteKeepingScale(SpriteRenderer& renderer, const SpriteAsset& sprite) {
  if (!sprite || !renderer.sprite()) {
    renderer.SetSprite(sprite);
    return;
  }
  renderer.SetSprite(WithPixelsPerUnit(*sprite, renderer.sprite()->pixelsPerUnit()));
}

void RegisterSpriteRenderer() {
  RegisterComponentFields<SpriteRenderer>("SpriteRenderer")
      .Asset("sprite", &SpriteRenderer::sprite, &SetSpriteKeepingScale)
      .Field("pixelsPerUnit", &PixelsPerUnitOf, &SetPixelsPerUnit)
      .Color("color", &SpriteRenderer::color, &SpriteRenderer::SetColor)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder, &SpriteRenderer::SetSortingOrder)
      .Field("enabled", &SpriteRenderer::enabled, &SpriteRenderer::SetEnabled);
}

void RegisterMotionScripts() {
  RegisterComponentFields<Move>("Move")
      .Field("points", &Move::points)
      .Field("orients", &Move::orients)
      .Field("accuracy", &Move::accuracy);
  // It has no fields to set, but a level file can name the type only if it is registered.
  RegisterComponentFields<RotateObject>("RotateObject");
  RegisterComponentFields<AlwaysRotate>("AlwaysRotate")
      .Field("rotationSpeed", &AlwaysRotate::rotationSpeed)
      .Field("rotationSpeedY", &AlwaysRotate::rotationSpeedY);
  RegisterComponentFields<Floating>("Floating")
      .Field("moveAmplitude", &Floating::moveAmplitude)
      .Field("moveSpeed", &Floating::moveSpeed);
}

}  // namespace

void RegisterGameComponents() {
  RegisterGfxComponents();
  RegisterSpriteRenderer();
  RegisterPhysics2DComponents();
  RegisterFluidComponents();
  RegisterLevelPieceComponents();
  RegisterMotionScripts();
}

kit::Result<std::any> ResolveLevelAsset(const AssetRequest& request) {
  using Loaded = kit::Result<std::any>;
  // A std::any gives its value back only under the exact type stored, so a request for another
  // type, even a pointer to const Sprite, fails here before anything is loaded.
  if (request.type != typeid(SpriteAsset)) {
    return Loaded::Failure("no asset of type " + TypeDisplayName(request.type) + " can be loaded");
  }
  if (request.name.starts_with(kBuiltinSpritePrefix)) {
    const std::string_view name = request.name.substr(kBuiltinSpritePrefix.size());
    SpriteAsset sprite = BuiltinSprite(name);
    if (!sprite) return Loaded::Failure("the game has no sprite \"" + std::string(name) + "\"");
    return Loaded::Success(std::move(sprite));
  }
  const kit::Result<std::filesystem::path> path = LevelAssetPath(request.folder, request.name);
  if (!path.IsOk()) return Loaded::Failure(path.Error());
  TextureLoad picture = LoadTexture(path.Value().string());
  if (!picture.status) return Loaded::Failure(picture.status.message());
  return Loaded::Success(Sprite::Create(std::move(picture.texture)));
}

}  // namespace fm
