// RenderTexture: a texture that cameras and command buffers draw into. Data only here:
// the graphics backend creates the GPU target from this description when first used.
#pragma once

#include <string>

#include "engine/gfx/texture.h"

namespace fm {

/// Texel format of a render target.
enum class RenderTextureFormat {
  ARGB32,     // four 8-bit channels (the default)
  ARGBHalf,   // four 16-bit float channels
  ARGBFloat,  // four 32-bit float channels
  R8,         // one 8-bit channel
};

/// A texture that can be rendered into.
class RenderTexture final : public Texture {
 public:
  /// A target of `width` x `height` texels with a depth buffer of `depthBits` (0, 16, 24 or 32).
  RenderTexture(int width, int height, int depthBits = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                std::string name = "RenderTexture");

  /// Bits of the depth buffer (0: none).
  int depth() const { return depthBits_; }
  /// Texel format.
  RenderTextureFormat format() const { return format_; }
  /// True when shaders may write to it at random places.
  bool enableRandomWrite() const { return randomWrite_; }
  /// Allows shaders to write at random places (set before first use).
  void SetEnableRandomWrite(bool enable) {
    randomWrite_ = enable;
    MarkChanged();
  }

 private:
  int depthBits_;
  RenderTextureFormat format_;
  bool randomWrite_ = false;
};

}  // namespace fm
