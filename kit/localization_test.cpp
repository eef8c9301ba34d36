/*
 * Checks the formatter alone through a table of cases, then the table's lookups, and last what
 * loading does with bad entries and files. Tests that expect reports give the log an empty sink
 * and read the messages back from it.
 */
#include "kit/localization.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/test_temp_dir.h"

namespace kit {
namespace {

// One row: a text, the values given with it and the exact result.
struct FormatCase {
  const char* text;
  std::vector<LocalizedValue> values;
  const char* expected;
};

TEST(FormatLocalizedTest, PlaceholdersBracesAndAbsentValues) {
  // Rows cover values used out of order and twice, absent and missing values, an index past the
  // last, doubled braces, and braces that form no placeholder and must come through unchanged.
  const FormatCase cases[] = {
      {"Level {0}", {"12"}, "Level 12"},
      {"{0}-{1}-{2}-{3}-{4}", {"a", "b", "c", "d", "e"}, "a-b-c-d-e"},
      {"{1} before {0}, {0} again", {"x", "y"}, "y before x, x again"},
      {"Day<BR>{0}", {"3"}, "Day<BR>3"},
      {"absent [{0}]", {std::nullopt}, "absent []"},
      {"not given [{2}]", {"a"}, "not given []"},
      {"only five: {5}", {"a", "b", "c", "d", "e"}, "only five: {5}"},
      {"{{0}} and }}", {"a"}, "{0} and }"},
      {"open { and {0", {"a"}, "open { and {0"},
      {"close } alone", {}, "close } alone"},
      {"{x}{}{-1}", {"a"}, "{x}{}{-1}"},
      {"{", {}, "{"},
      {"", {"a"}, ""},
  };
  for (const FormatCase& c : cases) {
    // Prints the input text on failure, since the line number is the same for every row.
    EXPECT_EQ(FormatLocalized(c.text, c.values), c.expected) << c.text;
  }
}

TEST(LocalizationTest, LooksUpAndFills) {
  KitLog log;
  Localization table = Localization::FromJson(
      nlohmann::json{{"loc_level", "Level {0}"}, {"loc_ok", "OK"}}, "en.json", log);
  EXPECT_EQ(table.Get("loc_level", {"7"}), "Level 7");
  EXPECT_EQ(table.Get("loc_ok"), "OK");
  EXPECT_TRUE(log.Messages().empty());
}

TEST(LocalizationTest, MissingKeyAnswersTheKey) {
  Localization table;
  EXPECT_FALSE(table.Has("loc_missing"));
  // The value given is dropped, as the key is not treated as a text to fill.
  EXPECT_EQ(table.Get("loc_missing", {"1"}), "loc_missing");
}

TEST(LocalizationTest, EntriesThatAreNotTextsAreReportedAndLeftOut) {
  KitLog log;
  log.SetSink({});
  Localization table = Localization::FromJson(
      nlohmann::json::parse(R"({"loc_ok": "OK", "loc_level": 5, "loc_skip": null})"), "en.json", log);
  EXPECT_EQ(table.Size(), 1u);
  EXPECT_TRUE(table.Has("loc_ok"));
  ASSERT_EQ(log.Messages().size(), 2u);
  // nlohmann::json iterates an object in key order, so loc_level is reported before loc_skip.
  EXPECT_NE(log.Messages()[0].find("loc_level"), std::string::npos);
}

TEST(LocalizationTest, DamagedOrMissingFileGivesAnEmptyTableAndAReport) {
  TestTempDir dir;
  KitLog log;
  log.SetSink({});
  // The trailing comma makes this invalid JSON; the two loads after it cover a missing file and
  // valid JSON that is not an object.
  std::filesystem::path broken = dir.Write("en.json", "{\"loc_ok\": \"OK\",}");
  EXPECT_EQ(Localization::Load(broken, log).Size(), 0u);
  EXPECT_EQ(Localization::Load(dir.Path() / "fr.json", log).Size(), 0u);
  EXPECT_EQ(Localization::Load(dir.Write("list.json", "[]"), log).Size(), 0u);
  ASSERT_EQ(log.Messages().size(), 3u);
  EXPECT_NE(log.Messages()[0].find("en.json"), std::string::npos);
  EXPECT_NE(log.Messages()[1].find("fr.json"), std::string::npos);
}

}  // namespace
}  // namespace kit
