// The vocabulary of the binary object-graph format the save file uses ([MS-NRBF]): record
// types, member types, primitive types and the class metadata shared by reader and writer.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fm::nrbf {

/// The byte that opens every record.
enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

/// How a member or array element is typed, which decides how its value is encoded.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

/// The primitive value types.
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

/// The shapes a BinaryArray record can declare.
enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

/// One member of a class: its name and type (with the extra information its type needs).
struct MemberInfo {
  std::string name;
  BinaryType type = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  ///< For Primitive and PrimitiveArray.
  std::string className;                            ///< For SystemClass and Class.
  std::int32_t libraryId = 0;                       ///< For Class.
};

/// A member description, for writers and tests.
inline MemberInfo MakeMember(std::string name, BinaryType type, PrimitiveType primitive = PrimitiveType::Int32,
                             std::string className = {}) {
  MemberInfo member;
  member.name = std::move(name);
  member.type = type;
  member.primitive = primitive;
  member.className = std::move(className);
  return member;
}

/// A class as a class record describes it; ClassWithId records refer back to one of these.
struct ClassMetadata {
  std::string name;
  std::int32_t libraryId = 0;  ///< The library that defines the class; 0 for system classes.
  bool hasTypes = true;        ///< False for the untyped records, whose members are all Object.
  std::vector<MemberInfo> members;
};

}  // namespace fm::nrbf
