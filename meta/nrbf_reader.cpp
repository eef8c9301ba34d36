// Record-by-record reader of the binary object-graph format. Every read goes through the
// checked reads of NrbfCursor, which fail with the offset where the data ran out or went
// wrong; counts are checked against the bytes left and the limits before anything is
// reserved, and nesting is bounded, so the reader's time and memory grow only with the
// input's length.
#include "meta/nrbf_reader.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>

#include "meta/nrbf_cursor.h"

namespace fm::nrbf {

// Takes the low 32 bits as signed, so 0xFFFFFFFF gives -1.
std::int32_t Value::AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }

// Reads the low 32 bits as a float by copying the bytes, since a cast would convert the number:
// 0x3F800000 gives 1.0.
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

// Meant for class objects, whose metadata index the reader sets; strings and arrays keep the
// default index. at() throws when the index is out of range.
const ClassMetadata& NrbfDocument::ClassOf(const Object& object) const {
  return classes.at(object.metadata);
}

// Matches names and values by position, so the loop stops at the shorter list. Returns null when
// the object is not a class or has no such member, and the first match if a name occurs twice.
const Value* NrbfDocument::Member(const Object& object, std::string_view name) const {
  if (object.kind != Object::Kind::Class) return nullptr;
  const ClassMetadata& metadata = ClassOf(object);
  for (std::size_t i = 0; i < metadata.members.size() && i < object.values.size(); ++i) {
    if (metadata.members[i].name == name) return &object.values[i];
  }
  return nullptr;
}

// Null also means a reference to an id that no object has: the reader does not check that
// references lead anywhere, so callers must.
const Object* NrbfDocument::Resolve(const Value& value) const {
  return value.kind == Value::Kind::Reference ? Find(value.reference) : nullptr;
}

// The index is taken before the push, so it is the place the object is about to get. With a
// duplicate id the document stays as it was.
bool NrbfDocument::Add(Object object) {
  const auto [it, inserted] = indexById_.emplace(object.id, objects.size());
  if (!inserted) return false;
  objects.push_back(std::move(object));
  return true;
}

namespace {

constexpr int kMaxRank = 32;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Recursive-descent parser for one input. Run drives ReadGraph, which hands top-level objects to
// ReadObject; classes and arrays read their nested values through ReadValue, which goes back to
// ReadObject for objects written inline. A false result passes straight up through the callers,
// and the reason waits in in_. Run moves the document out, so a parser serves for one run.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> data, const ReadLimits& limits) : size_(data.size()), in_(data), limits_(limits) {}

  ReadResult<NrbfDocument> Run() {
    if (ReadGraph()) return std::move(doc_);
    assert(in_.Error());  // every failing read records why
    return in_.Error() ? *in_.Error() : ReadError{"the data cannot be read", in_.Position()};
  }

