// The remote-configuration override store: field name → value, read from JSON objects such as
// assets/config/remote.json, layered so that a later source wins field by field. It knows no
// record; a field table (config_fields.h) applies the values to one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/result.h"

namespace kit {

/// A typed lookup: the value when present and of the asked type; otherwise no value, and a
/// message naming the source and the field when the value is of the wrong type.
template <class T>
struct ConfigLookup {
  std::optional<T> value;  ///< The value, when present and of the asked type.
  std::string problem;     ///< Why a present value was refused; empty when absent or found.
};

/// Field-by-field override values, each remembering the source it came from.
class RemoteConfig {
 public:
  /// An empty store: every lookup finds nothing.
  RemoteConfig();

  /// The fields of a JSON object; anything but an object is refused.
  static Result<RemoteConfig> FromJson(const nlohmann::json& object, std::string_view source);
  /// The fields of a JSON text; `source` names it in messages.
  static Result<RemoteConfig> FromText(std::string_view text, std::string_view source);
  /// The fields of a JSON file.
  static Result<RemoteConfig> FromFile(const std::filesystem::path& path);

  /// Sets one field (replacing any earlier value) from `source`.
  void Set(std::string_view name, nlohmann::json value, std::string_view source);
  /// Copies every field of `top` over this store: `top` wins where both have a field.
  void Overlay(const RemoteConfig& top);

  /// True when the store has a value for `name`.
  bool Has(std::string_view name) const;
  /// The names of every field held, in alphabetical order.
  std::vector<std::string> Names() const;
  /// The source a field came from; empty when absent.
  std::string_view SourceOf(std::string_view name) const;
  /// Number of fields held.
  std::size_t Size() const { return entries_.size(); }

  /// Looks `name` up as an int32_t (32-bit signed integer), float, std::string or bool.
  template <class T>
  ConfigLookup<T> Get(std::string_view name) const;

  /// Changes whenever the values change; never the same for two different contents of any two
  /// stores, so a cache keyed by it cannot confuse one store with another (a moved-from store is
  /// only to be assigned or destroyed).
  std::uint64_t Revision() const { return revision_; }

 private:
  struct Entry {
    nlohmann::json value;
    std::string source;
  };
  const Entry* Find(std::string_view name) const;
  void Touch();

  std::map<std::string, Entry, std::less<>> entries_;
  std::uint64_t revision_;
};

template <>
ConfigLookup<std::int32_t> RemoteConfig::Get<std::int32_t>(std::string_view name) const;
template <>
ConfigLookup<float> RemoteConfig::Get<float>(std::string_view name) const;
template <>
ConfigLookup<std::string> RemoteConfig::Get<std::string>(std::string_view name) const;
template <>
ConfigLookup<bool> RemoteConfig::Get<bool>(std::string_view name) const;

}  // namespace kit
