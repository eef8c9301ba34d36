// The save file against the reference fixtures: every fixture loads with the values its dump
// lists, and our writer reproduces the reference files byte for byte when given the same
// library name, which pins the record sequence, ids, versions and bucket counts.
#include "meta/save_file.h"

#include <gtest/gtest.h>

#include "meta/nrbf_writer.h"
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

// Hand-made UserProgress graphs, for faults a writer of the format could make.
namespace graph {

using nrbf::BinaryType;
using nrbf::ClassMetadata;
using nrbf::MakeMember;
using nrbf::NrbfWriter;
using nrbf::PrimitiveType;

struct Field {
  std::string name;
  std::int32_t id;  // 0 for a null value
};

// Header, library and a UserProgress root (id 1) whose members refer to the given objects
// (by default IntValues 3, FloatValues 4, StringValues 5); `body` writes the rest.
template <class Body>
std::vector<std::uint8_t> UserProgressGraph(Body body,
                                            std::vector<Field> fields = {{"IntValues", 3}, {"FloatValues", 4}, {"StringValues", 5}}) {
  NrbfWriter w;
  w.WriteHeader(1);
  w.WriteLibrary(2, "Lib");
  ClassMetadata root{"UserProgress", 2, true, {}};
  for (const Field& field : fields) root.members.push_back(MakeMember(field.name, BinaryType::Object));
  w.WriteClassWithMetadata(1, root);
  for (const Field& field : fields) {
    if (field.id) {
      w.WriteReference(field.id);
    } else {
      w.WriteNull();
    }
  }
  body(w);
  w.WriteMessageEnd();
  return w.TakeBytes();
}

// A dictionary record: Version, HashSize and, when pairsId is not 0, a KeyValuePairs reference.
void Dictionary(NrbfWriter& w, std::int32_t id, std::int32_t hashSize, std::int32_t pairsId = 0, std::int32_t version = 1) {
  ClassMetadata metadata{"System.Collections.Generic.Dictionary`2[[...]]", 0, true,
                         {MakeMember("Version", BinaryType::Primitive), MakeMember("HashSize", BinaryType::Primitive)}};
  if (pairsId) metadata.members.push_back(MakeMember("KeyValuePairs", BinaryType::Object));
  w.WriteClassWithMetadata(id, metadata);
  w.WriteInt32(version);
  w.WriteInt32(hashSize);
  if (pairsId) w.WriteReference(pairsId);
}

// Empty float and string dictionaries (ids 4 and 5).
void EmptyRest(NrbfWriter& w) {
  Dictionary(w, 4, 0);
  Dictionary(w, 5, 0);
}

// A pairs array (id 9) of int pairs with the given keys, each pair typed key String, value `valueType`.
void IntPairs(NrbfWriter& w, const std::vector<std::string>& keys, PrimitiveType valueType = PrimitiveType::Int32) {
  w.WriteSystemClassArray(9, static_cast<std::int32_t>(keys.size()), "System.Collections.Generic.KeyValuePair`2[[...]]");
  std::int32_t id = 100;
  for (const std::string& key : keys) {
    w.WriteClassWithMetadata(-id, ClassMetadata{"KeyValuePair", 0, true, {MakeMember("key", BinaryType::String), MakeMember("value", BinaryType::Primitive, valueType)}});
    w.WriteString(id + 1, key);
    if (valueType == PrimitiveType::Single) {
      w.WriteSingle(1.5f);
    } else {
      w.WriteInt32(7);
    }
    id += 2;
  }
}

}  // namespace graph

struct GraphCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* messagePart;  // empty: the graph must load
};

TEST(SaveFile, FaultyGraphsAreRejectedWithTheReason) {
  using namespace graph;
  const GraphCase cases[] = {
      {"valid", UserProgressGraph([](NrbfWriter& w) { Dictionary(w, 3, 3, 9); EmptyRest(w); IntPairs(w, {"a", "b"}); }), ""},
      {"negative HashSize", UserProgressGraph([](NrbfWriter& w) { Dictionary(w, 3, -1); EmptyRest(w); }), "IntValues.HashSize is negative"},
      {"HashSize without pairs", UserProgressGraph([](NrbfWriter& w) { Dictionary(w, 3, 3); EmptyRest(w); }), "no KeyValuePairs"},
      {"duplicate key", UserProgressGraph([](NrbfWriter& w) { Dictionary(w, 3, 3, 9); EmptyRest(w); IntPairs(w, {"a", "a"}); }),
       "holds the key \"a\" twice"},
      {"float in the int dictionary",
       UserProgressGraph([](NrbfWriter& w) { Dictionary(w, 3, 3, 9); EmptyRest(w); IntPairs(w, {"a"}, PrimitiveType::Single); }),
       "IntValues entry 0 has a value of the wrong type"},
      {"pairs refer to their dictionary", UserProgressGraph([](NrbfWriter& w) { Dictionary(w, 3, 3, 3); EmptyRest(w); }),
       "KeyValuePairs is not an array"},
      {"dictionary is a string", UserProgressGraph([](NrbfWriter& w) { w.WriteString(3, "x"); EmptyRest(w); }), "IntValues is not a dictionary"},
      {"dangling dictionary", UserProgressGraph([](NrbfWriter& w) { EmptyRest(w); }), "IntValues refers to an object that is not in the file"},
      {"missing member", UserProgressGraph([](NrbfWriter& w) { Dictionary(w, 3, 0); Dictionary(w, 4, 0); }, {{"IntValues", 3}, {"StringValues", 5}}),
       "UserProgress has no member FloatValues"},
  };
  for (const auto& c : cases) {
    const auto loaded = ParseSaveFile(c.bytes);
    if (std::string(c.messagePart).empty()) {
      EXPECT_TRUE(loaded.ok()) << c.name << ": " << (loaded.ok() ? "" : loaded.error().Describe());
      continue;
    }
    ASSERT_FALSE(loaded.ok()) << c.name;
    EXPECT_NE(loaded.error().message.find(c.messagePart), std::string::npos) << c.name << ": " << loaded.error().Describe();
  }
}

TEST(SaveFile, RootMustBeUserProgress) {
  nrbf::NrbfWriter w;
  w.WriteHeader(1);
  w.WriteString(1, "UserProgress");
  w.WriteMessageEnd();
  const auto loaded = ParseSaveFile(w.Bytes());
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error().Describe(), "at byte 17: the root object is not a UserProgress record");
}

TEST(SaveFile, NullDictionariesAndNullStringsReadAsEmpty) {
  using namespace graph;
  // A null dictionary holds nothing and a null string value is the empty string: both load
  // rather than cost the player the rest of the store.
  const auto bytes = UserProgressGraph(
      [](NrbfWriter& w) {
        Dictionary(w, 3, 0);
        Dictionary(w, 5, 3, 9);
        w.WriteSystemClassArray(9, 1, "KeyValuePair");
        w.WriteClassWithMetadata(-10, ClassMetadata{"KeyValuePair", 0, true, {MakeMember("key", BinaryType::String), MakeMember("value", BinaryType::String)}});
        w.WriteString(11, "current_skin");
        w.WriteNull();
      },
      {{"IntValues", 3}, {"FloatValues", 0}, {"StringValues", 5}});
  const auto loaded = ParseSaveFile(bytes);
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  EXPECT_EQ(loaded.value().FloatValues.Count(), 0u);
  ASSERT_TRUE(loaded.value().StringValues.Find("current_skin"));
  EXPECT_EQ(*loaded.value().StringValues.Find("current_skin"), "");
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
