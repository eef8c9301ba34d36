// Reads a binary object graph ([MS-NRBF]) from untrusted bytes into a flat document of
// objects addressed by id. Every length, count and id is checked against the data and against
// fixed limits, so no input can crash the reader, stall it or make it allocate without bound.
// What the objects mean is left to the caller (see save_file.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "meta/nrbf_format.h"
#include "meta/read_result.h"

namespace fm::nrbf {

/// Limits the reader enforces on any input, far above what a save file needs.
struct ReadLimits {
  std::size_t maxBytes = 4u << 20;      ///< Largest input accepted.
  std::size_t maxObjects = 1u << 19;    ///< Objects (class instances, strings, arrays).
  std::size_t maxValues = 1u << 20;     ///< Member values and array elements, nulls included.
  int maxDepth = 32;                    ///< Objects written inline inside one another.
};

/// A member value or array element.
struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::Null;  ///< For Primitive.
  std::int32_t reference = 0;                     ///< Object id, for Reference.
  std::uint64_t bits = 0;  ///< The primitive's little-endian payload (raw UTF-8 bytes for Char).

  /// True for a primitive of the given type.
  bool Is(PrimitiveType type) const { return kind == Kind::Primitive && primitive == type; }
  /// The payload as a 32-bit signed integer; meaningful for Int32.
  std::int32_t AsInt32() const;
  /// The payload as a 32-bit float; meaningful for Single.
  float AsSingle() const;
};

/// An object of the graph: a class instance, a string or an array.
struct Object {
  enum class Kind : std::uint8_t { Class, String, Array };
  Kind kind = Kind::Class;
  std::int32_t id = 0;
  std::size_t offset = 0;       ///< Where its record starts.
  std::uint32_t metadata = 0;   ///< Index into NrbfDocument::classes, for Class.
  std::string text;             ///< For String.
  std::vector<Value> values;    ///< Member values in metadata order, or array elements.
};

/// Every object of one serialised graph.
class NrbfDocument {
 public:
  std::int32_t rootId = 0;                                   ///< The id the header names as the root.
  std::size_t endOffset = 0;                                 ///< Offset just past the end record.
  std::vector<ClassMetadata> classes;                        ///< Every class record's metadata.
  std::unordered_map<std::int32_t, std::string> libraries;   ///< Library names by library id.
  std::vector<Object> objects;                               ///< Every object, in completion order.

  /// The object with this id, or nullptr.
  const Object* Find(std::int32_t id) const;
  /// The class metadata of a class object.
  const ClassMetadata& ClassOf(const Object& object) const;
  /// The value of the named member of a class object, or nullptr when it has none.
  const Value* Member(const Object& object, std::string_view name) const;
  /// The object a value refers to, or nullptr when it is no reference or dangles.
  const Object* Resolve(const Value& value) const;

  /// Registers an object under its id; false when the id is taken.
  bool Add(Object object);

 private:
  std::unordered_map<std::int32_t, std::size_t> indexById_;
};

/// Reads one object graph: header, records, end record. Bytes after the end record are
/// ignored. Fails with the offset of the first fault.
ReadResult<NrbfDocument> ReadNrbf(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace fm::nrbf
