#include "meta/utf8.h"

#include <cstdint>

namespace fm {
namespace {

// Decodes the well-formed sequence at text[i], advancing i. Returns -1 when malformed.
std::int32_t DecodeAt(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t length = 0;
  std::int32_t cp = 0;
  std::int32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return -1;
  }
  if (text.size() - i < length) return -1;
  for (std::size_t k = 1; k < length; ++k) {
    const std::uint8_t next = byte(i + k);
    if ((next & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += length;
  return cp;
}

// Maps a code point to a key that sorts like its UTF-16 form: supplementary code points
// (surrogate pairs, D800-DFFF) sort between U+D7FF and U+E000.
std::int32_t Utf16SortKey(std::int32_t cp) {
  if (cp < 0xD800) return cp;
  if (cp >= 0x10000) return 0xD800 + (cp - 0x10000);
  return cp + 0x100000;
}

// The sort key of the character at text[i], advancing i; a malformed byte sorts after
// every character and counts alone, so a bad string cannot stall the comparison.
std::int32_t SortKeyAt(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  const std::int32_t cp = DecodeAt(text, i);
  if (cp >= 0) return Utf16SortKey(cp);
  i = start + 1;
  return 0x200000 + static_cast<std::uint8_t>(text[start]);
}

}  // namespace

std::optional<std::size_t> FindInvalidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    if (DecodeAt(text, i) < 0) return start;
  }
  return std::nullopt;
}

int CompareUtf16Order(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const std::int32_t ka = SortKeyAt(a, i);
    const std::int32_t kb = SortKeyAt(b, j);
    if (ka != kb) return ka < kb ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace fm
