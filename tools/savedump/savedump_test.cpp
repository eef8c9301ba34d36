// savedump as a program, against the fixtures: its dumps must match the reference dumps and
// its written files must dump back to their input.
#include <gtest/gtest.h>

#include "meta/testing/save_fixtures.h"

namespace fm {
namespace {

using testing::CommandResult;
using testing::DumpDifference;
using testing::ReadText;
using testing::RunCommand;
using testing::SaveFixture;
using testing::ShellQuote;

// Only the program path is quoted here. `arguments` goes to the shell as written, so callers quote
// each path themselves and an unquoted space separates two arguments.
CommandResult Savedump(const std::string& arguments, const std::string& input = "") {
  return RunCommand(ShellQuote(SAVEDUMP_PATH) + " " + arguments, input);
}

TEST(Savedump, PrintsEveryFixtureAsItsReferenceDump) {
  const auto names = testing::SaveFixtureNames();
  // With no fixtures the loop below would run zero times and the test would pass without checking
  // anything.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    const auto result = Savedump(ShellQuote(SaveFixture(name + ".gd").string()));
    EXPECT_EQ(result.exitCode, 0) << name << ": " << result.err;
    EXPECT_EQ(result.err, "") << name;
    EXPECT_EQ(DumpDifference(result.out, ReadText(SaveFixture(name + ".dump"))), "") << name;
  }
}

TEST(Savedump, UnreadableFilesGiveTheReasonAndStatusOne) {
  testing::TempDir dir;
  const auto empty = dir.path() / "empty.gd";
  // Creates a zero-length file, so the empty case fails on its content and not because the file is
  // absent, which is the last case in the table.
  ASSERT_TRUE(testing::WriteBytes(empty, {}));
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {SaveFixture("typical-truncated.gd").string(), "at byte 1964: a class name of 226 bytes runs past the end of the data"},
      {SaveFixture("typical-flipped.gd").string(), "at byte 2173: a class name is not valid UTF-8"},
      {empty.string(), "at byte 0: the file is empty"},
      {(dir.path() / "missing.gd").string(), "cannot open"},
  };
  for (const auto& c : cases) {
    const auto result = Savedump(ShellQuote(c.path));
    EXPECT_EQ(result.exitCode, 1) << c.path;
    EXPECT_EQ(result.out, "") << c.path;
    // The message must begin with the program name and the exact path given. The reason is only
    // searched for, so other text may surround it.
    EXPECT_TRUE(result.err.starts_with("savedump: " + c.path + ": ")) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
  }
}

TEST(Savedump, WritesFilesThatDumpBackToTheirInput) {
  testing::TempDir dir;
  for (const std::string& name : testing::SaveFixtureNames()) {
    const auto file = dir.path() / (name + ".gd");
    const auto written = Savedump("--write " + ShellQuote(file.string()), ReadText(SaveFixture(name + ".txt")));
    // Stops at the first failed write, because dumping a file that was not written would only
    // report a second, misleading difference.
    ASSERT_EQ(written.exitCode, 0) << name << ": " << written.err;
    const auto dumped = Savedump(ShellQuote(file.string()));
    EXPECT_EQ(DumpDifference(dumped.out, ReadText(SaveFixture(name + ".dump"))), "") << name;
  }
  // With the game's library name, the typical store comes out as the reference file made with it.
  EXPECT_EQ(testing::ReadBytes(dir.path() / "typical.gd"), testing::ReadBytes(SaveFixture("typical-other-library.gd")));
}

TEST(Savedump, BadInputWritesNothing) {
  testing::TempDir dir;
  const auto file = dir.path() / "out.gd";
  // The first line is well formed and the second is not, so the error arrives after some input has
  // been accepted. The message must count lines from 1, and no partial output may remain.
  const auto result = Savedump("--write " + ShellQuote(file.string()), "i:Coins=10\ni:Keys=many\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "savedump: standard input: line 2: \"many\" is not a 32-bit integer\n");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(Savedump, WrongUsageShowsTheUsage) {
  // The strings are passed unquoted: "" gives no arguments and "a b" gives two. Status 2 separates
  // wrong usage from the status 1 used for bad data.
  for (const char* arguments : {"", "--write", "a b", "--bogus"}) {
    const auto result = Savedump(arguments);
    EXPECT_EQ(result.exitCode, 2) << arguments;
    EXPECT_NE(result.err.find("usage: savedump FILE"), std::string::npos) << arguments;
  }
}

}  // namespace
}  // namespace fm