 private:
  bool ReadGraph() {
    if (size_ == 0) return in_.Fail(0, "the file is empty");
    if (size_ > limits_.maxBytes) {
      return in_.Fail(0, "the file is " + std::to_string(size_) + " bytes, more than the " +
                         std::to_string(limits_.maxBytes) + " a save file may have");
    }
    if (!ReadHeader()) return false;
    // Reads until the end record. Bytes after it are left unread, and endOffset tells where they
    // start.
    for (;;) {
      const std::size_t start = in_.Position();
      std::uint8_t code;
      if (!in_.ReadByte(code, "the next record (the end record is missing)")) return false;
      const auto type = static_cast<RecordType>(code);
      if (type == RecordType::MessageEnd) {
        doc_.endOffset = in_.Position();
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

  bool CountValues(std::size_t count, std::size_t at) {
    // The subtraction cannot wrap, because valueCount_ never exceeds the limit, whereas adding
    // first could. With a limit of 100 and 90 counted, 20 more fails as 20 > 10.
    if (count <= limits_.maxValues - valueCount_) {
      valueCount_ += count;
      return true;
    }
    return in_.Fail(at, "the file holds more than " + std::to_string(limits_.maxValues) + " values");
  }

  bool AddObject(Object object) {
    // Copied first because the object is moved away before the duplicate message is built.
    const std::size_t at = object.offset;
    const std::int32_t id = object.id;
    if (doc_.objects.size() >= limits_.maxObjects) {
      return in_.Fail(at, "the file holds more than " + std::to_string(limits_.maxObjects) + " objects");
    }
    if (!doc_.Add(std::move(object))) return in_.Fail(at, "object id " + std::to_string(id) + " is used twice");
    return true;
  }

  // --- Records ----------------------------------------------------------------------------

  bool ReadHeader() {
    std::uint8_t code;
    if (!in_.ReadByte(code, "the header")) return false;
    if (code != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      return in_.Fail(0, "this is not a save file: it does not begin with a serialisation header");
    }
    // The header id and the version (always 1.0) are not checked: the platform's own reader
    // ignores them, and damage there should not cost a player the whole store.
    std::int32_t headerId, major, minor;
    // Three of the values are read just to move past their 12 bytes. rootId is kept without
    // checking that an object with that id exists.
    return in_.ReadInt32(doc_.rootId, "the header") && in_.ReadInt32(headerId, "the header") &&
           in_.ReadInt32(major, "the header") && in_.ReadInt32(minor, "the header");
  }

  bool ReadLibrary() {
    // Both callers have already read the type byte, so the record began one byte back.
    const std::size_t start = in_.Position() - 1;
    std::int32_t id;
    std::string name;
    if (!in_.ReadInt32(id, "a library record") || !in_.ReadString(name, "a library name")) return false;
    if (doc_.libraries.size() >= limits_.maxObjects) return in_.Fail(start, "the file names too many libraries");
    if (!doc_.libraries.emplace(id, std::move(name)).second) {
      return in_.Fail(start, "library id " + std::to_string(id) + " is used twice");
    }
    return true;
  }

  // Reads what the member's type needs beyond its code: a primitive code, a class name, or a class
  // name with a library id. The other four types have nothing more in the file.
  bool ReadAdditionalInfo(MemberInfo& member) {
    switch (member.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        return in_.ReadPrimitiveType(member.primitive, "member " + Quoted(member.name));
      case BinaryType::SystemClass:
        return in_.ReadString(member.className, "a class name");
      case BinaryType::Class:
        return in_.ReadString(member.className, "a class name") && in_.ReadInt32(member.libraryId, "a library id");
      default:
        return true;
    }
  }

  bool ReadBinaryType(BinaryType& out) {
    const std::size_t start = in_.Position();
    std::uint8_t code;
    if (!in_.ReadByte(code, "a member type")) return false;
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      return in_.Fail(start, "invalid member type " + std::to_string(code));
    }
    out = static_cast<BinaryType>(code);
    return true;
  }

  // Reads an instance in two steps: first find or read the class metadata, then read one value for
  // each member. ClassWithId reuses metadata from an earlier record, while the other four record
  // types bring their own.
  bool ReadClass(RecordType type, std::size_t start, int depth, std::int32_t& id) {
    Object object;
    object.kind = Object::Kind::Class;
    object.offset = start;
    std::uint32_t metadataIndex;
    if (type == RecordType::ClassWithId) {
      std::int32_t metadataId;
      // The metadata id follows the four-byte object id, and this offset points the error at it.
      const std::size_t metadataAt = in_.Position() + 4;
      if (!in_.ReadInt32(object.id, "a class record") || !in_.ReadInt32(metadataId, "a class record")) return false;
      const auto it = metadataByObject_.find(metadataId);
      if (it == metadataByObject_.end()) {
        return in_.Fail(metadataAt, "class record refers to metadata of object " + std::to_string(metadataId) + ", which has none");
      }
      metadataIndex = it->second;
    } else {
      ClassMetadata metadata;
      metadata.hasTypes = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
      std::int32_t memberCount;
      if (!in_.ReadInt32(object.id, "a class record") || !in_.ReadString(metadata.name, "a class name") ||
          !in_.ReadCount(memberCount, "the member count")) {
        return false;
      }
      // Each member name takes at least one byte, so a count beyond the data is damage.
      if (static_cast<std::size_t>(memberCount) > in_.Remaining()) {
        return in_.Fail(in_.Position() - 4, "member count " + std::to_string(memberCount) + " runs past the end of the data");
      }
      metadata.members.resize(static_cast<std::size_t>(memberCount));
      // The file holds all names, then all type codes, then all extra information, so three
      // separate passes are needed. Without types the members keep the default Object type and are
      // read as records.
      for (MemberInfo& member : metadata.members) {
        if (!in_.ReadString(member.name, "a member name")) return false;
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
        const std::size_t libraryAt = in_.Position();
        if (!in_.ReadInt32(metadata.libraryId, "a library id")) return false;
        if (!doc_.libraries.contains(metadata.libraryId)) {
          return in_.Fail(libraryAt, "class " + Quoted(metadata.name) + " names library " +
                                     std::to_string(metadata.libraryId) + ", which the file does not define");
        }
      }
      metadataIndex = static_cast<std::uint32_t>(doc_.classes.size());
      doc_.classes.push_back(std::move(metadata));
      // Registered before the values are read, so that a nested instance of the same class can
      // refer to it, as in a linked list. Only records that carry metadata are registered: a
      // ClassWithId record must name such an object, not another ClassWithId instance.
      metadataByObject_[object.id] = metadataIndex;
    }
    object.metadata = metadataIndex;
    id = object.id;
    // Values may nest further objects, which are added first; the class joins the document
    // when its members are complete.
    const std::size_t memberCount = doc_.classes[metadataIndex].members.size();
    // Counted before the resize: a short ClassWithId record can stand for a class with many
    // members, so its own size does not bound the memory.
    if (!CountValues(memberCount, start)) return false;
    object.values.resize(memberCount);
    for (std::size_t i = 0; i < memberCount; ++i) {
      // Copy what is needed: nested class records may grow doc_.classes.
      const MemberInfo& member = doc_.classes[metadataIndex].members[i];
      const BinaryType memberType = member.type;
      const PrimitiveType primitive = member.primitive;
      // A primitive's type is known from the metadata, so it has no record byte. Other members are
      // records, and the null pointer makes ReadValue refuse a run of nulls, since a member takes
      // one value.
      const bool ok = memberType == BinaryType::Primitive ? in_.ReadPrimitive(primitive, object.values[i])
                                                          : ReadValue(object.values[i], depth, nullptr);
      if (!ok) return false;
    }
    return AddObject(std::move(object));
  }

  // Reads the length and item type in the form the record uses, then the elements. Arrays with
  // several dimensions become one flat list; neither their extents nor their lower bounds are
  // kept.
  bool ReadArray(RecordType type, std::size_t start, int depth, std::int32_t& id) {
    Object object;
    object.kind = Object::Kind::Array;
    object.offset = start;
    if (!in_.ReadInt32(object.id, "an array record")) return false;
    id = object.id;
    std::size_t length = 0;
    // These defaults serve ArraySingleObject and ArraySingleString, whose records name no item
    // type.
    BinaryType itemType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
    if (type == RecordType::BinaryArray) {
      std::uint8_t shape;
      std::int32_t rank;
      const std::size_t shapeAt = in_.Position();
      if (!in_.ReadByte(shape, "an array record")) return false;
      if (shape > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
        return in_.Fail(shapeAt, "invalid array shape " + std::to_string(shape));
      }
      const std::size_t rankAt = in_.Position();
      if (!in_.ReadInt32(rank, "an array rank")) return false;
      if (rank < 1 || rank > kMaxRank) return in_.Fail(rankAt, "invalid array rank " + std::to_string(rank));
      length = 1;
      for (std::int32_t r = 0; r < rank; ++r) {
        std::int32_t extent;
        const std::size_t extentAt = in_.Position();
        if (!in_.ReadCount(extent, "an array length")) return false;
        // Dividing avoids overflow in the product. With a limit of 1000, extents 50 and 30 fail at
        // the second, as 50 > 1000 / 30 = 33. An extent of 0 skips the division and makes the
        // length 0.
        if (extent != 0 && length > limits_.maxValues / static_cast<std::size_t>(extent)) {
          return in_.Fail(extentAt, "the array is too large");
        }
        length *= static_cast<std::size_t>(extent);
      }
      const auto arrayShape = static_cast<BinaryArrayType>(shape);
      if (arrayShape == BinaryArrayType::SingleOffset || arrayShape == BinaryArrayType::JaggedOffset ||
          arrayShape == BinaryArrayType::RectangularOffset) {
        for (std::int32_t r = 0; r < rank; ++r) {
          std::int32_t lowerBound;
          if (!in_.ReadInt32(lowerBound, "an array lower bound")) return false;
        }
      }
      MemberInfo item;
      if (!ReadBinaryType(item.type) || !ReadAdditionalInfo(item)) return false;
      itemType = item.type;
      primitive = item.primitive;
    } else {
      std::int32_t count;
      if (!in_.ReadCount(count, "an array length")) return false;
      length = static_cast<std::size_t>(count);
      if (type == RecordType::ArraySinglePrimitive) {
        if (!in_.ReadPrimitiveType(primitive, "array elements")) return false;
        itemType = BinaryType::Primitive;
      }
    }
    if (!CountValues(length, start)) return false;
    if (itemType == BinaryType::Primitive) {
      // Every element takes at least its fixed size (or one byte), so check before reserving.
      const std::size_t least = std::max<std::size_t>(FixedSize(primitive), 1);
      // Three 4-byte integers with 10 bytes left fail here, as 3 > 10 / 4 = 2.
      if (length > in_.Remaining() / least) return in_.Fail(start, "array of " + std::to_string(length) + " elements runs past the end of the data");
      object.values.resize(length);
      for (Value& value : object.values) {
        if (!in_.ReadPrimitive(primitive, value)) return false;
      }
    } else {
      // A run of nulls lets a few bytes fill many elements, so the length may rightly exceed the
      // bytes left. The reserve is a first estimate and the list can grow past it.
      object.values.reserve(std::min(length, in_.Remaining()));
      while (object.values.size() < length) {
        std::uint32_t nullRun = 0;
        Value value;
        const std::size_t elementAt = in_.Position();
        if (!ReadValue(value, depth, &nullRun)) return false;
        if (nullRun > length - object.values.size()) {
          return in_.Fail(elementAt, "a run of " + std::to_string(nullRun) + " nulls overruns the array");
        }
        // A nullRun of 0 means a single value, so it adds one element; a run adds that many copies
        // of the null value.
        object.values.resize(object.values.size() + std::max<std::uint32_t>(nullRun, 1), value);
      }
    }
    return AddObject(std::move(object));
  }

  // Any record that defines an object: class instances, strings and arrays.
  bool ReadObject(RecordType type, std::size_t start, int depth, std::int32_t& id) {
    // Top-level objects have depth 0 and each inline object adds one, so this check bounds the
    // recursion and with it the stack.
    if (depth > limits_.maxDepth) return in_.Fail(start, "objects are nested too deeply");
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
        if (!in_.ReadInt32(object.id, "a string record") || !in_.ReadString(object.text, "a string")) return false;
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
        return in_.Fail(start, "remoting call records have no place in a save file");
      // Reached by unknown codes and, at the top level, by records such as MemberReference or
      // ObjectNull that define no object.
      default:
        return in_.Fail(start, "unexpected record type " + std::to_string(static_cast<int>(type)));
    }
  }

  // A value written as a record: null, a reference, a typed primitive or an inline object.
  // Inside arrays (nullRun given) a run of nulls may stand for several elements.
  bool ReadValue(Value& out, int depth, std::uint32_t* nullRun) {
    // Loops because library records may stand before the value; `continue` goes back for the next
    // record.
    for (;;) {
      const std::size_t start = in_.Position();
      std::uint8_t code;
      if (!in_.ReadByte(code, "a value")) return false;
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
          if (!nullRun) return in_.Fail(start, "a run of nulls outside an array");
          std::uint32_t count;
          if (type == RecordType::ObjectNullMultiple256) {
            std::uint8_t small;
            if (!in_.ReadByte(small, "a run of nulls")) return false;
            count = small;
          } else {
            std::int32_t large;
            if (!in_.ReadCount(large, "a run of nulls")) return false;
            count = static_cast<std::uint32_t>(large);
          }
          // Zero would tell ReadArray that there was no run, and it would store one null.
          if (count == 0) return in_.Fail(start, "an empty run of nulls");
          *nullRun = count;
          out = Value{};
          return true;
        }
        case RecordType::MemberReference:
          out = Value{};
          out.kind = Value::Kind::Reference;
          return in_.ReadInt32(out.reference, "a reference");
        case RecordType::MemberPrimitiveTyped: {
          PrimitiveType primitive;
          return in_.ReadPrimitiveType(primitive, "a typed value") && in_.ReadPrimitive(primitive, out);
        }
        case RecordType::SerializedStreamHeader:
        case RecordType::MessageEnd:
          return in_.Fail(start, "a value is missing (found record type " + std::to_string(code) + ")");
        // The object itself goes into the document and the value keeps its id, so inline objects
        // and MemberReference look the same to callers.
        default: {
          out = Value{};
          out.kind = Value::Kind::Reference;
          return ReadObject(type, start, depth + 1, out.reference);
        }
      }
    }
  }

  std::size_t size_;
  NrbfCursor in_;
  ReadLimits limits_;
  std::size_t valueCount_ = 0;
  NrbfDocument doc_;
  // Leads from the id of the object whose record carried class metadata to its index in
  // doc_.classes. An index stays valid when that list grows.
  std::unordered_map<std::int32_t, std::uint32_t> metadataByObject_;
};

}  // namespace

// Each call has its own parser, and the document holds copies of its strings, so `bytes` need not
// outlive the call.
ReadResult<NrbfDocument> ReadNrbf(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  return Parser(bytes, limits).Run();
}

}  // namespace fm::nrbf
