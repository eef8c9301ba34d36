// A string-keyed dictionary that behaves, as far as a save file can tell, like the generic
// dictionary of the platform the save format comes from: entries keep their insertion order,
// every insertion, overwrite and Clear advances a version counter, and the capacity grows
// through the same primes and survives Clear. Those three facts are what a save file records.
#pragma once

#include <cassert>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meta/dictionary_capacity.h"

namespace fm {

/// One key/value pair of a ProgressDictionary.
template <class V>
struct DictionaryEntry {
  std::string key;
  V value;
};

/// An insertion-ordered string-keyed dictionary with the version and capacity of the
/// platform's generic dictionary. Keys compare exactly (ordinal, case-sensitive).
template <class V>
class ProgressDictionary {
 public:
  /// The value stored under `key`, or nullptr.
  const V* Find(std::string_view key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
  }

  /// True when `key` is present.
  bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }

  /// Adds `key` or overwrites its value.
  void Set(std::string_view key, V value) {
    if (const auto it = index_.find(key); it != index_.end()) {
      entries_[it->second].value = std::move(value);
      ++version_;
      return;
    }
    Append(std::string(key), std::move(value));
  }

  /// Adds `key` only when absent; returns false (and changes nothing) when it is present.
  bool Add(std::string_view key, V value) {
    if (Contains(key)) return false;
    Append(std::string(key), std::move(value));
    return true;
  }

  /// Removes every entry; the capacity stays, the version advances.
  void Clear() {
    entries_.clear();
    index_.clear();
    ++version_;
  }

  /// The entries in insertion order.
  const std::vector<DictionaryEntry<V>>& Entries() const { return entries_; }
  /// Number of entries.
  std::size_t Count() const { return entries_.size(); }
  /// The modification counter a save file records as "Version".
  std::int32_t Version() const { return static_cast<std::int32_t>(version_); }
  /// The bucket count a save file records as "HashSize"; 0 until the first insertion.
  std::int32_t Capacity() const { return capacity_; }

  /// Starts a dictionary the way loading a saved one does: with the capacity the saved
  /// bucket count (>= 0) implies; entries then follow through Add, the version through SetVersion.
  static ProgressDictionary Restoring(std::int32_t savedCapacity) {
    assert(savedCapacity >= 0);
    ProgressDictionary result;
    result.capacity_ = savedCapacity == 0 ? 0 : DictionaryCapacityFor(savedCapacity);
    return result;
  }

  /// Sets the modification counter (used when loading).
  void SetVersion(std::int32_t version) { version_ = static_cast<std::uint32_t>(version); }

 private:
  void Append(std::string key, V value) {
    if (capacity_ == 0) {
      capacity_ = DictionaryCapacityFor(0);
    } else if (entries_.size() >= static_cast<std::size_t>(capacity_)) {
      capacity_ = DictionaryGrownCapacity(capacity_);
    }
    index_.emplace(key, entries_.size());
    entries_.push_back({std::move(key), std::move(value)});
    ++version_;
  }

  std::vector<DictionaryEntry<V>> entries_;
  std::map<std::string, std::size_t, std::less<>> index_;
  std::uint32_t version_ = 0;  // wraps like the platform's 32-bit counter
  std::int32_t capacity_ = 0;
};

}  // namespace fm
