// Writes the records of the binary object-graph format ([MS-NRBF]). The writer only encodes;
// which records make up a graph, and their ids, are the caller's choice (see save_file.cpp).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "meta/nrbf_format.h"

namespace fm::nrbf {

/// Appends encoded records to a byte buffer.
class NrbfWriter {
 public:
  /// The serialisation header naming the root object.
  void WriteHeader(std::int32_t rootId);
  /// A library record.
  void WriteLibrary(std::int32_t libraryId, std::string_view name);
  /// A class record with its full metadata: ClassWithMembersAndTypes when the class names a
  /// library, SystemClassWithMembersAndTypes otherwise. Its member values follow.
  void WriteClassWithMetadata(std::int32_t objectId, const ClassMetadata& metadata);
  /// A class record reusing the metadata of an earlier class record. Its member values follow.
  void WriteClassWithId(std::int32_t objectId, std::int32_t metadataId);
  /// A string object.
  void WriteString(std::int32_t objectId, std::string_view text);
  /// A reference to an object written elsewhere.
  void WriteReference(std::int32_t objectId);
  /// A null value.
  void WriteNull();
  /// A single-dimension array of `length` elements typed as `itemClass`, a system class.
  /// Its elements follow.
  void WriteSystemClassArray(std::int32_t objectId, std::int32_t length, std::string_view itemClass);
  /// The end record.
  void WriteMessageEnd();

  /// A raw 32-bit integer (a primitive member value).
  void WriteInt32(std::int32_t value);
  /// A raw 32-bit float (a primitive member value).
  void WriteSingle(float value);

  /// The bytes written so far.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  /// Takes the bytes written so far.
  std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

 private:
  void WriteRecordType(RecordType type);
  void WriteByte(std::uint8_t value);
  void WriteLengthPrefixed(std::string_view text);

  std::vector<std::uint8_t> bytes_;
};

}  // namespace fm::nrbf
