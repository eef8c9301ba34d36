// The text form of a store, one entry a line: "i:KEY=VALUE" (int), "f:KEY=VALUE" (float),
// "s:KEY=VALUE" (string). Backslash escapes \\ \n \r \t \= keep any key or value on one
// line. Used to print a save file and to make one from text (tools/savedump, tests).
#pragma once

#include <string>
#include <string_view>

#include "meta/read_result.h"
#include "meta/user_progress_data.h"

namespace fm {

/// Every entry: ints, then floats, then strings, each sorted by key in ordinal (UTF-16
/// code unit) order, each line ending in '\n'.
std::string FormatSaveText(const UserProgressData& data);

/// A float in the shortest of 7 or 9 significant digits that reads back to the same value,
/// with "Infinity", "-Infinity" and "NaN" for the special values.
std::string FormatSaveFloat(float value);

/// Escapes backslash, newline, carriage return, tab and '='.
std::string EscapeSaveText(std::string_view text);

/// A store read from the text form, with the writing choices its directives made.
struct SaveText {
  UserProgressData data;
  bool shareEqualStrings = false;  ///< Set by an "!intern" line.
};

/// Reads the text form: entries are applied in order (a repeated key overwrites), blank lines
/// and lines starting with '#' are skipped, "!clear" empties all three dictionaries and
/// "!intern" asks for equal strings to be written once. Fails on the first bad line.
ReadResult<SaveText> ParseSaveText(std::string_view text);

}  // namespace fm
