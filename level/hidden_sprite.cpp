/*
 * Works out where a piece lies within its parent's sprite and hands that rectangle to the piece's
 * renderer. The rectangle is computed once at start and resent each frame, so a piece moved later
 * keeps its first rectangle.
 */
#include "level/hidden_sprite.h"

#include "engine/core/game_object.h"
#include "engine/gfx/sprite_renderer.h"

namespace fm {

Vector4 FluidMaskUVRect(const Bounds& level, Vector3 localPosition, const Bounds& own) {
  const Vector3 lmin = level.min();
  const Vector3 lsize = level.max() - lmin;
  // A level sprite without area has no coordinates to speak of: the piece covers all of it.
  if (!(lsize.x > 0.0f) || !(lsize.y > 0.0f)) return kFullMaskUVRect;
  const Vector3 smin = own.min();
  const Vector3 smax = own.max();
  // For a level 300 wide centred on 0, a piece 10 wide at x = -100 runs from (-100 - 5 + 150) /
  // 300 = 0.15 to 55 / 300. Only the position enters; the piece's own scale and rotation do not.
  return Vector4((localPosition.x + smin.x - lmin.x) / lsize.x, (localPosition.y + smin.y - lmin.y) / lsize.y,
                 (localPosition.x + smax.x - lmin.x) / lsize.x, (localPosition.y + smax.y - lmin.y) / lsize.y);
}

Vector4 FluidMaskUVRect(const Renderer& own) {
  const Transform* parent = own.transform().parent();
  const auto* level = parent != nullptr ? parent->GetComponent<SpriteRenderer>() : nullptr;
  if (level == nullptr) return kFullMaskUVRect;
  return FluidMaskUVRect(level->localBounds(), own.transform().localPosition(), own.localBounds());
}

void SetFluidMaskUVRect(Renderer& renderer, MaterialPropertyBlock& block, Vector4 rect) {
  renderer.GetPropertyBlock(block);
  block.SetColor(kMaskUVRectProperty, rect);
  renderer.SetPropertyBlock(block);
}

void HiddenSprite::Start() {
  _renderer = GetComponent<Renderer>();
  if (_renderer) _fluidMaskUVRect = FluidMaskUVRect(*_renderer);
}

void HiddenSprite::Update() {
  if (_renderer) SetFluidMaskUVRect(*_renderer, _propBlock, _fluidMaskUVRect);
}

}  // namespace fm
