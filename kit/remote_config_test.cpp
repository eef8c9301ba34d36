/*
 * Pins down how RemoteConfig reads JSON settings: which texts load at all, which values convert to
 * a requested type, and what is reported when something does not fit. Refused text or a missing
 * file gives a failed Result, while a wrong-typed field in a loaded config gives a ConfigLookup
 * with no value and a filled problem. The last tests cover laying one config over another and the
 * revision number that follows the content.
 */
#include "kit/remote_config.h"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "kit/test_temp_dir.h"

namespace kit {
namespace {

// A failed parse is recorded as a test failure but hands back an empty config, so the calling test
// runs on instead of reading the value of a failed Result, which would assert.
RemoteConfig Parsed(std::string_view text) {
  Result<RemoteConfig> config = RemoteConfig::FromText(text, "test.json");
  EXPECT_TRUE(config.IsOk()) << config.Error();
  return config.IsOk() ? config.Value() : RemoteConfig();
}

TEST(RemoteConfigTest, DamagedTextIsRefusedWithItsPlace) {
  Result<RemoteConfig> broken = RemoteConfig::FromText("{\n  \"a\": 1,\n  \"b\": }\n", "remote.json");
  ASSERT_FALSE(broken.IsOk());
  EXPECT_NE(broken.Error().find("remote.json"), std::string::npos) << broken.Error();
  // Lines and columns count from one: on the third line two spaces, the quoted b, a colon and a
  // space fill columns 1 to 7, so the misplaced brace is at 8.
  EXPECT_NE(broken.Error().find("line 3, column 8"), std::string::npos) << broken.Error();
}

TEST(RemoteConfigTest, AnythingButAnObjectIsRefused) {
  // Each of these is valid JSON, so the refusal rests on the top-level type and not on syntax.
  for (std::string_view text : {"[1, 2]", "\"coins\"", "12", "null"}) {
    Result<RemoteConfig> config = RemoteConfig::FromText(text, "remote.json");
    EXPECT_FALSE(config.IsOk()) << text;
  }
  EXPECT_TRUE(RemoteConfig::FromText("{}", "remote.json").IsOk());
}

TEST(RemoteConfigTest, MissingFileIsRefusedByName) {
  TestTempDir dir;
  Result<RemoteConfig> config = RemoteConfig::FromFile(dir.Path() / "none.json");
  ASSERT_FALSE(config.IsOk());
  EXPECT_NE(config.Error().find("none.json"), std::string::npos);
}

struct IntCase {
  const char* json;
  std::optional<std::int32_t> expected;
};

TEST(RemoteConfigTest, IntegersMustBeWholeAndFit32Bits) {
  // 18446744073709551615 is 2^64 - 1, which would turn into -1 in a signed 64-bit integer and then
  // seem to fit. 1e10 is whole but beyond 32 bits, while 200.0 has no fraction and counts as 200.
  const IntCase cases[] = {
      {"5", 5},
      {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"200.0", 200},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"5.5", std::nullopt},
      {"1e10", std::nullopt},
      {"\"5\"", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"[5]", std::nullopt},
  };
  for (const IntCase& c : cases) {
    RemoteConfig config = Parsed(std::string("{\"n\": ") + c.json + "}");
    ConfigLookup<std::int32_t> lookup = config.Get<std::int32_t>("n");
    EXPECT_EQ(lookup.value, c.expected) << c.json;
    // A field that is present must yield either a value or a problem, not both and not neither.
    EXPECT_EQ(lookup.problem.empty(), c.expected.has_value()) << c.json;
  }
}

TEST(RemoteConfigTest, OtherTypesAreStrict) {
  // 1e39 is above the largest float, about 3.4e38, so it must be refused rather than become
  // infinity.
  RemoteConfig config = Parsed(R"({"f": 3, "g": 2.5, "big": 1e39, "s": "x", "n": 4, "b": true, "one": 1})");
  EXPECT_EQ(config.Get<float>("f").value, 3.0f);
  EXPECT_EQ(config.Get<float>("g").value, 2.5f);
  EXPECT_FALSE(config.Get<float>("big").value);
  EXPECT_FALSE(config.Get<float>("s").value);
  EXPECT_EQ(config.Get<std::string>("s").value, "x");
  EXPECT_FALSE(config.Get<std::string>("n").value);
  EXPECT_EQ(config.Get<bool>("b").value, true);
  EXPECT_FALSE(config.Get<bool>("one").value);
}

TEST(RemoteConfigTest, WrongTypeNamesSourceFieldAndValue) {
  RemoteConfig config = Parsed(R"({"coins_skin_price": "two hundred"})");
  ConfigLookup<std::int32_t> lookup = config.Get<std::int32_t>("coins_skin_price");
  EXPECT_FALSE(lookup.value);
  EXPECT_NE(lookup.problem.find("test.json"), std::string::npos) << lookup.problem;
  EXPECT_NE(lookup.problem.find("coins_skin_price"), std::string::npos) << lookup.problem;
  EXPECT_NE(lookup.problem.find("two hundred"), std::string::npos) << lookup.problem;
}

TEST(RemoteConfigTest, AbsentFieldIsNeitherFoundNorAProblem) {
  ConfigLookup<std::string> lookup = RemoteConfig().Get<std::string>("quest_levels");
  EXPECT_FALSE(lookup.value);
  EXPECT_TRUE(lookup.problem.empty());
}

TEST(RemoteConfigTest, OverlayWinsFieldByFieldAndKeepsSources) {
  RemoteConfig shipped = RemoteConfig::FromText(R"({"a": 1, "b": 2})", "shipped").Value();
  RemoteConfig local = RemoteConfig::FromText(R"({"b": 20, "c": 30})", "local").Value();
  // b is in both layers: the overlaid 20 replaces 2 and its source becomes local, while a keeps
  // its value and source. Names still lists b once.
  shipped.Overlay(local);
  EXPECT_EQ(shipped.Get<std::int32_t>("a").value, 1);
  EXPECT_EQ(shipped.Get<std::int32_t>("b").value, 20);
  EXPECT_EQ(shipped.Get<std::int32_t>("c").value, 30);
  EXPECT_EQ(shipped.SourceOf("a"), "shipped");
  EXPECT_EQ(shipped.SourceOf("b"), "local");
  EXPECT_EQ(shipped.Names(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(RemoteConfigTest, RevisionChangesWithContentAndDiffersBetweenStores) {
  RemoteConfig first;
  RemoteConfig second;
  EXPECT_NE(first.Revision(), second.Revision());
  std::uint64_t before = first.Revision();
  first.Set("a", 1, "test");
  EXPECT_NE(first.Revision(), before);
  // A copy shares the revision of its original until one of the two is changed.
  RemoteConfig copy = first;
  EXPECT_EQ(copy.Revision(), first.Revision());
  copy.Set("a", 2, "test");
  EXPECT_NE(copy.Revision(), first.Revision());
}

}  // namespace
}  // namespace kit
