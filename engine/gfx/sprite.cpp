/*
 * Builds sprites and derives their local box and texture coordinates from the pixel rectangle.
 * Both Create forms end in the constructor, whose asserts require a texture, a positive scale and
 * a non-empty rectangle inside the texture.
 */
#include "engine/gfx/sprite.h"

#include <cassert>
#include <utility>

namespace fm {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vector2 pivot, float pixelsPerUnit) {
  assert(texture != nullptr);
  // The size is read here, before the texture pointer is moved away below.
  const Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Create(std::move(texture), whole, pivot, pixelsPerUnit);
}

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : Object(texture != nullptr ? texture->name() : std::string()),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit) {
  assert(texture_ != nullptr);
  assert(pixelsPerUnit > 0.0f);
  assert(rect.width > 0.0f && rect.height > 0.0f);
  assert(rect.x >= 0.0f && rect.y >= 0.0f && rect.xMax() <= static_cast<float>(texture_->width()) &&
         rect.yMax() <= static_cast<float>(texture_->height()));
}

Bounds Sprite::bounds() const {
  const Vector2 extent = size();
  // The box is shifted so the pivot lands on the origin: pivot (0, 0) with extent (2, 1) gives
  // centre (1, 0.5).
  const Vector2 center = (Vector2(0.5f) - pivot_) * extent;
  return Bounds(Vector3(center, 0.0f), Vector3(extent, 0.0f));
}

Rect Sprite::uvRect() const {
  const auto w = static_cast<float>(texture_->width());
  const auto h = static_cast<float>(texture_->height());
  // In a 128 x 64 texture, the rectangle (64, 0, 32, 32) becomes (0.5, 0, 0.25, 0.5).
  return Rect{rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace fm
