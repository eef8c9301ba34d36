// HiddenSprite: a picture in the maze that the liquid reveals. Its shader draws it only where
// the reached-area mask says the liquid has been, and needs for that the picture's rectangle in
// the normalised coordinates of the level sprite ("_MaskUV_Rect"). Keys use the same rectangle;
// the helpers for it live here.
#pragma once

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/gfx/material_property_block.h"

namespace fm {

class Renderer;
class SpriteRenderer;

/// Shader colour property holding a piece's rectangle in the level sprite's normalised coordinates.
inline constexpr std::string_view kMaskUVRectProperty = "_MaskUV_Rect";
/// The rectangle that covers the whole level sprite.
inline constexpr Vector4 kFullMaskUVRect{0.0f, 0.0f, 1.0f, 1.0f};

/// The rectangle (min x, min y, max x, max y) of a sprite with local bounds `own`, placed at
/// `localPosition` under the level root, in the normalised coordinates of the level sprite whose
/// local bounds are `level`.
Vector4 FluidMaskUVRect(const Bounds& level, Vector3 localPosition, const Bounds& own);
/// The mask rectangle of `own`, the renderer of a direct child of the level root; the full
/// rectangle when the parent has no sprite renderer.
Vector4 FluidMaskUVRect(const Renderer& own);
/// Writes `rect` as "_MaskUV_Rect" into `block` and hands the block to `renderer`.
void SetFluidMaskUVRect(Renderer& renderer, MaterialPropertyBlock& block, Vector4 rect);

/// A picture revealed by the liquid; never collected.
class HiddenSprite final : public Behaviour {
 public:
  HiddenSprite() = default;
  HiddenSprite(const HiddenSprite& other) = default;

  /// The sprite's rectangle in the level sprite's normalised coordinates.
  Vector4 fluidMaskUVRect() const { return _fluidMaskUVRect; }

 protected:
  void Start() override;
  void Update() override;

 private:
  Ref<Renderer> _renderer;
  MaterialPropertyBlock _propBlock;
  Vector4 _fluidMaskUVRect = kFullMaskUVRect;
};

}  // namespace fm
