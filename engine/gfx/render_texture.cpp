/*
 * Hands the name and size to the Texture base and keeps the depth and format beside them.
 */
#include "engine/gfx/render_texture.h"

#include <cassert>
#include <utility>

namespace fm {

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format, std::string name)
    : Texture(std::move(name), width, height), depthBits_(depthBits), format_(format) {
  assert(depthBits == 0 || depthBits == 16 || depthBits == 24 || depthBits == 32);
}

}  // namespace fm
