/*
 * Encodes graph records by appending to one growing buffer, bytes_. Record methods write a type
 * byte first and then their fields in a fixed order, with integers little-endian and strings
 * length-prefixed. WriteInt32 and WriteSingle add no type byte when called directly, so they suit
 * only values whose type the preceding metadata declares. Nothing here tracks ids or counts: after
 * a class or array record the caller must write exactly the values it announced.
 */
#include "meta/nrbf_writer.h"

#include <cassert>
#include <cstring>

namespace fm::nrbf {

void NrbfWriter::WriteByte(std::uint8_t value) { bytes_.push_back(value); }

void NrbfWriter::WriteRecordType(RecordType type) { WriteByte(static_cast<std::uint8_t>(type)); }

void NrbfWriter::WriteInt32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // Shifting the unsigned copy gives lowest byte first on any host: 0x1234 becomes 34 12 00 00.
  for (int i = 0; i < 4; ++i) WriteByte(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void NrbfWriter::WriteSingle(float value) {
  std::uint32_t bits;
  // Copies the bit pattern rather than converting the number, so 1.0f is written as 00 00 80 3F.
  std::memcpy(&bits, &value, sizeof bits);
  WriteInt32(static_cast<std::int32_t>(bits));
}

// The byte length as a 7-bit varint (low bits first, high bit = more follows), then the bytes.
void NrbfWriter::WriteLengthPrefixed(std::string_view text) {
  assert(text.size() <= INT32_MAX);
  auto length = static_cast<std::uint32_t>(text.size());
  // The narrowing cast keeps the low 7 bits plus the continuation bit. Length 300 gives AC, then
  // 300 >> 7 = 2 gives 02; an empty string skips the loop and writes a single 00.
  while (length >= 0x80) {
    WriteByte(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  WriteByte(static_cast<std::uint8_t>(length));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void NrbfWriter::WriteHeader(std::int32_t rootId) {
  WriteRecordType(RecordType::SerializedStreamHeader);
  WriteInt32(rootId);
  WriteInt32(-1);  // header id
  WriteInt32(1);   // major version
  WriteInt32(0);   // minor version
}

void NrbfWriter::WriteLibrary(std::int32_t libraryId, std::string_view name) {
  WriteRecordType(RecordType::BinaryLibrary);
  WriteInt32(libraryId);
  WriteLengthPrefixed(name);
}

void NrbfWriter::WriteClassWithMetadata(std::int32_t objectId, const ClassMetadata& metadata) {
  // The layout below includes member types, so metadata without them cannot be written by this
  // method.
  assert(metadata.hasTypes);
  const bool system = metadata.libraryId == 0;
  WriteRecordType(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
  WriteInt32(objectId);
  WriteLengthPrefixed(metadata.name);
  WriteInt32(static_cast<std::int32_t>(metadata.members.size()));
  // Members are laid out by column: all names, then all type bytes, then the extra details, in the
  // same member order each time.
  for (const MemberInfo& member : metadata.members) WriteLengthPrefixed(member.name);
  for (const MemberInfo& member : metadata.members) WriteByte(static_cast<std::uint8_t>(member.type));
  for (const MemberInfo& member : metadata.members) {
    switch (member.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        WriteByte(static_cast<std::uint8_t>(member.primitive));
        break;
      case BinaryType::SystemClass:
        WriteLengthPrefixed(member.className);
        break;
      case BinaryType::Class:
        WriteLengthPrefixed(member.className);
        WriteInt32(member.libraryId);
        break;
      // Other types, such as Object, are fully described by their type byte.
      default:
        break;
    }
  }
  if (!system) WriteInt32(metadata.libraryId);
}

void NrbfWriter::WriteClassWithId(std::int32_t objectId, std::int32_t metadataId) {
  WriteRecordType(RecordType::ClassWithId);
  WriteInt32(objectId);
  // This is the object id of the earlier class record, not an index into a list of classes.
  WriteInt32(metadataId);
}

void NrbfWriter::WriteString(std::int32_t objectId, std::string_view text) {
  WriteRecordType(RecordType::BinaryObjectString);
  WriteInt32(objectId);
  WriteLengthPrefixed(text);
}

void NrbfWriter::WriteReference(std::int32_t objectId) {
  WriteRecordType(RecordType::MemberReference);
  WriteInt32(objectId);
}

void NrbfWriter::WriteNull() { WriteRecordType(RecordType::ObjectNull); }

void NrbfWriter::WriteSystemClassArray(std::int32_t objectId, std::int32_t length, std::string_view itemClass) {
  WriteRecordType(RecordType::BinaryArray);
  WriteInt32(objectId);
  WriteByte(static_cast<std::uint8_t>(BinaryArrayType::Single));
  WriteInt32(1);  // rank
  WriteInt32(length);
  // The element type and class name are stored once for the whole array, after its length.
  WriteByte(static_cast<std::uint8_t>(BinaryType::SystemClass));
  WriteLengthPrefixed(itemClass);
}

void NrbfWriter::WriteMessageEnd() { WriteRecordType(RecordType::MessageEnd); }

}  // namespace fm::nrbf
