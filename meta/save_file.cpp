// Reading a save file: the generic graph reader first, then a walk from the root that checks
// every object it meets is what a UserProgress graph holds at that place.
#include "meta/save_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <type_traits>

#include "meta/nrbf_reader.h"
#include "meta/utf8.h"

namespace fm {
namespace {

using nrbf::NrbfDocument;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::Value;

constexpr std::string_view kRootClass = "UserProgress";
// The full class name continues with its type arguments, so it is matched by prefix. Wrong entry
// types are caught value by value instead.
constexpr std::string_view kDictionaryClassPrefix = "System.Collections.Generic.Dictionary`2";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Walks the object graph from the root and copies what it finds into a UserProgressData, which
// then no longer depends on the document. The first fault stops the walk and is kept in error_.
// Run moves that error out, so an Interpreter serves for one run.
class Interpreter {
 public:
  explicit Interpreter(const NrbfDocument& doc) : doc_(doc) {}

  ReadResult<UserProgressData> Run() {
    UserProgressData data;
    const Object* root = doc_.Find(doc_.rootId);
    // Offset 1 is where the header stores the root id, right after its one-byte record type.
    if (!root) return ReadError{"the root object " + std::to_string(doc_.rootId) + " is not in the file", 1};
    if (root->kind != Object::Kind::Class || doc_.ClassOf(*root).name != kRootClass) {
      return ReadError{"the root object is not a UserProgress record", root->offset};
    }
    // The && chain stops at the first dictionary that fails, and the partly filled data is then
    // dropped.
    const bool ok =
        ReadDictionary(*root, "IntValues", data.IntValues, &Interpreter::ReadInt) &&
        ReadDictionary(*root, "FloatValues", data.FloatValues, &Interpreter::ReadFloat) &&
        ReadDictionary(*root, "StringValues", data.StringValues, &Interpreter::ReadText);
    // ReadDictionary returns false only by way of Fail, so error_ is set here.
    if (!ok) return std::move(*error_);
    return data;
  }

 private:
  // Returns false so that a caller can record the fault and leave in one statement. An error
  // already recorded is kept.
  bool Fail(std::size_t at, std::string message) {
    if (!error_) error_ = ReadError{std::move(message), at};
    return false;
  }

  // The value readers return false without calling Fail, because ReadDictionary knows the entry's
  // index and writes the message.
  bool ReadInt(const Value& value, std::int32_t& out) {
    if (!value.Is(PrimitiveType::Int32)) return false;
    out = value.AsInt32();
    return true;
  }

  // Nothing is converted: an Int32 stored in FloatValues is a fault, not a whole-number float.
  bool ReadFloat(const Value& value, float& out) {
    if (!value.Is(PrimitiveType::Single)) return false;
    out = value.AsSingle();
    return true;
  }

  // A null string value reads as the empty string: the store never hands out null strings.
  bool ReadText(const Value& value, std::string& out) {
    if (value.kind == Value::Kind::Null) {
      out.clear();
      return true;
    }
    // A repeated string may be stored once and referred back to, so the value is resolved before
    // its kind is checked.
    const Object* text = doc_.Resolve(value);
    if (!text || text->kind != Object::Kind::String) return false;
    out = text->text;
    return true;
  }

  // The owner is the dictionary's field name and serves the message alone, as in "IntValues has no
  // Version".
  bool ReadInt32Member(const Object& object, std::string_view owner, std::string_view name, std::int32_t& out) {
    const Value* value = doc_.Member(object, name);
    if (!value) return Fail(object.offset, std::string(owner) + " has no " + std::string(name));
    if (!value->Is(PrimitiveType::Int32)) return Fail(object.offset, std::string(owner) + "." + std::string(name) + " is not a 32-bit integer");
    out = value->AsInt32();
    return true;
  }

