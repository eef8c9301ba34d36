// Record-by-record reader of the binary object-graph format. Every read goes through a few
// checked primitives (ReadByte, ReadInt32, ReadString, ...) that fail with the offset where
// the data ran out or went wrong; counts are checked against the bytes left and the limits
// before anything is reserved, and nesting is bounded, so the reader's time and memory grow
// only with the input's length.
#include "meta/nrbf_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "meta/utf8.h"

namespace fm::nrbf {

std::int32_t Value::AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }

float Value::AsSingle() const {
  const auto raw = static_cast<std::uint32_t>(bits);
  float result;
  std::memcpy(&result, &raw, sizeof result);
  return result;
}

const Object* NrbfDocument::Find(std::int32_t id) const {
  const auto it = indexById_.find(id);
  return it == indexById_.end() ? nullptr : &objects[it->second];
}

const ClassMetadata& NrbfDocument::ClassOf(const Object& object) const {
  return classes.at(object.metadata);
}

const Value* NrbfDocument::Member(const Object& object, std::string_view name) const {
  if (object.kind != Object::Kind::Class) return nullptr;
  const ClassMetadata& metadata = ClassOf(object);
  for (std::size_t i = 0; i < metadata.members.size() && i < object.values.size(); ++i) {
    if (metadata.members[i].name == name) return &object.values[i];
  }
  return nullptr;
}

const Object* NrbfDocument::Resolve(const Value& value) const {
  return value.kind == Value::Kind::Reference ? Find(value.reference) : nullptr;
}

bool NrbfDocument::Add(Object object) {
  const auto [it, inserted] = indexById_.emplace(object.id, objects.size());
  if (!inserted) return false;
  objects.push_back(std::move(object));
  return true;
}

namespace {

constexpr int kMaxRank = 32;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Byte size of a fixed-size primitive, 0 for the variable-size ones (Char, Decimal).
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

bool IsValuePrimitive(std::uint8_t code) {
  return (code >= 1 && code <= 16 && code != 4);
}

class Parser {
 public:
  Parser(std::span<const std::uint8_t> data, const ReadLimits& limits) : data_(data), limits_(limits) {}

  ReadResult<NrbfDocument> Run() {
    if (ReadGraph()) return std::move(doc_);
    return std::move(*error_);
  }

 private:
  bool ReadGraph() {
    if (data_.empty()) return Fail(0, "the file is empty");
    if (data_.size() > limits_.maxBytes) {
      return Fail(0, "the file is " + std::to_string(data_.size()) + " bytes, more than the " +
                         std::to_string(limits_.maxBytes) + " a save file may have");
    }
    if (!ReadHeader()) return false;
    for (;;) {
      const std::size_t start = pos_;
      std::uint8_t code;
      if (!ReadByte(code, "the next record (the end record is missing)")) return false;
      const auto type = static_cast<RecordType>(code);
      if (type == RecordType::MessageEnd) {
        doc_.endOffset = pos_;
        return true;
      }
      if (type == RecordType::BinaryLibrary) {
        if (!ReadLibrary()) return false;
        continue;
      }
      std::int32_t id;
      if (!ReadObject(type, start, 0, id)) return false;
    }
  }

  // --- Checked primitives -------------------------------------------------------------

  bool Fail(std::size_t at, std::string message) {
    if (!error_) error_ = ReadError{std::move(message), at};
    return false;
  }

  std::size_t Remaining() const { return data_.size() - pos_; }

  bool Need(std::size_t count, std::string_view what) {
    if (Remaining() >= count) return true;
    return Fail(pos_, "the data ends while reading " + std::string(what));
  }

  bool ReadByte(std::uint8_t& out, std::string_view what) {
    if (!Need(1, what)) return false;
    out = data_[pos_++];
    return true;
  }

  bool ReadLittleEndian(std::size_t size, std::uint64_t& out, std::string_view what) {
    if (!Need(size, what)) return false;
    out = 0;
    for (std::size_t i = 0; i < size; ++i) out |= std::uint64_t{data_[pos_ + i]} << (8 * i);
    pos_ += size;
    return true;
  }

  bool ReadInt32(std::int32_t& out, std::string_view what) {
    std::uint64_t bits;
    if (!ReadLittleEndian(4, bits, what)) return false;
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return true;
  }

  bool ReadCount(std::int32_t& out, std::string_view what) {
    const std::size_t start = pos_;
    if (!ReadInt32(out, what)) return false;
    if (out < 0) return Fail(start, std::string(what) + " is negative (" + std::to_string(out) + ")");
    return true;
  }

