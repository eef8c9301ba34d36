/*
 * Checks pixel storage, the change counter and picture loading. The PNG data is made in memory by
 * stb_image_write, so the tests need no picture files beside them; one test writes its bytes to a
 * temporary file to cover loading by path. Png() takes the top row first while textures count from
 * the bottom, which lets the decoding test see the flip.
 */
#include "engine/gfx/texture_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace fm {
namespace {

// A PNG file of `width` x `height` RGBA pixels, top row first as files store them.
std::vector<std::uint8_t> Png(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> out;
  // The callback appends, so it works however many pieces the writer delivers. It cannot capture,
  // being passed as a plain function pointer, so `out` travels through the context argument. The
  // last argument is the length of a row in bytes.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

TEST(Texture2D, RowsCountFromTheBottomAndChannelsRoundToBytes) {
  Texture2D texture(3, 2);
  texture.SetPixel(2, 1, Color(1.0f, 0.5f, 0.0f, 2.0f));
  EXPECT_EQ(texture.pixels()[(1 * 3 + 2) * 4 + 0], 255);
  EXPECT_EQ(texture.pixels()[(1 * 3 + 2) * 4 + 1], 128);  // 127.5 rounds to even
  EXPECT_EQ(texture.pixels()[(1 * 3 + 2) * 4 + 3], 255);  // clamped
  EXPECT_EQ(texture.GetPixel(2, 1), Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
  EXPECT_EQ(texture.GetPixel(0, 0), Color(0.0f));

  Texture2D blob(8, 8, TextureFormat::Alpha8);
  EXPECT_EQ(blob.pixels().size(), 64u);
  // 0.0797885 * 255 is about 20.35 and rounds to 20, so reading gives 20 / 255 and not the exact
  // value written.
  blob.SetPixel(4, 4, Color(1.0f, 1.0f, 1.0f, 0.0797885f));
  EXPECT_EQ(blob.pixels()[4 * 8 + 4], 20);
  EXPECT_EQ(blob.GetPixel(4, 4), Color(0.0f, 0.0f, 0.0f, 20.0f / 255.0f));
}

TEST(Texture2D, VersionRisesOnApplyAndOnSamplingChanges) {
  Texture2D texture(1, 1);
  const auto start = texture.version();
  texture.SetPixel(0, 0, kColorWhite);
  EXPECT_EQ(texture.version(), start);  // edits wait for Apply
  texture.Apply();
  EXPECT_EQ(texture.version(), start + 1);
  // Bilinear is the default, so this call must not count; Apply and the wrap change alone make up
  // the start + 2 below.
  texture.SetFilterMode(FilterMode::Bilinear);  // unchanged
  texture.SetWrapMode(TextureWrapMode::Repeat);
  EXPECT_EQ(texture.version(), start + 2);
}

TEST(TextureFile, DecodesAPngWithTheBottomRowFirst) {
  // Top row red, bottom row blue.
  const std::vector<std::uint8_t> rgba{255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 128, 0, 0, 255, 128};
  const TextureLoad load = DecodeTexture(Png(2, 2, rgba), "stripes.png");
  ASSERT_TRUE(load.status.ok()) << load.status.message();
  EXPECT_EQ(load.texture->width(), 2);
  // (0, 0) is the bottom-left pixel and so comes from the file's second row, blue; (1, 1) comes
  // from the first, red.
  EXPECT_EQ(load.texture->GetPixel(0, 0), Color(0.0f, 0.0f, 1.0f, 128.0f / 255.0f));
  EXPECT_EQ(load.texture->GetPixel(1, 1), Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST(TextureFile, LoadsAFileAndNamesTheTextureAfterIt) {
  const std::string path = ::testing::TempDir() + "fm_texture_test_coin.png";
  const std::vector<std::uint8_t> png = Png(1, 1, {10, 20, 30, 255});
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadTexture opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                              static_cast<std::streamsize>(png.size()));
  const TextureLoad load = LoadTexture(path);
  // Deleted before the assertions, since a failing ASSERT leaves the test at once and the file
  // would stay behind.
  std::remove(path.c_str());
  ASSERT_TRUE(load.status.ok()) << load.status.message();
  EXPECT_EQ(load.texture->name(), "fm_texture_test_coin");
  EXPECT_EQ(load.texture->pixels()[2], 30);
}

// `message` holds only the start of the expected text, because stb_image words the reason that may
// follow.
struct BadPicture {
  const char* what;
  std::vector<std::uint8_t> bytes;
  const char* message;
};

TEST(TextureFile, BadPicturesGiveAMessageNamingTheFile) {
  std::vector<std::uint8_t> huge = Png(1, 1, {0, 0, 0, 0});
  // The width sits at byte 16, after the 8-byte signature and the chunk's 4-byte length and 4-byte
  // type. 0x2328 is 35 * 256 + 40 = 9000, above the limit of 8192.
  huge[16] = 0;  // IHDR width, big-endian: 9000 pixels
  huge[17] = 0;
  huge[18] = 0x23;
  huge[19] = 0x28;
  std::vector<std::uint8_t> truncated = Png(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 7));
  // The remaining half still holds the complete header, so the size check passes and the failure
  // comes from decoding the pixels.
  truncated.resize(truncated.size() / 2);
  const std::vector<BadPicture> cases{
      {"empty", {}, "picture 'bad.png': the file is empty"},
      {"not a picture", {'h', 'e', 'l', 'l', 'o'}, "picture 'bad.png': not a picture the game can read"},
      {"too large", huge, "picture 'bad.png': size 9000 x 1 is outside 1 to 8192 pixels a side"},
      {"cut short", truncated, "picture 'bad.png': damaged picture"},
  };
  for (const BadPicture& c : cases) {
    const TextureLoad load = DecodeTexture(c.bytes, "bad.png");
    EXPECT_FALSE(load.status.ok()) << c.what;
    EXPECT_EQ(load.texture, nullptr) << c.what;
    // Given position 0, rfind can match only at the start, which makes this a prefix test.
    EXPECT_EQ(load.status.message().rfind(c.message, 0), 0u) << c.what << ": " << load.status.message();
  }
  const TextureLoad missing = LoadTexture("/nonexistent/level.png");
  EXPECT_EQ(missing.status.message(), "picture '/nonexistent/level.png': cannot open the file");
}

}  // namespace
}  // namespace fm
