// The graph reader on hand-made records: the parts of the format the fixtures do not use,
// and hostile inputs that must be refused with a clear message at the right place.
#include "meta/nrbf_reader.h"

#include <gtest/gtest.h>

#include "meta/nrbf_writer.h"

namespace fm::nrbf {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds test inputs from encoded records and raw bytes.
class Builder {
 public:
  // The root defaults to 1, the id most inputs give their first object; the header itself takes 17
  // bytes, so the first record after it starts at offset 17.
  Builder& Header(std::int32_t root = 1) { return Add([&](NrbfWriter& w) { w.WriteHeader(root); }); }
  Builder& End() { return Add([](NrbfWriter& w) { w.WriteMessageEnd(); }); }
  Builder& Byte(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  Builder& Int(std::int32_t value) { return Add([&](NrbfWriter& w) { w.WriteInt32(value); }); }
  Builder& String(std::int32_t id, std::string_view text) { return Add([&](NrbfWriter& w) { w.WriteString(id, text); }); }
  Builder& Reference(std::int32_t id) { return Add([&](NrbfWriter& w) { w.WriteReference(id); }); }
  Builder& Class(std::int32_t id, const ClassMetadata& metadata) {
    return Add([&](NrbfWriter& w) { w.WriteClassWithMetadata(id, metadata); });
  }
  Builder& Library(std::int32_t id, std::string_view name) { return Add([&](NrbfWriter& w) { w.WriteLibrary(id, name); }); }
  // A length-prefixed string without record header.
  Builder& Text(std::string_view text) {
    NrbfWriter w;
    w.WriteString(0, text);
    // WriteString emits a type byte and a four-byte id before the prefix, so skipping 5 bytes
    // leaves just the varint length and the text. For "C" that is 01 43.
    bytes_.insert(bytes_.end(), w.Bytes().begin() + 5, w.Bytes().end());
    return *this;
  }
  // An ArraySingleObject record header.
  Builder& ObjectArray(std::int32_t id, std::int32_t length) {
    return Byte(static_cast<std::uint8_t>(RecordType::ArraySingleObject)).Int(id).Int(length);
  }
  // Moves the buffer out, so a Builder is finished after this call.
  Bytes Take() { return std::move(bytes_); }

 private:
  template <class F>
  Builder& Add(F write) {
    // A fresh writer per call lets encoded records and raw bytes from Byte mix in one buffer, in
    // call order. The lambda runs before Add returns, so capturing the caller's parameters by
    // reference is fine.
    NrbfWriter w;
    write(w);
    bytes_.insert(bytes_.end(), w.Bytes().begin(), w.Bytes().end());
    return *this;
  }
  Bytes bytes_;
};

TEST(NrbfReader, ReadsNullsTypedPrimitivesAndLibrariesInValuePositions) {
  // Library id 0 selects the system class record, which carries no library id. Members of type
  // Object have no fixed layout, so each value must be written as a record of its own.
  ClassMetadata item{"Item", 0, true, {MakeMember("a", BinaryType::Object), MakeMember("b", BinaryType::Object)}};
  Builder b;
  b.Header(1).ObjectArray(1, 6);
  b.Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)).Byte(2);  // elements 0 and 1
  // The library record fills no element slot: 2 nulls, 1 class, 2 nulls and 1 string make up the 6
  // elements. Item's two member values must come straight after its class record, before the array
  // continues.
  b.Library(7, "Lib").Class(2, item);                                             // element 2, after a library
  b.Byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped)).Byte(static_cast<std::uint8_t>(PrimitiveType::Int32)).Int(42);
  b.Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
  b.Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple)).Int(2);       // elements 3 and 4
  b.String(3, "last");                                                            // element 5
  b.End();
  // The input vector is a temporary that dies with this statement; the document can be used
  // afterwards because its text and values live in its own strings and vectors.
  const auto doc = ReadNrbf(b.Take());
  ASSERT_TRUE(doc.ok()) << doc.error().Describe();
  const Object* array = doc.value().Find(1);
  ASSERT_TRUE(array);
  ASSERT_EQ(array->values.size(), 6u);
  EXPECT_EQ(array->values[0].kind, Value::Kind::Null);
  EXPECT_EQ(array->values[4].kind, Value::Kind::Null);
  // An object written inline is stored in its parent as a Reference to its id, so it is reached
  // through Resolve just like one written elsewhere.
  const Object* item2 = doc.value().Resolve(array->values[2]);
  ASSERT_TRUE(item2);
  EXPECT_EQ(doc.value().ClassOf(*item2).name, "Item");
  EXPECT_TRUE(doc.value().Member(*item2, "a")->Is(PrimitiveType::Int32));
  EXPECT_EQ(doc.value().Member(*item2, "a")->AsInt32(), 42);
  // Member returns nullptr only for a name the class lacks; a member that holds null still yields
  // a Value, of kind Null.
  EXPECT_EQ(doc.value().Member(*item2, "b")->kind, Value::Kind::Null);
  EXPECT_EQ(doc.value().Resolve(array->values[5])->text, "last");
  EXPECT_EQ(doc.value().libraries.at(7), "Lib");
}

