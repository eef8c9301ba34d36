// Checked reads from untrusted bytes for the graph reader: each read either succeeds or
// records the first fault with its byte offset and fails; nothing reads past the data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "meta/nrbf_format.h"
#include "meta/nrbf_reader.h"
#include "meta/read_result.h"

namespace fm::nrbf {

/// A read position in a byte span, with the first error met.
class NrbfCursor {
 public:
  /// Reads from the start of `data`.
  explicit NrbfCursor(std::span<const std::uint8_t> data) : data_(data) {}

  /// Offset of the next byte.
  std::size_t Position() const { return pos_; }
  /// Bytes not yet read.
  std::size_t Remaining() const { return data_.size() - pos_; }
  /// The first error recorded, if any.
  const std::optional<ReadError>& Error() const { return error_; }

  /// Records an error at `at` (the first one wins) and returns false.
  bool Fail(std::size_t at, std::string message);
  /// True when `count` more bytes exist; else fails, naming `what` was being read.
  bool Need(std::size_t count, std::string_view what);
  /// One byte.
  bool ReadByte(std::uint8_t& out, std::string_view what);
  /// A little-endian 32-bit signed integer.
  bool ReadInt32(std::int32_t& out, std::string_view what);
  /// A 32-bit count, which must not be negative.
  bool ReadCount(std::int32_t& out, std::string_view what);
  /// A length-prefixed UTF-8 string: a 7-bit varint byte length of 1 to 5 bytes, then the bytes.
  bool ReadString(std::string& out, std::string_view what);
  /// A primitive type code that stands for a value (not Null or String).
  bool ReadPrimitiveType(PrimitiveType& out, std::string_view what);
  /// A primitive value without record header, as members and primitive arrays hold them.
  bool ReadPrimitive(PrimitiveType type, Value& out);

 private:
  bool ReadLittleEndian(std::size_t size, std::uint64_t& out, std::string_view what);

  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  std::optional<ReadError> error_;
};

/// Byte size of a fixed-size primitive, 0 for the variable-size ones (Char, Decimal).
std::size_t FixedSize(PrimitiveType type);

}  // namespace fm::nrbf
