/*
 * Converts a store to lines of text and back. Formatting sorts each dictionary's entries and
 * escapes keys and values, so a line break inside a string cannot end its line. Parsing checks the
 * encoding of the whole text first, cuts it into lines, then splits each at its separator and
 * converts the value. EscapeSaveText and SplitEntry are two halves of one rule: an escape added to
 * one must be added to the other.
 */
#include "meta/save_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "meta/utf8.h"

namespace fm {
namespace {

// Sorts pointers rather than entries, since the dictionary is const and keeps its own order. The
// output therefore depends on the contents, not on the order of insertion.
template <class V, class Format>
void AppendSorted(std::string& out, char prefix, const ProgressDictionary<V>& dictionary, Format format) {
  std::vector<const DictionaryEntry<V>*> entries;
  entries.reserve(dictionary.Count());
  for (const auto& entry : dictionary.Entries()) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(),
            [](const auto* a, const auto* b) { return CompareUtf16Order(a->key, b->key) < 0; });
  for (const auto* entry : entries) {
    out += prefix;
    out += ':';
    out += EscapeSaveText(entry->key);
    out += '=';
    // Escaping '=' is needed only in keys, as SplitEntry splits at the first unescaped one; in
    // values it is harmless. Formatted numbers contain nothing to escape.
    out += EscapeSaveText(format(entry->value));
    out += '\n';
  }
}

// The buffer is ample for the 7 or 9 digits asked for here: "-1.40129846e-45" takes 15 characters.
// The general format drops trailing zeros, so 0.75 stays "0.75".
std::string FormatWithPrecision(float value, int precision) {
  char buffer[48];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  std::string text(buffer, result.ptr);
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Trims surrounding white space and one leading '+', as the platform's number parsing allows.
std::string_view NumberBody(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // from_chars takes '-' but not '+', so the plus must go. It stays before a '-', or "+-1" would
  // be read as -1.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

bool ParseInt(std::string_view text, std::int32_t& out) {
  text = NumberBody(text);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it cannot use, so the end is compared too: "1.5" stops
  // at the point and is refused, while "2147483648" fails through ec.
  return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& out) {
  text = NumberBody(text);
  // The sign has been trimmed by now, so "+Infinity" matches as well. The match is case-sensitive.
  if (text == "Infinity" || text == "-Infinity" || text == "NaN") {
    out = text == "NaN" ? NAN : text.front() == '-' ? -INFINITY : INFINITY;
    return true;
  }
  // Only digits, sign, point and exponent: from_chars would also take "inf" and "nan".
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
  return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

// Splits "KEY=VALUE" at the first unescaped '=', undoing the escapes; false without one.
// An unknown escape stands for the escaped character; a trailing lone backslash for itself.
bool SplitEntry(std::string_view text, std::string& key, std::string& value) {
  std::string* current = &key;
  bool seenEquals = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A backslash in last position fails this test and is appended as an ordinary character below.
    // An escaped '=' is consumed here and so never splits the entry.
    if (c == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      *current += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    } else if (c == '=' && !seenEquals) {
      seenEquals = true;
      current = &value;
    } else {
      *current += c;
    }
  }
  return seenEquals;
}

// Lines end at "\r\n", "\n" or "\r".
std::vector<std::string_view> SplitLines(std::string_view text, std::vector<std::size_t>& starts) {
  // The views point into the text, which must outlive them. Each line gets one element in starts,
  // its byte offset, so the two vectors share an index.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      starts.push_back(start);
      break;
    }
    lines.push_back(text.substr(start, end - start));
    starts.push_back(start);
    // "\r\n" is skipped as one line end; counting it as two would add an empty line and shift the
    // numbers in error messages.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace

std::string FormatSaveFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  std::string text = FormatWithPrecision(value, 7);
  float back = 0;
  std::from_chars(text.data(), text.data() + text.size(), back, std::chars_format::general);
  // Nine significant digits are enough to restore any float. The largest float prints as
  // "3.402823E+38" with seven, which reads back smaller, so it is printed again as
  // "3.40282347E+38".
  if (back != value) text = FormatWithPrecision(value, 9);
  return text;
}

std::string EscapeSaveText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Working byte by byte cannot split a character, because the bytes of multi-byte UTF-8 sequences
  // never equal an ASCII character.
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '=': out += "\\="; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string FormatSaveText(const UserProgressData& data) {
  std::string out;
  AppendSorted(out, 'i', data.IntValues, [](std::int32_t v) { return std::to_string(v); });
  AppendSorted(out, 'f', data.FloatValues, [](float v) { return FormatSaveFloat(v); });
  AppendSorted(out, 's', data.StringValues, [](const std::string& v) { return v; });
  return out;
}

ReadResult<SaveText> ParseSaveText(std::string_view text) {
  if (const auto bad = FindInvalidUtf8(text)) return ReadError{"the text is not valid UTF-8", *bad};
  SaveText result;
  std::vector<std::size_t> starts;
  const std::vector<std::string_view> lines = SplitLines(text, starts);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    const auto fail = [&](const std::string& message) {
      return ReadError{"line " + std::to_string(n + 1) + ": " + message, starts[n]};
    };
    if (line.empty() || line.front() == '#') continue;
    // Clearing in place, rather than starting a new store, keeps the dictionaries' history: their
    // version goes on counting.
    if (line == "!clear") {
      result.data.IntValues.Clear();
      result.data.FloatValues.Clear();
      result.data.StringValues.Clear();
      continue;
    }
    if (line == "!intern") {
      result.shareEqualStrings = true;
      continue;
    }
    std::string key, value;
    // The size test must come first, as it guards line[1] and substr. An empty key is accepted.
    if (line.size() < 2 || line[1] != ':' || !SplitEntry(line.substr(2), key, value)) {
      return fail("expected i:KEY=VALUE, f:KEY=VALUE or s:KEY=VALUE");
    }
    switch (line.front()) {
      case 'i': {
        std::int32_t number;
        if (!ParseInt(value, number)) return fail("\"" + value + "\" is not a 32-bit integer");
        result.data.IntValues.Set(key, number);
        break;
      }
      case 'f': {
        float number;
        if (!ParseFloat(value, number)) return fail("\"" + value + "\" is not a 32-bit float");
        result.data.FloatValues.Set(key, number);
        break;
      }
      case 's':
        // Taken as it stands: only numbers have surrounding spaces trimmed.
        result.data.StringValues.Set(key, std::move(value));
        break;
      default:
        return fail(std::string("unknown prefix '") + line.front() + "'");
    }
  }
  return result;
}

}  // namespace fm