  // A length-prefixed UTF-8 string: a 7-bit varint byte length of 1 to 5 bytes, then the bytes.
  bool ReadString(std::string& out, std::string_view what) {
    const std::size_t start = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      std::uint8_t byte;
      if (!ReadByte(byte, what)) return false;
      if (i == 4) {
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

  bool ReadPrimitiveType(PrimitiveType& out, std::string_view what) {
    const std::size_t start = pos_;
    std::uint8_t code;
    if (!ReadByte(code, what)) return false;
    if (!IsValuePrimitive(code)) return Fail(start, "invalid primitive type " + std::to_string(code) + " for " + std::string(what));
    out = static_cast<PrimitiveType>(code);
    return true;
  }

  // A primitive value without record header, as members and primitive arrays hold them.
  bool ReadPrimitive(PrimitiveType type, Value& out) {
    out.kind = Value::Kind::Primitive;
    out.primitive = type;
    out.bits = 0;
    if (const std::size_t size = FixedSize(type)) return ReadLittleEndian(size, out.bits, "a primitive value");
    if (type == PrimitiveType::Decimal) {
      std::string text;
      return ReadString(text, "a decimal value");
    }
    // Char: one UTF-8 encoded character.
    const std::size_t start = pos_;
    std::uint8_t lead;
    if (!ReadByte(lead, "a character value")) return false;
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    pos_ = start;
    if (!Need(length, "a character value")) return false;
    const std::string_view bytes(reinterpret_cast<const char*>(data_.data() + start), length);
    if (FindInvalidUtf8(bytes)) return Fail(start, "a character value is not valid UTF-8");
    for (std::size_t i = 0; i < length; ++i) out.bits = (out.bits << 8) | data_[start + i];
    pos_ = start + length;
    return true;
  }

  bool CountValues(std::size_t count, std::size_t at) {
    if (count <= limits_.maxValues - valueCount_) {
      valueCount_ += count;
      return true;
    }
    return Fail(at, "the file holds more than " + std::to_string(limits_.maxValues) + " values");
  }

  bool AddObject(Object object) {
    const std::size_t at = object.offset;
    const std::int32_t id = object.id;
    if (doc_.objects.size() >= limits_.maxObjects) {
      return Fail(at, "the file holds more than " + std::to_string(limits_.maxObjects) + " objects");
    }
    if (!doc_.Add(std::move(object))) return Fail(at, "object id " + std::to_string(id) + " is used twice");
    return true;
  }

  // --- Records ----------------------------------------------------------------------------

  bool ReadHeader() {
    std::uint8_t code;
    if (!ReadByte(code, "the header")) return false;
    if (code != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      return Fail(0, "this is not a save file: it does not begin with a serialisation header");
    }
    // The header id and the version (always 1.0) are not checked: the platform's own reader
    // ignores them, and damage there should not cost a player the whole store.
    std::int32_t headerId, major, minor;
    return ReadInt32(doc_.rootId, "the header") && ReadInt32(headerId, "the header") &&
           ReadInt32(major, "the header") && ReadInt32(minor, "the header");
  }

  bool ReadLibrary() {
    const std::size_t start = pos_ - 1;
    std::int32_t id;
    std::string name;
    if (!ReadInt32(id, "a library record") || !ReadString(name, "a library name")) return false;
    if (doc_.libraries.size() >= limits_.maxObjects) return Fail(start, "the file names too many libraries");
    if (!doc_.libraries.emplace(id, std::move(name)).second) {
      return Fail(start, "library id " + std::to_string(id) + " is used twice");
    }
    return true;
  }

  bool ReadAdditionalInfo(MemberInfo& member) {
    switch (member.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        return ReadPrimitiveType(member.primitive, "member " + Quoted(member.name));
      case BinaryType::SystemClass:
        return ReadString(member.className, "a class name");
      case BinaryType::Class:
        return ReadString(member.className, "a class name") && ReadInt32(member.libraryId, "a library id");
      default:
        return true;
    }
  }

  bool ReadBinaryType(BinaryType& out) {
    const std::size_t start = pos_;
    std::uint8_t code;
    if (!ReadByte(code, "a member type")) return false;
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      return Fail(start, "invalid member type " + std::to_string(code));
    }
    out = static_cast<BinaryType>(code);
    return true;
  }

  bool ReadClass(RecordType type, std::size_t start, int depth, std::int32_t& id) {
    Object object;
    object.kind = Object::Kind::Class;
    object.offset = start;
    std::uint32_t metadataIndex;
    if (type == RecordType::ClassWithId) {
      std::int32_t metadataId;
      const std::size_t metadataAt = pos_ + 4;
      if (!ReadInt32(object.id, "a class record") || !ReadInt32(metadataId, "a class record")) return false;
      const auto it = metadataByObject_.find(metadataId);
      if (it == metadataByObject_.end()) {
        return Fail(metadataAt, "class record refers to metadata of object " + std::to_string(metadataId) + ", which has none");
      }
      metadataIndex = it->second;
    } else {
      ClassMetadata metadata;
      metadata.hasTypes = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
      std::int32_t memberCount;
      if (!ReadInt32(object.id, "a class record") || !ReadString(metadata.name, "a class name") ||
          !ReadCount(memberCount, "the member count")) {
        return false;
      }
      // Each member name takes at least one byte, so a count beyond the data is damage.
      if (static_cast<std::size_t>(memberCount) > Remaining()) {
        return Fail(pos_ - 4, "member count " + std::to_string(memberCount) + " runs past the end of the data");
      }
      metadata.members.resize(static_cast<std::size_t>(memberCount));
      for (MemberInfo& member : metadata.members) {
        if (!ReadString(member.name, "a member name")) return false;
      }
      if (metadata.hasTypes) {
        for (MemberInfo& member : metadata.members) {
          if (!ReadBinaryType(member.type)) return false;
        }
        for (MemberInfo& member : metadata.members) {
          if (!ReadAdditionalInfo(member)) return false;
        }
      }
      if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
        const std::size_t libraryAt = pos_;
        if (!ReadInt32(metadata.libraryId, "a library id")) return false;
        if (!doc_.libraries.contains(metadata.libraryId)) {
          return Fail(libraryAt, "class " + Quoted(metadata.name) + " names library " +
                                     std::to_string(metadata.libraryId) + ", which the file does not define");
        }
      }
      metadataIndex = static_cast<std::uint32_t>(doc_.classes.size());
      doc_.classes.push_back(std::move(metadata));
      metadataByObject_[object.id] = metadataIndex;
    }
    object.metadata = metadataIndex;
    id = object.id;
    // Values may nest further objects, which are added first; the class joins the document
    // when its members are complete.
    const std::size_t memberCount = doc_.classes[metadataIndex].members.size();
    if (!CountValues(memberCount, start)) return false;
    object.values.resize(memberCount);
    for (std::size_t i = 0; i < memberCount; ++i) {
      // Copy what is needed: nested class records may grow doc_.classes.
      const MemberInfo& member = doc_.classes[metadataIndex].members[i];
      const BinaryType memberType = member.type;
      const PrimitiveType primitive = member.primitive;
      const bool ok = memberType == BinaryType::Primitive ? ReadPrimitive(primitive, object.values[i])
                                                          : ReadValue(object.values[i], depth, nullptr);
      if (!ok) return false;
    }
    return AddObject(std::move(object));
  }

