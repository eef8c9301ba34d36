// Sprite: a rectangle of a texture placed in the world. Its size in world units is the
// rectangle's size in pixels divided by pixelsPerUnit, and its pivot is the point of
// the rectangle that sits at the object's position.
#pragma once

#include <memory>
#include <string>

#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/gfx/rect.h"
#include "engine/gfx/texture_2d.h"

namespace fm {

/// Pixels per world unit of a sprite made without saying.
inline constexpr float kDefaultPixelsPerUnit = 100.0f;

/// A picture: a rectangle of a texture with a pivot and a scale.
class Sprite final : public Object {
 public:
  /// A sprite showing `rect` (pixels, inside the texture) of `texture`, with `pivot`
  /// given as a fraction of the rectangle ((0.5, 0.5) is its centre).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = Vector2(0.5f),
                                        float pixelsPerUnit = kDefaultPixelsPerUnit);
  /// A sprite showing the whole of `texture`.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Vector2 pivot = Vector2(0.5f),
                                        float pixelsPerUnit = kDefaultPixelsPerUnit);

  Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit);

  /// The texture shown.
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  /// The rectangle of the texture shown, in pixels.
  const Rect& rect() const { return rect_; }
  /// The pivot in pixels from the rectangle's lower-left corner.
  Vector2 pivot() const { return pivot_ * rect_.size(); }
  /// The pivot as a fraction of the rectangle.
  Vector2 normalizedPivot() const { return pivot_; }
  /// Pixels per world unit.
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// Width and height in world units.
  Vector2 size() const { return rect_.size() / pixelsPerUnit_; }
  /// The sprite's box in its object's local units (z extent 0).
  Bounds bounds() const;
  /// The rectangle in texture coordinates (0..1, v up), for drawing.
  Rect uvRect() const;

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace fm
