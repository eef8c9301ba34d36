/*
 * Reads a TrueType file into memory and measures UTF-8 text with stb_truetype, whose
 * implementation is compiled into this source with internal linkage. Load keeps the bytes and the
 * parsed info in the same Font, because the info points into the bytes. MeasureWidth decodes one
 * code point at a time, looks up its glyph and adds up advances and kerning for each line.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace fm {

namespace {

constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The next code point of UTF-8 `text` from `at`, moving `at` past it; malformed bytes read as
// the replacement character, one byte at a time.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and pass
  // for ASCII.
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    return kReplacementCharacter;
  }
  // A sequence cut off by the end of the text uses up only its lead byte.
  if (at + static_cast<std::size_t>(extra) > text.size()) return kReplacementCharacter;
  // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as 0x20AC.
  for (int i = 0; i < extra; ++i) {
    const auto next = static_cast<unsigned char>(text[at]);
    // The offending byte stays unread and starts the next code point, so C3 41 reads as the
    // replacement character and then "A".
    if ((next & 0xC0) != 0x80) return kReplacementCharacter;
    code = (code << 6) | (next & 0x3F);
    ++at;
  }
  return code;
}

}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
};

// Defined here because unique_ptr needs the complete Info to delete it, and the header only
// declares that type.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, Status* status) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<Font> {
    if (status != nullptr) *status = Status::Error(file.string() + ": " + why);
    return nullptr;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot be opened");
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<Font> font(new Font());
  font->file_ = file;
  font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (font->data_.empty()) return fail("is empty");
  font->info_ = std::make_unique<Info>();
  // Index 0 takes the first font of a collection; the result is negative when there is none. data_
  // must not be changed after stbtt_InitFont, which keeps a pointer to it.
  const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (offset < 0 || stbtt_InitFont(&font->info_->font, font->data_.data(), offset) == 0) {
    return fail("is not a TrueType font");
  }
  if (status != nullptr) *status = Status::Ok();
  return font;
}

std::shared_ptr<Font> Font::Default() {
  static std::once_flag once;
  static std::shared_ptr<Font> font;
  // A failed load is not tried again: null is returned from then on.
  std::call_once(once, [] { font = Load(kDefaultFontFile); });
  return font;
}

float Font::MeasureWidth(std::string_view text, float size) const {
  const stbtt_fontinfo& info = info_->font;
  const float scale = stbtt_ScaleForPixelHeight(&info, size);
  float widest = 0.0f;
  float line = 0.0f;
  // 0 stands for no glyph before this one, so a line's first glyph gets no kerning.
  int previous = 0;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t code = NextCodePoint(text, at);
    if (code == U'\n') {
      widest = std::max(widest, line);
      line = 0.0f;
      previous = 0;
      continue;
    }
    const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(code));
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
    if (previous != 0) line += static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph)) * scale;
    line += static_cast<float>(advance) * scale;
    previous = glyph;
  }
  // The last line has no newline to record it, so it is compared here. Empty text gives 0.
  return std::max(widest, line);
}

}  // namespace fm