  bool ReadArray(RecordType type, std::size_t start, int depth, std::int32_t& id) {
    Object object;
    object.kind = Object::Kind::Array;
    object.offset = start;
    if (!ReadInt32(object.id, "an array record")) return false;
    id = object.id;
    std::size_t length = 0;
    BinaryType itemType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
    if (type == RecordType::BinaryArray) {
      std::uint8_t shape;
      std::int32_t rank;
      const std::size_t shapeAt = pos_;
      if (!ReadByte(shape, "an array record")) return false;
      if (shape > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
        return Fail(shapeAt, "invalid array shape " + std::to_string(shape));
      }
      const std::size_t rankAt = pos_;
      if (!ReadInt32(rank, "an array rank")) return false;
      if (rank < 1 || rank > kMaxRank) return Fail(rankAt, "invalid array rank " + std::to_string(rank));
      length = 1;
      for (std::int32_t r = 0; r < rank; ++r) {
        std::int32_t extent;
        const std::size_t extentAt = pos_;
        if (!ReadCount(extent, "an array length")) return false;
        if (extent != 0 && length > limits_.maxValues / static_cast<std::size_t>(extent)) {
          return Fail(extentAt, "the array is too large");
        }
        length *= static_cast<std::size_t>(extent);
      }
      const auto arrayShape = static_cast<BinaryArrayType>(shape);
      if (arrayShape == BinaryArrayType::SingleOffset || arrayShape == BinaryArrayType::JaggedOffset ||
          arrayShape == BinaryArrayType::RectangularOffset) {
        for (std::int32_t r = 0; r < rank; ++r) {
          std::int32_t lowerBound;
          if (!ReadInt32(lowerBound, "an array lower bound")) return false;
        }
      }
      MemberInfo item;
      if (!ReadBinaryType(item.type) || !ReadAdditionalInfo(item)) return false;
      itemType = item.type;
      primitive = item.primitive;
    } else {
      std::int32_t count;
      if (!ReadCount(count, "an array length")) return false;
      length = static_cast<std::size_t>(count);
      if (type == RecordType::ArraySinglePrimitive) {
        if (!ReadPrimitiveType(primitive, "array elements")) return false;
        itemType = BinaryType::Primitive;
      }
    }
    if (!CountValues(length, start)) return false;
    if (itemType == BinaryType::Primitive) {
      // Every element takes at least its fixed size (or one byte), so check before reserving.
      const std::size_t least = std::max<std::size_t>(FixedSize(primitive), 1);
      if (length > Remaining() / least) return Fail(start, "array of " + std::to_string(length) + " elements runs past the end of the data");
      object.values.resize(length);
      for (Value& value : object.values) {
        if (!ReadPrimitive(primitive, value)) return false;
      }
    } else {
      object.values.reserve(std::min(length, Remaining()));
      while (object.values.size() < length) {
        std::uint32_t nullRun = 0;
        Value value;
        const std::size_t elementAt = pos_;
        if (!ReadValue(value, depth, &nullRun)) return false;
        if (nullRun > length - object.values.size()) {
          return Fail(elementAt, "a run of " + std::to_string(nullRun) + " nulls overruns the array");
        }
        object.values.resize(object.values.size() + std::max<std::uint32_t>(nullRun, 1), value);
      }
    }
    return AddObject(std::move(object));
  }

