// The save file against the reference fixtures: every fixture loads with the values its dump
// lists, and our writer reproduces the reference files byte for byte when given the same
// library name, which pins the record sequence, ids, versions and bucket counts.
#include "meta/save_file.h"

#include <gtest/gtest.h>

#include "meta/save_text.h"
#include "meta/testing/save_fixtures.h"

namespace fm {
namespace {

using testing::ReadBytes;
using testing::ReadText;
using testing::SaveFixture;
using testing::SaveFixtureNames;

// The library name the reference program records in the fixtures.
constexpr std::string_view kOracleLibrary = "nrbf-oracle, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// "" when equal, else where the bytes first differ.
std::string ByteDifference(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected) {
  if (actual == expected) return "";
  std::size_t i = 0;
  while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
  return "first difference at byte " + std::to_string(i) + " (sizes " + std::to_string(actual.size()) + " and " +
         std::to_string(expected.size()) + ")";
}

SaveText FixtureText(const std::string& name) {
  auto parsed = ParseSaveText(ReadText(SaveFixture(name + ".txt")));
  EXPECT_TRUE(parsed.ok()) << name << ": " << (parsed.ok() ? "" : parsed.error().Describe());
  return parsed.ok() ? std::move(parsed.value()) : SaveText{};
}

TEST(SaveFileFixtures, AreThere) {
  // Guards the loops below against silently testing nothing.
  EXPECT_GE(SaveFixtureNames().size(), 7u) << "fixtures not found in " << testing::SaveFixtureDir();
}

TEST(SaveFileFixtures, EveryFixtureLoadsWithTheValuesItsDumpLists) {
  for (const std::string& name : SaveFixtureNames()) {
    const auto loaded = ParseSaveFile(ReadBytes(SaveFixture(name + ".gd")));
    ASSERT_TRUE(loaded.ok()) << name << ": " << loaded.error().Describe();
    EXPECT_EQ(testing::DumpDifference(FormatSaveText(loaded.value()), ReadText(SaveFixture(name + ".dump"))), "") << name;
  }
}

TEST(SaveFileFixtures, AnyLibraryNameIsAccepted) {
  const auto loaded = ParseSaveFile(ReadBytes(SaveFixture("typical-other-library.gd")));
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  EXPECT_EQ(FormatSaveText(loaded.value()), ReadText(SaveFixture("typical.dump")));
}

TEST(SaveFileFixtures, WriterReproducesTheReferenceFilesFromTheirText) {
  for (const std::string& name : SaveFixtureNames()) {
    const SaveText text = FixtureText(name);
    const SaveFileOptions options{std::string(kOracleLibrary), text.shareEqualStrings};
    EXPECT_EQ(ByteDifference(SerializeSaveFile(text.data, options), ReadBytes(SaveFixture(name + ".gd"))), "") << name;
  }
}

TEST(SaveFileFixtures, GameLibraryNameGivesTheOtherLibraryFixture) {
  EXPECT_EQ(ByteDifference(SerializeSaveFile(FixtureText("typical").data), ReadBytes(SaveFixture("typical-other-library.gd"))), "");
}

TEST(SaveFileFixtures, LoadingAndSavingAgainChangesNoByte) {
  // Versions, bucket counts and entry order survive a load, so a loaded store saves as it came.
  for (const std::string& name : SaveFixtureNames()) {
    const auto bytes = ReadBytes(SaveFixture(name + ".gd"));
    const auto loaded = ParseSaveFile(bytes);
    ASSERT_TRUE(loaded.ok()) << name;
    const SaveFileOptions options{std::string(kOracleLibrary), name == "shared-strings"};
    EXPECT_EQ(ByteDifference(SerializeSaveFile(loaded.value(), options), bytes), "") << name;
  }
}

TEST(SaveFileFixtures, DictionaryStateIsRestored) {
  const auto loaded = ParseSaveFile(ReadBytes(SaveFixture("int300.gd")));
  ASSERT_TRUE(loaded.ok());
  const UserProgressData& data = loaded.value();
  EXPECT_EQ(data.IntValues.Count(), 300u);
  EXPECT_EQ(data.IntValues.Version(), 300);
  EXPECT_EQ(data.IntValues.Capacity(), 431);
  EXPECT_EQ(data.IntValues.Entries().front().key, "level000_completed");
  EXPECT_EQ(data.IntValues.Entries().back().key, "level299_completed");
  EXPECT_EQ(data.FloatValues.Capacity(), 0);
}

struct DamagedFixture {
  const char* file;
  std::size_t offset;       // where the reader must report the fault
  const char* messagePart;  // a piece of the expected message
};

TEST(SaveFileFixtures, DamagedFilesAreRejectedAtTheFault) {
  const DamagedFixture cases[] = {
      // Cut inside the string dictionary's class name, whose length prefix is at byte 1964.
      {"typical-truncated.gd", 1964, "runs past the end"},
      // Byte 2173 inside that class name turned into 0x8B.
      {"typical-flipped.gd", 2173, "not valid UTF-8"},
  };
  for (const auto& c : cases) {
    const auto loaded = ParseSaveFile(ReadBytes(SaveFixture(c.file)));
    ASSERT_FALSE(loaded.ok()) << c.file;
    EXPECT_EQ(loaded.error().offset, c.offset) << c.file << ": " << loaded.error().Describe();
    EXPECT_NE(loaded.error().message.find(c.messagePart), std::string::npos) << c.file << ": " << loaded.error().Describe();
  }
}

TEST(SaveFile, ReadingAMissingFileSaysWhy) {
  const auto loaded = ReadSaveFile(SaveFixture("no-such-file.gd"));
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.error().message.find("cannot open"), std::string::npos);
  EXPECT_FALSE(loaded.error().offset);
}

TEST(SaveFile, EmptyStoreRoundTrips) {
  const UserProgressData empty;
  const auto loaded = ParseSaveFile(SerializeSaveFile(empty));
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.value().IntValues.Count() + loaded.value().FloatValues.Count() + loaded.value().StringValues.Count(), 0u);
  EXPECT_EQ(SerializeSaveFile(loaded.value()), SerializeSaveFile(empty));
}

TEST(SaveFile, InvalidUtf8IsReportedBeforeSaving) {
  UserProgressData data;
  data.IntValues.Set("fine", 1);
  EXPECT_FALSE(FindUnsavableText(data));
  data.StringValues.Set("skin", std::string("\xC3", 1));
  const auto problem = FindUnsavableText(data);
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("skin"), std::string::npos);
}

}  // namespace
}  // namespace fm
