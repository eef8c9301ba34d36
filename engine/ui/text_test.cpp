/*
 * Checks text measuring through Text and directly through Font, and how a failed font load is
 * reported. Expectations compare widths with one another, so they hold for whichever default font
 * is installed.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/ui/font.h"

namespace fm {
namespace {

TEST(TextMeasure, WidthFollowsGlyphsSizeAndTheWidestLine) {
  std::shared_ptr<Font> font = Font::Default();
  if (font == nullptr) GTEST_SKIP() << "the default font is not installed";
  Text text;
  text.font = font;
  text.fontSize = 40.0f;
  text.SetText("WWW");
  const float wide = text.preferredWidth();
  text.SetText("iii");
  EXPECT_LT(text.preferredWidth(), wide);
  text.fontSize = 80.0f;
  EXPECT_NEAR(font->MeasureWidth("WWW", 80.0f), 2.0f * wide, 0.01f * wide);
  // The second line is the wider one, so the result equals "WWW" alone.
  EXPECT_FLOAT_EQ(font->MeasureWidth("ab\nWWW", 40.0f), wide);
  EXPECT_GT(font->MeasureWidth("\xC3\xA9t\xC3\xA9", 40.0f), 0.0f);  // UTF-8 accents
  EXPECT_GT(font->MeasureWidth("\xFF", 40.0f), 0.0f);  // a stray byte measures as a replacement
  text.font = nullptr;
  EXPECT_EQ(text.preferredWidth(), 0.0f);
}

// A failed load gives null, and the message must contain the path that was asked for.
TEST(TextMeasure, UnreadableFontFilesAreReported) {
  Status status = Status::Ok();
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf", &status), nullptr);
  EXPECT_NE(status.message().find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
}  // namespace fm
