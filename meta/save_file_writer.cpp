// Writing a save file. The records, their order and their ids follow what the platform's own
// serialiser produces for the same store, so our files and its files look alike:
//   header; library 2; UserProgress 1 referring to dictionaries 3, 4, 5; the dictionaries,
//   each with full metadata, all sharing comparer 6; the comparer; then one key/value pair
//   array per dictionary that ever held an entry, its first pair with full metadata and the
//   rest referring back to it; the end record.
// Ids come from one counter (see ObjectIds): each lookup of an object takes the next number,
// whether or not the object already has an id, unless it is the object looked up just before;
// key/value pairs are value types and take the next number negated.
#include <cassert>
#include <map>

#include "meta/nrbf_writer.h"
#include "meta/save_file.h"

namespace fm {
namespace {

using nrbf::BinaryType;
using nrbf::ClassMetadata;
using nrbf::MemberInfo;
using nrbf::NrbfWriter;
using nrbf::PrimitiveType;

// The library that defines UserProgress, as the file numbers it (the second id taken).
constexpr std::int32_t kLibraryId = 2;

constexpr std::string_view kCoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

std::string TypeArgument(std::string_view type) { return "[" + std::string(type) + ", " + std::string(kCoreLibrary) + "]"; }

std::string GenericName(std::string_view generic, std::string_view valueType) {
  return std::string(generic) + "[" + TypeArgument("System.String") + "," + TypeArgument(valueType) + "]";
}

std::string DictionaryClass(std::string_view valueType) {
  return GenericName("System.Collections.Generic.Dictionary`2", valueType);
}

std::string PairClass(std::string_view valueType) {
  return GenericName("System.Collections.Generic.KeyValuePair`2", valueType);
}

std::string ComparerClass() {
  return "System.Collections.Generic.GenericEqualityComparer`1[" + TypeArgument("System.String") + "]";
}

MemberInfo PrimitiveMember(std::string name, PrimitiveType type) {
  return nrbf::MakeMember(std::move(name), BinaryType::Primitive, type);
}

MemberInfo SystemClassMember(std::string name, std::string className) {
  return nrbf::MakeMember(std::move(name), BinaryType::SystemClass, PrimitiveType::Int32, std::move(className));
}

MemberInfo StringMember(std::string name) { return nrbf::MakeMember(std::move(name), BinaryType::String); }

// How each dictionary's value type appears in the file.
template <class V>
struct ValueTraits;
template <>
struct ValueTraits<std::int32_t> {
  static constexpr std::string_view kTypeName = "System.Int32";
  static MemberInfo Member() { return PrimitiveMember("value", PrimitiveType::Int32); }
};
template <>
struct ValueTraits<float> {
  static constexpr std::string_view kTypeName = "System.Single";
  static MemberInfo Member() { return PrimitiveMember("value", PrimitiveType::Single); }
};
template <>
struct ValueTraits<std::string> {
  static constexpr std::string_view kTypeName = "System.String";
  static MemberInfo Member() { return StringMember("value"); }
};

// Hands out object ids the way the platform's serialiser does. Objects are named by a key
// (equal keys are the same object).
class ObjectIds {
 public:
  // The id of the named object; `isNew` tells whether it is met for the first time.
  std::int32_t Lookup(const std::string& object, bool& isNew) {
    if (object == previous_) {
      isNew = false;
      return known_[object];
    }
    const std::int32_t taken = next_++;
    previous_ = object;
    const auto [it, inserted] = known_.emplace(object, taken);
    isNew = inserted;
    return it->second;
  }
  std::int32_t Lookup(const std::string& object) {
    bool isNew;
    return Lookup(object, isNew);
  }
  // The id an object was given when first looked up, without counting a lookup (records
  // are written under the id their first reference gave them).
  std::int32_t IdOf(const std::string& object) const {
    const auto it = known_.find(object);
    assert(it != known_.end());
    return it->second;
  }
  // A fresh id for a value-type object.
  std::int32_t ValueTypeId() { return -next_++; }
  // A name no other object has.
  std::string Unique() { return "#" + std::to_string(unique_++); }

 private:
  std::int32_t next_ = 1;
  std::int64_t unique_ = 0;
  std::string previous_;
  std::map<std::string, std::int32_t, std::less<>> known_;
};

class GraphWriter {
 public:
  GraphWriter(const UserProgressData& data, const SaveFileOptions& options) : data_(data), options_(options) {}

