// SpriteRenderer: draws a sprite at its object, tinted by a colour. In Simple mode the
// sprite keeps its own size; in Sliced and Tiled modes it is stretched or repeated over
// `size` (world units), around the same pivot.
#pragma once

#include <memory>

#include "engine/gfx/color.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite.h"

namespace fm {

/// Shader of a sprite renderer's material when none is set.
inline constexpr std::string_view kDefaultSpriteShader = "Sprites/Default";

/// How a sprite fills its renderer.
enum class SpriteDrawMode { Simple, Sliced, Tiled };
/// How a tiled sprite repeats.
enum class SpriteTileMode { Continuous, Adaptive };

/// Draws a sprite.
class SpriteRenderer final : public Renderer {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer& other) = default;

  /// The sprite drawn, or null.
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  /// Sets the sprite; in Simple mode the size follows it.
  void SetSprite(std::shared_ptr<Sprite> sprite);
  /// Tint multiplied with the sprite (opaque white unless set).
  Color color() const { return color_; }
  /// Sets the tint.
  void SetColor(Color color) { color_ = color; }
  /// True when mirrored left to right.
  bool flipX() const { return flipX_; }
  /// Mirrors left to right.
  void SetFlipX(bool flip) { flipX_ = flip; }
  /// True when mirrored top to bottom.
  bool flipY() const { return flipY_; }
  /// Mirrors top to bottom.
  void SetFlipY(bool flip) { flipY_ = flip; }
  /// How the sprite fills the renderer.
  SpriteDrawMode drawMode() const { return drawMode_; }
  /// Sets how the sprite fills the renderer.
  void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
  /// How a tiled sprite repeats.
  SpriteTileMode tileMode() const { return tileMode_; }
  /// Sets how a tiled sprite repeats.
  void SetTileMode(SpriteTileMode mode) { tileMode_ = mode; }
  /// Drawn size in world units for Sliced and Tiled modes (the sprite's size in Simple mode).
  Vector2 size() const { return size_; }
  /// Sets the drawn size for Sliced and Tiled modes.
  void SetSize(Vector2 size) { size_ = size; }

  /// The drawn box in local units (empty at the origin without a sprite).
  Bounds localBounds() const override;

 protected:
  std::string_view defaultShaderName() const override { return kDefaultSpriteShader; }

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = kColorWhite;
  Vector2 size_{0.0f};
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  SpriteTileMode tileMode_ = SpriteTileMode::Continuous;
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace fm
