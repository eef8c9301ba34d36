// Text: a string drawn in its element's rectangle. The glyphs are drawn by the renderer; this
// keeps what is to be drawn, and measures it with the font when one is set.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/ui/graphic.h"

namespace fm {

class Font;

/// Where the lines sit in the rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// A label.
class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }
  Text(const Text& other) = default;

  /// The string shown (UTF-8; "\n" breaks lines).
  const std::string& text() const { return text_; }
  /// Replaces the string shown.
  void SetText(std::string value) { text_ = std::move(value); }
  /// Line height in canvas units.
  float fontSize = 32.0f;
  /// Placement of the lines in the rectangle.
  TextAnchor alignment = TextAnchor::MiddleCenter;
  /// The font measured with (and drawn with); null: no measure.
  std::shared_ptr<Font> font;

  /// Width of the widest line in canvas units (0 without a font).
  float preferredWidth() const;

 private:
  std::string text_;
};

}  // namespace fm
