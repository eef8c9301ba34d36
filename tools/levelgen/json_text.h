// Diff-friendly JSON text: two-space indentation, keys in insertion order, short number
// arrays on one line and long point lists packed several points to a line.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace levelgen {

/// Insertion-ordered JSON value.
using Json = nlohmann::ordered_json;

/// A number rounded to 1/1000 (the precision of every coordinate in the files).
double Rounded(double value);
/// The value as text (ends with a newline).
std::string ToText(const Json& value);

}  // namespace levelgen
