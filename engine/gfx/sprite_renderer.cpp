/*
 * Keeps the drawn size in step with the sprite and works out the local box for each draw mode.
 */
#include "engine/gfx/sprite_renderer.h"

#include <utility>

namespace fm {

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  if (drawMode_ == SpriteDrawMode::Simple) size_ = sprite_ != nullptr ? sprite_->size() : Vector2(0.0f);
}

Bounds SpriteRenderer::localBounds() const {
  if (sprite_ == nullptr) return Bounds();
  if (drawMode_ == SpriteDrawMode::Simple) return sprite_->bounds();
  // Pivot (0, 0) with size (4, 2) puts the centre at (2, 1).
  const Vector2 center = (Vector2(0.5f) - sprite_->normalizedPivot()) * size_;
  return Bounds(Vector3(center, 0.0f), Vector3(size_, 0.0f));
}

}  // namespace fm
