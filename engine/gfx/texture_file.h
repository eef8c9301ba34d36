// The loading boundary for pictures: PNG (and the other formats stb_image reads) into
// a Texture2D, or a clear error naming the file.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/status.h"
#include "engine/gfx/texture_2d.h"

namespace fm {

/// Largest side, in pixels, of a picture the game loads.
inline constexpr int kMaxTextureSide = 8192;

/// A loaded texture, or why there is none.
struct TextureLoad {
  std::shared_ptr<Texture2D> texture;  // null on failure
  Status status = Status::Ok();
};

/// Reads the picture file at `path` into an RGBA32 texture named after the file.
TextureLoad LoadTexture(const std::string& path);
/// Decodes picture file bytes into an RGBA32 texture; `name` appears in errors and as the texture's name.
TextureLoad DecodeTexture(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace fm
