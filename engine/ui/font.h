// Font: a TrueType font read once, for measuring text (the glyph atlas for drawing belongs to
// the renderer). Widths come from the font's advance widths and kerning at a pixel height.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/status.h"

namespace fm {

/// A TrueType font file in memory.
class Font {
 public:
  /// The font in `file`, or null with `status` naming the file and the problem.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file, Status* status = nullptr);
  /// The UI's default font (DejaVu Sans), loaded on first use; null when it is not installed.
  static std::shared_ptr<Font> Default();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Width in pixels of the widest line of UTF-8 `text` at a font size (line height) of `size`.
  float MeasureWidth(std::string_view text, float size) const;
  /// The file the font came from.
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Info;
  Font() = default;

  std::filesystem::path file_;
  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
};

}  // namespace fm
