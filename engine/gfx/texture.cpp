/*
 * Keeps a texture's size and sampling settings; setting a value already held returns early, so
 * version() stays put and no needless upload follows.
 */
#include "engine/gfx/texture.h"

#include <cassert>
#include <utility>

namespace fm {

Texture::Texture(std::string name, int width, int height) : Object(std::move(name)), width_(width), height_(height) {
  assert(width > 0 && height > 0);
}

void Texture::SetFilterMode(FilterMode mode) {
  if (filterMode_ == mode) return;
  filterMode_ = mode;
  MarkChanged();
}

void Texture::SetWrapMode(TextureWrapMode mode) {
  if (wrapMode_ == mode) return;
  wrapMode_ = mode;
  MarkChanged();
}

}  // namespace fm
