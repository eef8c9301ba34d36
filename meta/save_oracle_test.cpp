// Interoperability with an independent implementation of the format (the reference program
// beside the fixtures, run on Mono): every file we write must load there with our values,
// and files it writes from awkward content must load here and save back byte for byte.
// Skipped, with the reason, where mono or mcs is not installed.
#include <gtest/gtest.h>

#include <cmath>

#include "meta/save_file.h"
#include "meta/save_text.h"
#include "meta/testing/save_fixtures.h"

namespace fm {
namespace {

using testing::DumpDifference;
using testing::ReadText;
using testing::RunOracle;
using testing::SaveFixture;
using testing::ShellQuote;
using testing::TempDir;

class SaveOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto reason = testing::OracleUnavailableReason()) GTEST_SKIP() << *reason;
  }

  // The reference program's dump of a file we wrote, or a failure.
  std::string OracleDump(const std::vector<std::uint8_t>& bytes) {
    const auto file = dir_.path() / "ours.gd";
    EXPECT_TRUE(testing::WriteBytes(file, bytes));
    const auto result = RunOracle("dump " + ShellQuote(file.string()));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
  }

  TempDir dir_;
};

// A store with what tends to break codecs: long strings (multi-byte length prefixes), every
// escape, characters outside the basic plane, extreme numbers, enough entries to grow the
// buckets, a cleared dictionary refilled, and overwrites.
UserProgressData AwkwardStore() {
  UserProgressData data;
  for (int i = 0; i < 1000; ++i) data.IntValues.Set("level" + std::to_string(i) + "_completed", i % 2);
  data.IntValues.Set("min", INT32_MIN);
  data.IntValues.Set("max", INT32_MAX);
  data.IntValues.Set("level7_completed", -1);
  data.IntValues.Set("", 5);
  data.FloatValues.Set("big", 3.4028235e38f);
  data.FloatValues.Set("denormal", 1.401298e-45f);
  data.FloatValues.Set("inf", -INFINITY);
  data.FloatValues.Set("third", 1.0f / 3.0f);
  data.StringValues.Set("a", "1");
  data.StringValues.Clear();
  data.StringValues.Set(std::string(200, 'k'), std::string(20000, 'v'));
  data.StringValues.Set("escapes\\\n\r\t=", "=\t\r\n\\");
  data.StringValues.Set("\xEF\xBC\x81", "fullwidth");
  data.StringValues.Set("\xF0\x9F\x98\x80 smile", "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87 \xE2\x9C\x93");
  data.StringValues.Set("empty", "");
  data.StringValues.Set("control", std::string("\x01\x1F\x7F", 3));
  return data;
}

TEST_F(SaveOracle, EveryFixtureWeWriteLoadsThereWithItsValues) {
  for (const std::string& name : testing::SaveFixtureNames()) {
    const auto text = ParseSaveText(ReadText(SaveFixture(name + ".txt")));
    ASSERT_TRUE(text.ok()) << name;
    EXPECT_EQ(DumpDifference(OracleDump(SerializeSaveFile(text.value().data)), ReadText(SaveFixture(name + ".dump"))), "") << name;
  }
}

TEST_F(SaveOracle, AnAwkwardStoreWeWriteLoadsThereWithItsValues) {
  const UserProgressData data = AwkwardStore();
  EXPECT_EQ(DumpDifference(OracleDump(SerializeSaveFile(data)), FormatSaveText(data)), "");
  EXPECT_EQ(DumpDifference(OracleDump(SerializeSaveFile(data, {std::string(kGameLibraryName), true})), FormatSaveText(data)), "");
}

TEST_F(SaveOracle, AnAwkwardStoreItWritesLoadsHereAndSavesBackUnchanged) {
  const std::string text = FormatSaveText(AwkwardStore());
  const auto file = dir_.path() / "theirs.gd";
  for (const bool intern : {false, true}) {
    const auto written = RunOracle("write " + ShellQuote(file.string()), (intern ? "!intern\n" : "") + text);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const auto bytes = testing::ReadBytes(file);
    const auto loaded = ParseSaveFile(bytes);
    ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
    EXPECT_EQ(DumpDifference(FormatSaveText(loaded.value()), text), "");
    const SaveFileOptions sameShape{"nrbf-oracle, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null", intern};
    const auto ours = SerializeSaveFile(loaded.value(), sameShape);
    std::size_t same = 0;
    while (same < ours.size() && same < bytes.size() && ours[same] == bytes[same]) ++same;
    EXPECT_TRUE(ours == bytes) << (intern ? "shared strings" : "distinct strings") << ": first difference at byte " << same;
  }
}

}  // namespace
}  // namespace fm