  std::vector<std::uint8_t> Run() {
    const std::int32_t rootId = ids_.Lookup("root");
    const std::int32_t libraryId = ids_.Lookup("library");
    assert(libraryId == kLibraryId);
    writer_.WriteHeader(rootId);
    writer_.WriteLibrary(libraryId, options_.libraryName);
    WriteRoot(rootId);
    WriteDictionary(0, data_.IntValues);
    WriteDictionary(1, data_.FloatValues);
    WriteDictionary(2, data_.StringValues);
    writer_.WriteClassWithMetadata(ids_.IdOf("comparer"), ClassMetadata{ComparerClass(), 0, true, {}});
    WritePairs(0, data_.IntValues);
    WritePairs(1, data_.FloatValues);
    WritePairs(2, data_.StringValues);
    writer_.WriteMessageEnd();
    return writer_.TakeBytes();
  }

 private:
  static std::string DictionaryObject(int index) { return "dictionary" + std::to_string(index); }
  static std::string ArrayObject(int index) { return "pairs" + std::to_string(index); }

  void WriteRoot(std::int32_t rootId) {
    ClassMetadata root{"UserProgress", kLibraryId, true, {}};
    root.members.push_back(SystemClassMember("IntValues", DictionaryClass(ValueTraits<std::int32_t>::kTypeName)));
    root.members.push_back(SystemClassMember("FloatValues", DictionaryClass(ValueTraits<float>::kTypeName)));
    root.members.push_back(SystemClassMember("StringValues", DictionaryClass(ValueTraits<std::string>::kTypeName)));
    writer_.WriteClassWithMetadata(rootId, root);
    for (int i = 0; i < 3; ++i) writer_.WriteReference(ids_.Lookup(DictionaryObject(i)));
  }

  template <class V>
  void WriteDictionary(int index, const ProgressDictionary<V>& dictionary) {
    const std::string_view valueType = ValueTraits<V>::kTypeName;
    ClassMetadata metadata{DictionaryClass(valueType), 0, true, {}};
    metadata.members.push_back(PrimitiveMember("Version", PrimitiveType::Int32));
    metadata.members.push_back(SystemClassMember("Comparer", ComparerClass()));
    metadata.members.push_back(PrimitiveMember("HashSize", PrimitiveType::Int32));
    // A dictionary that never held an entry has no buckets and writes no KeyValuePairs.
    const bool hasPairs = dictionary.Capacity() != 0;
    if (hasPairs) metadata.members.push_back(SystemClassMember("KeyValuePairs", PairClass(valueType) + "[]"));
    writer_.WriteClassWithMetadata(ids_.IdOf(DictionaryObject(index)), metadata);
    writer_.WriteInt32(dictionary.Version());
    writer_.WriteReference(ids_.Lookup("comparer"));
    writer_.WriteInt32(dictionary.Capacity());
    if (hasPairs) writer_.WriteReference(ids_.Lookup(ArrayObject(index)));
  }

  void WriteValue(std::int32_t value) { writer_.WriteInt32(value); }
  void WriteValue(float value) { writer_.WriteSingle(value); }
  void WriteValue(const std::string& value) { WriteText(value); }

  // Strings are distinct objects unless equal strings are to be shared; the empty string is
  // always one object on the platform, so it is written once and referred to after that.
  void WriteText(const std::string& text) {
    bool isNew;
    const bool shared = options_.shareEqualStrings || text.empty();
    const std::int32_t id = ids_.Lookup(shared ? "=" + text : ids_.Unique(), isNew);
    if (isNew) {
      writer_.WriteString(id, text);
    } else {
      writer_.WriteReference(id);
    }
  }

  template <class V>
  void WritePairs(int index, const ProgressDictionary<V>& dictionary) {
    if (dictionary.Capacity() == 0) return;
    const std::string_view valueType = ValueTraits<V>::kTypeName;
    assert(dictionary.Count() <= INT32_MAX);
    writer_.WriteSystemClassArray(ids_.IdOf(ArrayObject(index)), static_cast<std::int32_t>(dictionary.Count()),
                                  PairClass(valueType));
    std::int32_t firstPairId = 0;
    for (const auto& entry : dictionary.Entries()) {
      const std::int32_t pairId = ids_.ValueTypeId();
      if (firstPairId == 0) {
        ClassMetadata pair{PairClass(valueType), 0, true, {}};
        pair.members.push_back(StringMember("key"));
        pair.members.push_back(ValueTraits<V>::Member());
        writer_.WriteClassWithMetadata(pairId, pair);
        firstPairId = pairId;
      } else {
        writer_.WriteClassWithId(pairId, firstPairId);
      }
      WriteText(entry.key);
      WriteValue(entry.value);
    }
  }

  const UserProgressData& data_;
  const SaveFileOptions& options_;
  NrbfWriter writer_;
  ObjectIds ids_;
};

}  // namespace

std::vector<std::uint8_t> SerializeSaveFile(const UserProgressData& data, const SaveFileOptions& options) {
  return GraphWriter(data, options).Run();
}

}  // namespace fm
