/*
 * Keeps override values as raw JSON, each with its source, and checks types only when a value is
 * asked for. FromText and FromFile parse and then share FromJson, which adds the fields through
 * Set. Set and Overlay finish with Touch, which gives the store a fresh revision for caches to
 * compare. The Get specialisations find the entry, test its type and range, and answer with a
 * value, a problem, or neither when the field is absent.
 */
#include "kit/remote_config.h"

#include <cmath>
#include <limits>
#include <utility>

#include "kit/json_file.h"

namespace kit {
namespace {

// One counter serves all stores, so two stores filled separately never share a number; the first
// one given out is 1.
std::uint64_t NextRevision() {
  static std::uint64_t counter = 0;
  return ++counter;
}

// How a JSON value reads in a message: its type, and the value itself when it is short.
std::string Describe(const nlohmann::json& value) {
  // Replacing invalid UTF-8 keeps a value set from code from throwing here.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Keeps a long text or nested object from swamping the message: 37 bytes and three dots make 40.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return std::string(value.type_name()) + " " + text;
}

std::string WrongType(std::string_view source, std::string_view name, std::string_view expected,
                      const nlohmann::json& value) {
  return std::string(source) + ": field \"" + std::string(name) + "\" must be " +
         std::string(expected) + ", not " + Describe(value) + "; ignored";
}

}  // namespace

RemoteConfig::RemoteConfig() : revision_(NextRevision()) {}

Result<RemoteConfig> RemoteConfig::FromJson(const nlohmann::json& object, std::string_view source) {
  if (!object.is_object()) {
    return Result<RemoteConfig>::Failure(std::string(source) +
                                         ": must hold a JSON object of field names and values, not " +
                                         std::string(object.type_name()));
  }
  RemoteConfig config;
  // Values of any type are accepted here; a wrong one is reported when Get asks for it.
  for (const auto& [name, value] : object.items()) config.Set(name, value, source);
  return Result<RemoteConfig>::Success(std::move(config));
}

Result<RemoteConfig> RemoteConfig::FromText(std::string_view text, std::string_view source) {
  Result<nlohmann::json> json = ParseJson(text, source);
  if (!json.IsOk()) return Result<RemoteConfig>::Failure(json.Error());
  return FromJson(json.Value(), source);
}

Result<RemoteConfig> RemoteConfig::FromFile(const std::filesystem::path& path) {
  Result<nlohmann::json> json = ReadJsonFile(path);
  if (!json.IsOk()) return Result<RemoteConfig>::Failure(json.Error());
  return FromJson(json.Value(), path.string());
}

void RemoteConfig::Set(std::string_view name, nlohmann::json value, std::string_view source) {
  auto found = entries_.find(name);
  if (found == entries_.end()) {
    entries_.emplace(std::string(name), Entry{std::move(value), std::string(source)});
  } else {
    // Value and source are replaced together, so a later message names the source that supplied
    // the bad value.
    found->second = Entry{std::move(value), std::string(source)};
  }
  Touch();
}

// Copies whole entries, sources included: a=1, b=2 under b=20, c=30 gives 1, 20, 30. A refused
// value in `top` still hides a good one below, as types are not checked here.
void RemoteConfig::Overlay(const RemoteConfig& top) {
  for (const auto& [name, entry] : top.entries_) entries_.insert_or_assign(name, entry);
  Touch();
}

bool RemoteConfig::Has(std::string_view name) const { return Find(name) != nullptr; }

std::vector<std::string> RemoteConfig::Names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  // The map is sorted by name, which gives the promised order.
  for (const auto& entry : entries_) names.push_back(entry.first);
  return names;
}

std::string_view RemoteConfig::SourceOf(std::string_view name) const {
  const Entry* entry = Find(name);
  // The view points into the entry, so it must not be kept past a change to that field or the end
  // of the store.
  return entry ? std::string_view(entry->source) : std::string_view();
}

const RemoteConfig::Entry* RemoteConfig::Find(std::string_view name) const {
  auto found = entries_.find(name);
  return found == entries_.end() ? nullptr : &found->second;
}

// Must follow every change to entries_, or LiveConfig would go on serving the old record.
void RemoteConfig::Touch() { revision_ = NextRevision(); }

template <>
ConfigLookup<std::int32_t> RemoteConfig::Get<std::int32_t>(std::string_view name) const {
  const Entry* entry = Find(name);
  // No value and no problem means absent, which callers treat as "keep the default".
  if (!entry) return {};
  const nlohmann::json& value = entry->value;
  if (!value.is_number()) return {std::nullopt, WrongType(entry->source, name, "an integer", value)};
  // Every JSON integer fits a double exactly enough to test the range; a whole number written
  // with a fraction part (200.0) is still that integer.
  double number = value.is_number_unsigned() ? static_cast<double>(value.get<std::uint64_t>())
                  : value.is_number_integer() ? static_cast<double>(value.get<std::int64_t>())
                                              : value.get<double>();
  // Refuses 200.5 but lets 200.0 through.
  if (std::trunc(number) != number) {
    return {std::nullopt, WrongType(entry->source, name, "an integer", value)};
  }
  // Must come before the cast, because converting an out-of-range double to an integer is
  // undefined. 2147483647 passes and 2147483648 is refused; a double holds both exactly.
  if (number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max()) {
    return {std::nullopt, WrongType(entry->source, name, "a 32-bit integer", value)};
  }
  return {static_cast<std::int32_t>(number), {}};
}

template <>
ConfigLookup<float> RemoteConfig::Get<float>(std::string_view name) const {
  const Entry* entry = Find(name);
  if (!entry) return {};
  const nlohmann::json& value = entry->value;
  if (!value.is_number()) return {std::nullopt, WrongType(entry->source, name, "a number", value)};
  double number = value.get<double>();
  // Tested as a double before narrowing: 1e39 is finite there but beyond the largest float, about
  // 3.4e38.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    return {std::nullopt, WrongType(entry->source, name, "a number in the range of a float", value)};
  }
  return {static_cast<float>(number), {}};
}

template <>
ConfigLookup<std::string> RemoteConfig::Get<std::string>(std::string_view name) const {
  const Entry* entry = Find(name);
  if (!entry) return {};
  // Nothing is converted: the number 5 is refused, not read as "5".
  if (!entry->value.is_string()) {
    return {std::nullopt, WrongType(entry->source, name, "a string", entry->value)};
  }
  return {entry->value.get<std::string>(), {}};
}

template <>
ConfigLookup<bool> RemoteConfig::Get<bool>(std::string_view name) const {
  const Entry* entry = Find(name);
  if (!entry) return {};
  // Numbers do not count as flags, so 0 and 1 are refused; KitState::Load turns that problem into
  // a failed load.
  if (!entry->value.is_boolean()) {
    return {std::nullopt, WrongType(entry->source, name, "true or false", entry->value)};
  }
  return {entry->value.get<bool>(), {}};
}

}  // namespace kit
