/*
 * Decodes the basic values of the format from a byte span: integers, length-prefixed strings and
 * primitives. Bounds are checked through Need or Remaining before bytes are touched. The larger
 * reads are built from the smaller ones and note their start first, so an error found later can
 * point back to where the value began. After a failure the position may lie inside a value, so the
 * caller has to stop reading.
 */
#include "meta/nrbf_cursor.h"

#include "meta/utf8.h"

namespace fm::nrbf {
namespace {

// Code 4 has no enumerator, and 17 and 18 (Null and String) lie beyond the upper bound.
bool IsValuePrimitive(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

}  // namespace

std::size_t FixedSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 0;
  }
}

bool NrbfCursor::Fail(std::size_t at, std::string message) {
  if (!error_) error_ = ReadError{std::move(message), at};
  return false;
}

bool NrbfCursor::Need(std::size_t count, std::string_view what) {
  // Comparing with what is left, instead of adding count to pos_, avoids overflow for a huge
  // count.
  if (Remaining() >= count) return true;
  return Fail(pos_, "the data ends while reading " + std::string(what));
}

bool NrbfCursor::ReadByte(std::uint8_t& out, std::string_view what) {
  if (!Need(1, what)) return false;
  out = data_[pos_++];
  return true;
}

bool NrbfCursor::ReadLittleEndian(std::size_t size, std::uint64_t& out, std::string_view what) {
  if (!Need(size, what)) return false;
  out = 0;
  // The first byte is the lowest: 2C 01 gives 0x2C + (0x01 << 8) = 300.
  for (std::size_t i = 0; i < size; ++i) out |= std::uint64_t{data_[pos_ + i]} << (8 * i);
  pos_ += size;
  return true;
}

bool NrbfCursor::ReadInt32(std::int32_t& out, std::string_view what) {
  std::uint64_t bits;
  if (!ReadLittleEndian(4, bits, what)) return false;
  out = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
  return true;
}

bool NrbfCursor::ReadCount(std::int32_t& out, std::string_view what) {
  const std::size_t start = pos_;
  if (!ReadInt32(out, what)) return false;
  if (out < 0) return Fail(start, std::string(what) + " is negative (" + std::to_string(out) + ")");
  return true;
}

bool NrbfCursor::ReadString(std::string& out, std::string_view what) {
  const std::size_t start = pos_;
  std::uint32_t length = 0;
  for (int i = 0;; ++i) {
    std::uint8_t byte;
    if (!ReadByte(byte, what)) return false;
    if (i == 4) {
      // Four bytes have supplied 28 bits, so the fifth may add three more. The mask refuses a
      // continuation bit and higher bits, which keeps the length at or below 2147483647.
      if (byte & 0xF8) return Fail(start, "the length of " + std::string(what) + " is out of range");
      length |= std::uint32_t{byte} << 28;
      break;
    }
    length |= std::uint32_t{byte & 0x7Fu} << (7 * i);
    if (!(byte & 0x80)) break;
  }
  if (length > Remaining()) {
    return Fail(start, std::string(what) + " of " + std::to_string(length) + " bytes runs past the end of the data");
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data_.data() + pos_), length);
  if (const auto bad = FindInvalidUtf8(bytes)) {
    return Fail(pos_ + *bad, std::string(what) + " is not valid UTF-8");
  }
  out.assign(bytes);
  pos_ += length;
  return true;
}

bool NrbfCursor::ReadPrimitiveType(PrimitiveType& out, std::string_view what) {
  const std::size_t start = pos_;
  std::uint8_t code;
  if (!ReadByte(code, what)) return false;
  if (!IsValuePrimitive(code)) return Fail(start, "invalid primitive type " + std::to_string(code) + " for " + std::string(what));
  out = static_cast<PrimitiveType>(code);
  return true;
}

bool NrbfCursor::ReadPrimitive(PrimitiveType type, Value& out) {
  out.kind = Value::Kind::Primitive;
  out.primitive = type;
  out.bits = 0;
  if (const std::size_t size = FixedSize(type)) return ReadLittleEndian(size, out.bits, "a primitive value");
  // The decimal's text is checked as a string and then dropped, so out.bits stays 0.
  if (type == PrimitiveType::Decimal) {
    std::string text;
    return ReadString(text, "a decimal value");
  }
  // Char: one UTF-8 encoded character.
  const std::size_t start = pos_;
  std::uint8_t lead;
  if (!ReadByte(lead, "a character value")) return false;
  // A lead byte of 0x80 to 0xBF cannot start a character. It counts as two bytes here and the
  // UTF-8 check below refuses it.
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  pos_ = start;
  if (!Need(length, "a character value")) return false;
  const std::string_view bytes(reinterpret_cast<const char*>(data_.data() + start), length);
  if (FindInvalidUtf8(bytes)) return Fail(start, "a character value is not valid UTF-8");
  // The encoded bytes are packed in order, not decoded to a code point: C3 A9 becomes 0xC3A9.
  for (std::size_t i = 0; i < length; ++i) out.bits = (out.bits << 8) | data_[start + i];
  pos_ = start + length;
  return true;
}

}  // namespace fm::nrbf
