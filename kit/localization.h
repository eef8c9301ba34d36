// Localised strings by key, read from a flat JSON object such as assets/strings/en.json
// ({"loc_level": "Level {0}", ...}). A text may hold the placeholders {0} to {4}, replaced by
// the values given with the lookup; {{ and }} stand for literal braces.
#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "kit/kit_log.h"

namespace kit {

/// Most substitution values a lookup takes: {0} to {4}.
inline constexpr std::size_t kMaxLocalizedValues = 5;

/// One substitution value of a lookup; absent values read as the empty string.
using LocalizedValue = std::optional<std::string_view>;

/// A table of localised texts.
class Localization {
 public:
  /// An empty table: every lookup answers its key.
  Localization() = default;

  /// The texts of a JSON object of key → text; entries that are not strings are reported and
  /// left out.
  static Localization FromJson(const nlohmann::json& object, std::string_view source, KitLog& log);
  /// The texts of a strings file; a missing or damaged file is reported and gives an empty table.
  static Localization Load(const std::filesystem::path& file, KitLog& log);

  /// True when the table has a text for `key`.
  bool Has(std::string_view key) const;
  /// The text of `key` with its placeholders filled from `values` (at most five); the key
  /// itself when the table has no text for it, so a missing text shows on screen.
  std::string Get(std::string_view key, std::initializer_list<LocalizedValue> values = {}) const;
  /// Number of texts held.
  std::size_t Size() const { return texts_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

/// `text` with {0} to {4} replaced by `values` (absent or missing values by nothing), {{ and }}
/// by single braces; every other character stands as it is.
std::string FormatLocalized(std::string_view text, std::span<const LocalizedValue> values);

}  // namespace kit
