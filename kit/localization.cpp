/*
 * Turns a JSON object into a table of texts and fills their placeholders on lookup. Load reads the
 * file and passes it to FromJson; Get finds the text and passes it to FormatLocalized. Bad input
 * is logged and skipped, so the caller gets a usable, perhaps empty, table.
 */
#include "kit/localization.h"

#include <cassert>

#include "kit/json_file.h"

namespace kit {

Localization Localization::FromJson(const nlohmann::json& object, std::string_view source,
                                    KitLog& log) {
  Localization table;
  if (!object.is_object()) {
    log.Report(std::string(source) + ": must hold a JSON object of keys and texts, not " +
               object.type_name() + "; no texts loaded");
    return table;
  }
  for (const auto& [key, text] : object.items()) {
    if (!text.is_string()) {
      log.Report(std::string(source) + ": the text of \"" + key + "\" must be a string, not " +
                 text.type_name() + "; left out");
      continue;
    }
    table.texts_.insert_or_assign(key, text.get<std::string>());
  }
  return table;
}

Localization Localization::Load(const std::filesystem::path& file, KitLog& log) {
  Result<nlohmann::json> json = ReadJsonFile(file);
  if (!json.IsOk()) {
    log.Report(json.Error() + "; no texts loaded");
    return {};
  }
  return FromJson(json.Value(), file.string(), log);
}

bool Localization::Has(std::string_view key) const { return texts_.find(key) != texts_.end(); }

std::string Localization::Get(std::string_view key,
                              std::initializer_list<LocalizedValue> values) const {
  assert(values.size() <= kMaxLocalizedValues);
  auto found = texts_.find(key);
  // The key is returned unformatted, so braces in it stay.
  if (found == texts_.end()) return std::string(key);
  return FormatLocalized(found->second, std::span<const LocalizedValue>(values.begin(), values.size()));
}

std::string FormatLocalized(std::string_view text, std::span<const LocalizedValue> values) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Tested before placeholders, so "{{0}}" gives "{0}" and not a value in braces.
    bool doubled = i + 1 < text.size() && text[i + 1] == c;
    if ((c == '{' || c == '}') && doubled) {
      result += c;
      ++i;
      continue;
    }
    // Takes exactly one digit from 0 to 4 between braces; "{5}" or an unclosed "{0" is copied
    // character by character.
    bool placeholder = c == '{' && i + 2 < text.size() && text[i + 1] >= '0' &&
                       text[i + 1] < static_cast<char>('0' + kMaxLocalizedValues) &&
                       text[i + 2] == '}';
    if (!placeholder) {
      result += c;
      continue;
    }
    std::size_t index = static_cast<std::size_t>(text[i + 1] - '0');
    // An inserted value is not scanned again: a value of "{1}" appears as written.
    if (index < values.size() && values[index]) result += *values[index];
    // Together with the loop's own step this passes the three characters of "{0}".
    i += 2;
  }
  return result;
}

}  // namespace kit
