// Texture: what every texture shares: size, sampling, and a change counter that lets a
// graphics backend upload lazily (it re-uploads when version() differs from the one it
// uploaded). Textures are assets held by std::shared_ptr and shared by sprites and materials.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"

namespace fm {

/// How a texture is sampled between texels.
enum class FilterMode { Point, Bilinear, Trilinear };
/// How texture coordinates outside 0..1 are treated.
enum class TextureWrapMode { Repeat, Clamp };

/// Base of 2D textures and render textures.
class Texture : public Object {
 public:
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Width in texels.
  int width() const { return width_; }
  /// Height in texels.
  int height() const { return height_; }
  /// Sampling between texels (Bilinear unless set).
  FilterMode filterMode() const { return filterMode_; }
  /// Sets the sampling between texels.
  void SetFilterMode(FilterMode mode);
  /// Treatment of coordinates outside 0..1 (Clamp unless set).
  TextureWrapMode wrapMode() const { return wrapMode_; }
  /// Sets the treatment of coordinates outside 0..1.
  void SetWrapMode(TextureWrapMode mode);
  /// Rises whenever the content or the sampling changes.
  std::uint64_t version() const { return version_; }

 protected:
  /// A texture of `width` x `height` texels (both above 0).
  Texture(std::string name, int width, int height);
  /// Notes a change for the backend.
  void MarkChanged() { ++version_; }

 private:
  int width_;
  int height_;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Clamp;
  std::uint64_t version_ = 1;
};

}  // namespace fm