  // The work is done on a local result that replaces out at the very end, so a failure leaves out
  // as it was. The readValue pointer supplies the type check for V.
  template <class V>
  bool ReadDictionary(const Object& root, std::string_view field, ProgressDictionary<V>& out,
                      bool (Interpreter::*readValue)(const Value&, V&)) {
    const Value* member = doc_.Member(root, field);
    if (!member) return Fail(root.offset, "UserProgress has no member " + std::string(field));
    // A missing dictionary holds nothing; start it empty rather than reject the file.
    if (member->kind == Value::Kind::Null) return true;
    const Object* dictionary = doc_.Resolve(*member);
    if (!dictionary) return Fail(root.offset, std::string(field) + " refers to an object that is not in the file");
    if (dictionary->kind != Object::Kind::Class ||
        !doc_.ClassOf(*dictionary).name.starts_with(kDictionaryClassPrefix)) {
      return Fail(dictionary->offset, std::string(field) + " is not a dictionary");
    }
    std::int32_t version, hashSize;
    if (!ReadInt32Member(*dictionary, field, "Version", version) ||
        !ReadInt32Member(*dictionary, field, "HashSize", hashSize)) {
      return false;
    }
    // Checked before Restoring, which therefore never receives a negative size.
    if (hashSize < 0) return Fail(dictionary->offset, std::string(field) + ".HashSize is negative");
    // The stored bucket count is carried over rather than worked out from the entries, so that
    // saving writes the same number back. The int300 fixture, for example, has 300 entries and a
    // capacity of 431.
    ProgressDictionary<V> result = ProgressDictionary<V>::Restoring(hashSize);

    const Value* pairsValue = doc_.Member(*dictionary, "KeyValuePairs");
    const bool hasPairs = pairsValue && pairsValue->kind != Value::Kind::Null;
    // A HashSize of 0 without pairs is a dictionary that never held an entry and loads empty. A
    // HashSize of 3 without pairs contradicts itself and is rejected.
    if (!hasPairs && hashSize != 0) {
      return Fail(dictionary->offset, std::string(field) + " has a HashSize but no KeyValuePairs");
    }
    if (hasPairs) {
      const Object* pairs = doc_.Resolve(*pairsValue);
      if (!pairs || pairs->kind != Object::Kind::Array) {
        return Fail(dictionary->offset, std::string(field) + ".KeyValuePairs is not an array");
      }
      // Entries are added in file order, which a later save must reproduce.
      for (std::size_t i = 0; i < pairs->values.size(); ++i) {
        const std::string where = std::string(field) + " entry " + std::to_string(i);
        const Object* pair = doc_.Resolve(pairs->values[i]);
        // There is no pair object to point at here, so the fault is placed at the array.
        if (!pair || pair->kind != Object::Kind::Class) return Fail(pairs->offset, where + " is not a key/value pair");
        // The pair's class name is not checked; having both members is what counts.
        const Value* key = doc_.Member(*pair, "key");
        const Value* value = doc_.Member(*pair, "value");
        if (!key || !value) return Fail(pair->offset, where + " is not a key/value pair");
        const Object* keyText = doc_.Resolve(*key);
        if (!keyText || keyText->kind != Object::Kind::String) return Fail(pair->offset, where + " has no string key");
        V entry{};
        if (!(this->*readValue)(*value, entry)) return Fail(pair->offset, where + " has a value of the wrong type");
        // Add refuses a key that is already present. The file is then rejected rather than letting
        // one of the two values win.
        if (!result.Add(keyText->text, std::move(entry))) {
          return Fail(pair->offset, std::string(field) + " holds the key " + Quoted(keyText->text) + " twice");
        }
      }
    }
    // Set after the entries are in, so the version from the file stands whatever adding them did
    // to it.
    result.SetVersion(version);
    out = std::move(result);
    return true;
  }

  // Held by reference, so the document must outlive the Interpreter. ParseSaveFile keeps it in a
  // local for that long.
  const NrbfDocument& doc_;
  std::optional<ReadError> error_;
};

// Returns at the first bad text. A bad key is not quoted in the message, being invalid itself,
// while a bad value is named by its key, which has just passed the check.
template <class V>
std::optional<std::string> FindUnsavableIn(const ProgressDictionary<V>& dictionary, std::string_view name) {
  for (const auto& entry : dictionary.Entries()) {
    if (FindInvalidUtf8(entry.key)) return "a key of " + std::string(name) + " is not valid UTF-8";
    // Numbers hold no text, so the value check is compiled for the string dictionary alone.
    if constexpr (std::is_same_v<V, std::string>) {
      if (FindInvalidUtf8(entry.value)) return "the value of " + std::string(name) + " key " + Quoted(entry.key) + " is not valid UTF-8";
    }
  }
  return std::nullopt;
}

}  // namespace

ReadResult<UserProgressData> ParseSaveFile(std::span<const std::uint8_t> bytes) {
  auto document = nrbf::ReadNrbf(bytes);
  if (!document) return document.error();
  return Interpreter(document.value()).Run();
}

ReadResult<UserProgressData> ReadSaveFile(const std::filesystem::path& path) {
  std::error_code ignored;
  // Tested first because some platforms open a folder as a stream and fail only on reading. For a
  // missing path this is false, and the open below reports the reason.
  if (std::filesystem::is_directory(path, ignored)) return ReadError{path.string() + " is a folder, not a file", std::nullopt};
  std::ifstream file(path, std::ios::binary);
  if (!file) return ReadError{"cannot open " + path.string() + ": " + std::strerror(errno), std::nullopt};
  // Read at most one byte past the size limit, so an oversized file is reported, not loaded.
  const std::size_t limit = nrbf::ReadLimits{}.maxBytes + 1;
  std::vector<std::uint8_t> bytes;
  char chunk[16384];
  // If the limit allows it, a 20000-byte file takes one read of 16384 bytes and a second that
  // yields 3616 and meets the end.
  while (bytes.size() < limit) {
    file.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, limit - bytes.size())));
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    // Tested after the insert, because the short last read sets the fail state yet still delivers
    // bytes.
    if (!file) break;
  }
  // Reaching the end sets the eof and fail bits but not the bad bit, so this catches real read
  // errors only.
  if (file.bad()) return ReadError{"cannot read " + path.string(), std::nullopt};
  return ParseSaveFile(bytes);
}

// SerializeSaveFile requires valid UTF-8, so call this before saving.
std::optional<std::string> FindUnsavableText(const UserProgressData& data) {
  if (auto problem = FindUnsavableIn(data.IntValues, "IntValues")) return problem;
  if (auto problem = FindUnsavableIn(data.FloatValues, "FloatValues")) return problem;
  return FindUnsavableIn(data.StringValues, "StringValues");
}

}  // namespace fm