TEST(NrbfReader, ReadsPrimitiveArraysAndUntypedClasses) {
  Builder b;
  b.Header(1).Library(2, "Lib");
  // ClassWithMembers: names only, every value a record.
  b.Byte(static_cast<std::uint8_t>(RecordType::ClassWithMembers)).Int(1).Text("Thing").Int(1).Text("numbers").Int(2);
  // The array record stands directly in the member's value position. Its elements are raw payloads
  // with no record bytes between them, here two Int16 values of two bytes each.
  b.Byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive)).Int(3).Int(2).Byte(static_cast<std::uint8_t>(PrimitiveType::Int16));
  b.Byte(0x34).Byte(0x12).Byte(0xFF).Byte(0xFF);
  b.End();
  const auto doc = ReadNrbf(b.Take());
  ASSERT_TRUE(doc.ok()) << doc.error().Describe();
  const Object* numbers = doc.value().Resolve(*doc.value().Member(*doc.value().Find(1), "numbers"));
  ASSERT_TRUE(numbers);
  ASSERT_EQ(numbers->values.size(), 2u);
  EXPECT_EQ(numbers->values[0].bits, 0x1234u);
  // The payload FF FF is -1 as an Int16, but bits keeps it zero-extended; sign is left to whoever
  // interprets the value.
  EXPECT_EQ(numbers->values[1].bits, 0xFFFFu);
}

TEST(NrbfReader, HeaderVersionIsNotChecked) {
  // As on the platform: a damaged version number alone does not make a file unreadable.
  const auto doc = ReadNrbf(Builder().Byte(0).Int(1).Int(-1).Int(0x7F000001).Int(-9).String(1, "x").End().Take());
  ASSERT_TRUE(doc.ok()) << doc.error().Describe();
  EXPECT_EQ(doc.value().rootId, 1);
}

TEST(NrbfReader, BytesAfterTheEndRecordAreIgnored) {
  Builder b;
  b.Header(1).String(1, "x").End().Byte(0xAB).Byte(0xCD);
  const auto doc = ReadNrbf(b.Take());
  ASSERT_TRUE(doc.ok());
  // 17 header bytes, 7 for the string record (type, id, prefix, one character) and 1 for the end
  // record give 25; the two trailing bytes do not count.
  EXPECT_EQ(doc.value().endOffset, 25u);
}

struct HostileCase {
  const char* name;
  Bytes bytes;
  // The exact offset the error must report, while messagePart need only occur somewhere in the
  // message.
  std::size_t offset;
  const char* messagePart;
};

// A class record "C" (id 1) with one Object member whose value follows.
Builder OneMemberClass() {
  Builder b;
  // The class record takes 14 bytes: type 1, id 4, "C" 2, count 4, "m" 2, member type 1. The
  // member value therefore starts at 17 + 14 = 31, the offset expected by the cases built on this.
  b.Header(1).Class(1, ClassMetadata{"C", 0, true, {MakeMember("m", BinaryType::Object)}});
  return b;
}

