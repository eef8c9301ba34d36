// The text form of a store: escapes, number syntax, ordering and the errors of bad lines.
#include "meta/save_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fm {
namespace {

// 16777216 needs the second attempt, since seven digits give 1.677722E+07, which is 16777220. The
// pair 0.0001 and 1E-05 marks where the general format changes to an exponent of at least two
// digits.
TEST(SaveText, FloatsPrintInTheShortestFormThatReadsBack) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.75f, "0.75"},
      {-0.001f, "-0.001"},
      {3.4028235e38f, "3.40282347E+38"},  // 7 digits do not read back, 9 do
      {1.401298e-45f, "1.401298E-45"},
      {16777216.0f, "16777216"},
      {1e-5f, "1E-05"},
      {0.0001f, "0.0001"},
      {INFINITY, "Infinity"},
      {-INFINITY, "-Infinity"},
      {NAN, "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSaveFloat(c.value), c.text) << c.text;
}

// Comparing UTF-8 bytes would put U+FF01 (first byte EF) before the emoji (F0). In UTF-16 the
// emoji starts with D83D, below FF01, so it comes first.
TEST(SaveText, EntriesPrintSortedInUtf16OrderWithEscapes) {
  UserProgressData data;
  data.StringValues.Set("b", "x");
  data.IntValues.Set("z", -7);
  data.IntValues.Set("a=b\\c", 1);
  data.StringValues.Set("\xEF\xBC\x81", "fullwidth");  // U+FF01
  data.StringValues.Set("\xF0\x9F\x98\x80", "emoji");  // U+1F600: a surrogate pair, before U+FF01
  data.StringValues.Set("lines", "one\ntwo\r\tend=");
  data.FloatValues.Set("f", 0.5f);
  EXPECT_EQ(FormatSaveText(data),
            "i:a\\=b\\\\c=1\n"
            "i:z=-7\n"
            "f:f=0.5\n"
            "s:b=x\n"
            "s:lines=one\\ntwo\\r\\tend\\=\n"
            "s:\xF0\x9F\x98\x80=emoji\n"
            "s:\xEF\xBC\x81=fullwidth\n");
}

// Stores are compared through their printed form, which covers keys and values but not insertion
// order or version. The key ending in a backslash matters most: unescaped, it would swallow the
// '=' that follows it.
TEST(SaveText, ParsingUndoesFormatting) {
  UserProgressData data;
  data.IntValues.Set("a=b\\c", INT32_MIN);
  data.IntValues.Set("max", INT32_MAX);
  data.FloatValues.Set("tiny", 1.401298e-45f);
  data.StringValues.Set("", "empty key");
  data.StringValues.Set("key", "");
  data.StringValues.Set("odd\\", "\t\r\n=");
  const auto parsed = ParseSaveText(FormatSaveText(data));
  ASSERT_TRUE(parsed.ok()) << parsed.error().Describe();
  EXPECT_EQ(FormatSaveText(parsed.value().data), FormatSaveText(data));
}

// One text mixes all three line ends and has none after its last line. The value " +2 " covers
// trimming before the plus is dropped, and the final backslash has nothing to escape, so it stays.
TEST(SaveText, DirectivesCommentsAndLineEnds) {
  const auto parsed = ParseSaveText("# a comment\r\ni:a=1\r\n\r\n!clear\ri:b= +2 \n!intern\nf:c=-1.5e3\ns:d=unknown \\q escape\\");
  ASSERT_TRUE(parsed.ok()) << parsed.error().Describe();
  const UserProgressData& data = parsed.value().data;
  EXPECT_TRUE(parsed.value().shareEqualStrings);
  EXPECT_FALSE(data.IntValues.Find("a"));
  EXPECT_EQ(data.IntValues.Version(), 3);  // insert, clear, insert
  EXPECT_EQ(*data.IntValues.Find("b"), 2);
  EXPECT_EQ(*data.FloatValues.Find("c"), -1500.0f);
  EXPECT_EQ(*data.StringValues.Find("d"), "unknown q escape\\");
}

// The second line of a text fails in the first two cases, to show that counting starts at 1.
// "!shout" gets the general message because its second character is not a colon.
TEST(SaveText, BadLinesAreRejectedWithTheirNumber) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"i:a=1\nx:b=2\n", "line 2: unknown prefix 'x'"},
      {"i:a=1\ni:b\n", "line 2: expected i:KEY=VALUE, f:KEY=VALUE or s:KEY=VALUE"},
      {"ia=1\n", "line 1: expected i:KEY=VALUE, f:KEY=VALUE or s:KEY=VALUE"},
      {"i:a=2147483648\n", "line 1: \"2147483648\" is not a 32-bit integer"},
      {"i:a=1.5\n", "line 1: \"1.5\" is not a 32-bit integer"},
      {"i:a=+-1\n", "line 1: \"+-1\" is not a 32-bit integer"},
      {"f:a=1e39\n", "line 1: \"1e39\" is not a 32-bit float"},
      {"f:a=inf\n", "line 1: \"inf\" is not a 32-bit float"},
      {"!shout\n", "line 1: expected i:KEY=VALUE, f:KEY=VALUE or s:KEY=VALUE"},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseSaveText(c.text);
    ASSERT_FALSE(parsed.ok()) << c.text;
    EXPECT_EQ(parsed.error().message, c.message);
  }
  // C3 opens a two-byte sequence that '(' cannot continue. Offsets count from 0, so the bad byte
  // after "s:a=" is byte 4, and no line number appears because this check precedes the splitting.
  const auto invalid = ParseSaveText("s:a=\xC3(\n");
  ASSERT_FALSE(invalid.ok());
  EXPECT_EQ(invalid.error().Describe(), "at byte 4: the text is not valid UTF-8");
}

}  // namespace
}  // namespace fm