  // Any record that defines an object: class instances, strings and arrays.
  bool ReadObject(RecordType type, std::size_t start, int depth, std::int32_t& id) {
    if (depth > limits_.maxDepth) return Fail(start, "objects are nested too deeply");
    switch (type) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        return ReadClass(type, start, depth, id);
      case RecordType::BinaryObjectString: {
        Object object;
        object.kind = Object::Kind::String;
        object.offset = start;
        if (!ReadInt32(object.id, "a string record") || !ReadString(object.text, "a string")) return false;
        id = object.id;
        return AddObject(std::move(object));
      }
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return ReadArray(type, start, depth, id);
      case RecordType::MethodCall:
      case RecordType::MethodReturn:
        return Fail(start, "remoting call records have no place in a save file");
      default:
        return Fail(start, "unexpected record type " + std::to_string(static_cast<int>(type)));
    }
  }

  // A value written as a record: null, a reference, a typed primitive or an inline object.
  // Inside arrays (nullRun given) a run of nulls may stand for several elements.
  bool ReadValue(Value& out, int depth, std::uint32_t* nullRun) {
    for (;;) {
      const std::size_t start = pos_;
      std::uint8_t code;
      if (!ReadByte(code, "a value")) return false;
      const auto type = static_cast<RecordType>(code);
      switch (type) {
        case RecordType::BinaryLibrary:
          if (!ReadLibrary()) return false;
          continue;
        case RecordType::ObjectNull:
          out = Value{};
          return true;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (!nullRun) return Fail(start, "a run of nulls outside an array");
          std::uint32_t count;
          if (type == RecordType::ObjectNullMultiple256) {
            std::uint8_t small;
            if (!ReadByte(small, "a run of nulls")) return false;
            count = small;
          } else {
            std::int32_t large;
            if (!ReadCount(large, "a run of nulls")) return false;
            count = static_cast<std::uint32_t>(large);
          }
          if (count == 0) return Fail(start, "an empty run of nulls");
          *nullRun = count;
          out = Value{};
          return true;
        }
        case RecordType::MemberReference:
          out = Value{};
          out.kind = Value::Kind::Reference;
          return ReadInt32(out.reference, "a reference");
        case RecordType::MemberPrimitiveTyped: {
          PrimitiveType primitive;
          return ReadPrimitiveType(primitive, "a typed value") && ReadPrimitive(primitive, out);
        }
        case RecordType::SerializedStreamHeader:
        case RecordType::MessageEnd:
          return Fail(start, "a value is missing (found record type " + std::to_string(code) + ")");
        default: {
          out = Value{};
          out.kind = Value::Kind::Reference;
          return ReadObject(type, start, depth + 1, out.reference);
        }
      }
    }
  }

  std::span<const std::uint8_t> data_;
  ReadLimits limits_;
  std::size_t pos_ = 0;
  std::size_t valueCount_ = 0;
  NrbfDocument doc_;
  std::unordered_map<std::int32_t, std::uint32_t> metadataByObject_;
  std::optional<ReadError> error_;
};

}  // namespace

ReadResult<NrbfDocument> ReadNrbf(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  return Parser(bytes, limits).Run();
}

}  // namespace fm::nrbf