std::vector<HostileCase> HostileCases() {
  std::vector<HostileCase> cases;
  // The builder is taken by value because chained calls return a reference to a temporary; Take
  // then empties this copy.
  const auto add = [&](const char* name, Builder b, std::size_t offset, const char* part) {
    cases.push_back({name, b.Take(), offset, part});
  };
  add("empty", Builder(), 0, "empty");
  add("no header", Builder().Byte(0x0C).Int(1), 0, "not a save file");
  add("no end record", Builder().Header(), 17, "end record is missing");
  // The prefix FF FF FF FF 07 decodes to 0x7FFFFFFF, the largest length that fits a signed 32-bit
  // integer, so it passes as a number and fails against the remaining bytes. The fault is placed
  // at the prefix, 17 + 1 + 4 = 22.
  add("string longer than the data", Builder().Header().Byte(6).Int(1).Byte(0xFF).Byte(0xFF).Byte(0xFF).Byte(0xFF).Byte(0x07), 22,
      "runs past the end");
  // Five bytes of 7 bits already cover 32 bits, so a fifth byte that still announces another is
  // refused.
  add("length prefix of six bytes", Builder().Header().Byte(6).Int(1).Byte(0x80).Byte(0x80).Byte(0x80).Byte(0x80).Byte(0x80).Byte(0),
      22, "out of range");
  // C0 AF is an overlong encoding of "/", which strict UTF-8 forbids. The offset is that of the
  // text, one past its prefix.
  add("invalid UTF-8", Builder().Header().Byte(6).Int(1).Byte(2).Byte(0xC0).Byte(0xAF).End(), 23, "not valid UTF-8");
  add("huge member count", Builder().Header().Byte(4).Int(1).Text("C").Int(0x7FFFFFFF), 24, "member count");
  add("negative member count", Builder().Header().Byte(4).Int(1).Text("C").Int(-1), 24, "negative");
  add("invalid member type", Builder().Header().Byte(4).Int(1).Text("C").Int(1).Text("m").Byte(9), 30, "invalid member type 9");
  add("String as a primitive member", Builder().Header().Byte(4).Int(1).Text("C").Int(1).Text("m").Byte(0).Byte(18), 31,
      "invalid primitive type 18");
  add("huge array", Builder().Header().ObjectArray(1, 0x7FFFFFFF), 17, "more than");
  // 100000 elements stay below the default maxValues of 1048576, so it is the 800000 bytes they
  // need, against 4 present, that cause the refusal.
  add("huge primitive array",
      Builder().Header().Byte(15).Int(1).Int(100000).Byte(static_cast<std::uint8_t>(PrimitiveType::Int64)).Int(0), 17,
      "runs past the end");
  add("rank zero", Builder().Header().Byte(7).Int(1).Byte(0).Int(0), 23, "invalid array rank 0");
  // Each length is acceptable alone, but the product is 2^32, which would wrap to 0 in 32 bits.
  // The fault is at the second length, where the product becomes too large.
  add("overflowing rectangular array", Builder().Header().Byte(7).Int(1).Byte(2).Int(2).Int(0x10000).Int(0x10000), 31, "too large");
  add("null run past the array", Builder().Header().ObjectArray(1, 2).Byte(14).Int(0x7FFFFFFF), 26, "overruns");
  add("null run in a member", OneMemberClass().Byte(13).Byte(3), 31, "outside an array");
  add("dangling metadata", Builder().Header().Byte(1).Int(1).Int(5), 22, "has none");
  add("undefined library", Builder().Header().Byte(5).Int(1).Text("C").Int(0).Int(9), 28, "does not define");
  add("unknown record", Builder().Header().Byte(0x30), 17, "unexpected record type 48");
  add("remoting record", Builder().Header().Byte(21), 17, "remoting");
  add("header as a value", OneMemberClass().Byte(0), 31, "a value is missing");
  add("id used twice", Builder().Header().String(1, "a").String(1, "b"), 24, "used twice");
  {
    Builder deep;
    deep.Header();
    // Each array header is 9 bytes and its single element is the next array. With maxDepth 32, the
    // outermost array and 32 nested ones are accepted, so the fault is at index 33.
    for (int i = 0; i < 1000; ++i) deep.ObjectArray(i + 1, 1);
    add("deep nesting", std::move(deep), 17 + 9 * 33, "nested too deeply");
  }
  return cases;
}

TEST(NrbfReader, HostileInputsAreRefusedAtTheFault) {
  for (HostileCase& c : HostileCases()) {
    const auto doc = ReadNrbf(c.bytes);
    // ASSERT ends the test here, since an accepted input has no error for the checks below to
    // read.
    ASSERT_FALSE(doc.ok()) << c.name;
    EXPECT_EQ(doc.error().offset, c.offset) << c.name << ": " << doc.error().Describe();
    EXPECT_NE(doc.error().message.find(c.messagePart), std::string::npos) << c.name << ": " << doc.error().Describe();
  }
}

TEST(NrbfReader, LimitsBoundObjectsValuesAndSize) {
  Builder b;
  b.Header();
  for (int i = 1; i <= 10; ++i) b.String(i, "s");
  b.End();
  const Bytes bytes = b.Take();
  // With default limits the same 88 bytes are readable, so the failures below come from the
  // lowered limits alone.
  EXPECT_TRUE(ReadNrbf(bytes).ok());
  ReadLimits fewObjects;
  fewObjects.maxObjects = 5;
  EXPECT_NE(ReadNrbf(bytes, fewObjects).error().message.find("more than 5 objects"), std::string::npos);
  ReadLimits small;
  small.maxBytes = 20;
  EXPECT_NE(ReadNrbf(bytes, small).error().message.find("more than the 20"), std::string::npos);
  ReadLimits fewValues;
  fewValues.maxValues = 3;
  // The null run takes only 5 bytes yet stands for 4 values, so nulls must count towards maxValues
  // or a tiny input could expand without bound.
  EXPECT_FALSE(ReadNrbf(Builder().Header().ObjectArray(1, 4).Byte(14).Int(4).End().Take(), fewValues).ok());
}

}  // namespace
}  // namespace fm::nrbf
