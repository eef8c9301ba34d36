/*
 * Checks the command-line parser by feeding it argument lists as the shell would split them and
 * reading back either the stored options or the error text. Accepted lines cover defaults, both
 * ways of giving a value, repeats and flag-like values. Refused lines sit in one table that pairs
 * the arguments with a part of the expected message. No test shares state with another.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace fm {
namespace {

ParsedOptions Parse(std::vector<std::string_view> args) {
  // The span only borrows the vector, which lives until the call returns; the result holds its own
  // strings.
  return ParseOptions(std::span<const std::string_view>(args));
}

TEST(OptionsTest, NoArgumentsMeansAWindowedRunWithDefaults) {
  const ParsedOptions parsed = Parse({});
  ASSERT_TRUE(parsed.ok());
  EXPECT_FALSE(parsed.options.headless);
  EXPECT_FALSE(parsed.options.frames);
  EXPECT_FALSE(parsed.options.seed);
  EXPECT_TRUE(parsed.options.dataDir.empty());
}

TEST(OptionsTest, EveryFlagIsStored) {
  // --help is what lets --frames stand beside --autoplay here, a pair refused without it. The seed
  // is the largest 32-bit unsigned value.
  const ParsedOptions parsed = Parse({"--headless", "--frames", "120", "--data-dir=/tmp/fm", "--seed", "4294967295",
                                      "--dev", "--level", "vatu06", "--levels=3", "--autoplay", "--help"});
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const Options& o = parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.dataDir, "/tmp/fm");
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_TRUE(o.dev);
  EXPECT_EQ(o.level, "vatu06");
  EXPECT_EQ(o.levels, 3);
  EXPECT_TRUE(o.autoplay);
  EXPECT_TRUE(o.help);
}

TEST(OptionsTest, ARepeatedFlagKeepsItsLastValue) {
  // An unset optional never equals 0, so this also proves that an explicit zero is stored.
  EXPECT_EQ(Parse({"--frames", "5", "--frames=0"}).options.frames, 0);
}

struct BadCase {
  std::vector<std::string_view> args;
  const char* message;  // expected part of the error
};

TEST(OptionsTest, BadCommandLinesAreRefusedWithAReason) {
  // Number rows probe the edges: 4294967296 is one more than a 32-bit seed can hold, and the
  // twenty nines overflow a 64-bit frame count.
  const BadCase cases[] = {
      {{"--window"}, "unknown option '--window'"},
      {{"-h"}, "unknown option '-h'"},
      {{"frames"}, "unknown option 'frames'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-1"}, "invalid value '-1' for --frames"},
      {{"--frames", "ten"}, "invalid value 'ten' for --frames"},
      {{"--frames", "10x"}, "invalid value '10x' for --frames"},
      {{"--frames", "99999999999999999999"}, "invalid value"},
      {{"--seed", "4294967296"}, "invalid value '4294967296' for --seed"},
      {{"--seed", "+4"}, "invalid value '+4' for --seed"},
      {{"--levels", "0"}, "invalid value '0' for --levels"},
      {{"--level="}, "invalid value '' for --level"},
      {{"--data-dir", ""}, "invalid value '' for --data-dir"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--levels", "3"}, "--levels needs --autoplay"},
      {{"--autoplay", "--levels", "3"}, "--autoplay needs --data-dir"},
      {{"--autoplay", "--data-dir", "/tmp/fm", "--frames", "60"}, "--frames cannot be used with --autoplay"},
  };
  for (const BadCase& bad : cases) {
    const ParsedOptions parsed = Parse(bad.args);
    // The expected message is printed to tell which row failed.
    EXPECT_FALSE(parsed.ok()) << bad.message;
    EXPECT_NE(parsed.error.find(bad.message), std::string::npos) << parsed.error;
  }
}

TEST(OptionsTest, TheBotMayPlayWithoutALevelCount) {
  const ParsedOptions parsed = Parse({"--autoplay", "--data-dir", "/tmp/fm"});
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_TRUE(parsed.options.autoplay);
  EXPECT_FALSE(parsed.options.levels);
}

TEST(OptionsTest, ValueMayLookLikeAFlagWhenItFollowsOne) {
  // --level takes the next argument whatever it looks like, so --dev becomes the level's name and
  // never sets the flag.
  const ParsedOptions parsed = Parse({"--level", "--dev"});
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed.options.level, "--dev");
  EXPECT_FALSE(parsed.options.dev);
}

}  // namespace
}  // namespace fm
