/*
 * Turns picture files into RGBA32 textures with stb_image, whose own file access is switched off,
 * so it only ever sees bytes in memory. LoadTexture reads the file and hands the bytes to
 * DecodeTexture, which checks the header before decoding the pixels. The failures found on the way
 * come back as a null texture and a message naming the picture.
 */
#include "engine/gfx/texture_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace fm {

namespace {

TextureLoad Failure(const std::string& name, const std::string& why) {
  return TextureLoad{nullptr, Status::Error("picture '" + name + "': " + why)};
}

// Drops the folders and the last extension: "a/coin.v2.png" gives "coin.v2". A leading dot does
// not start an extension, so ".png" stays whole.
std::string StemOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = file.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

}  // namespace

TextureLoad LoadTexture(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Failure(path, "cannot open the file");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return Failure(path, "cannot read the file");
  // The full path serves as the name while decoding, so that errors show it; the stem replaces it
  // only on success.
  TextureLoad load = DecodeTexture(bytes, path);
  if (load.texture) load.texture->SetName(StemOf(path));
  return load;
}

TextureLoad DecodeTexture(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.empty()) return Failure(name, "the file is empty");
  // stb_image takes the length as an int, so this must precede the casts below.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return Failure(name, "file too large");
  int width = 0;
  int height = 0;
  int channels = 0;
  // Reads just the header, so an oversized picture is refused before memory for its pixels is
  // taken.
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) == 0) {
    return Failure(name, std::string("not a picture the game can read (") + stbi_failure_reason() + ")");
  }
  if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
    return Failure(name, "size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1 to " +
                             std::to_string(kMaxTextureSide) + " pixels a side");
  }
  // The final 4 asks for four channels whatever the file holds, to match RGBA32 and the row size
  // below.
  const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
      &stbi_image_free);
  if (decoded == nullptr) return Failure(name, std::string("damaged picture (") + stbi_failure_reason() + ")");

  auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, name);
  // Files store the top row first; textures keep the bottom row first.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::span<std::uint8_t> pixels = texture->pixels();
  for (int row = 0; row < height; ++row) {
    // With a height of 2, file row 0 goes to texture row 1 and file row 1 to texture row 0.
    std::memcpy(&pixels[static_cast<std::size_t>(height - 1 - row) * rowBytes],
                decoded.get() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
  }
  texture->Apply();
  return TextureLoad{std::move(texture), Status::Ok()};
}

}  // namespace fm
