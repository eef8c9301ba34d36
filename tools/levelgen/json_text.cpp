/*
 * Turns a JSON value into text by walking it recursively and appending to one output string. Write
 * chooses a layout from the shape of each array: plain numbers stay on one line, lists of number
 * arrays are packed, and other arrays get one element per line. Numbers go through NumberText,
 * which shortens them, and ToText starts the walk at indent 0.
 */
#include "tools/levelgen/json_text.h"

#include <cmath>
#include <cstdio>

namespace levelgen {
namespace {

constexpr int kPointsPerLine = 6;

std::string NumberText(const Json& v) {
  if (v.is_number_integer()) return v.dump();
  double d = v.get<double>();
  if (d == 0) d = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", d);
  std::string s(buf);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.0000001 is not equal to zero above, yet prints as -0.000000 and is
  // cut to -0.
  return s == "-0" ? "0" : s;
}

bool IsNumberArray(const Json& v) {
  if (!v.is_array() || v.empty()) return false;
  for (const Json& e : v)
    if (!e.is_number()) return false;
  return true;
}

bool IsPointList(const Json& v) {
  if (!v.is_array() || v.empty()) return false;
  for (const Json& e : v)
    if (!IsNumberArray(e)) return false;
  return true;
}

// Starts at the current column and ends without a newline; the caller supplies the padding, comma
// and line break around the value.
void Write(const Json& v, int indent, std::string& out) {
  const std::string pad(static_cast<size_t>(indent) * 2, ' ');
  const std::string inner(static_cast<size_t>(indent + 1) * 2, ' ');
  if (v.is_object()) {
    if (v.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    size_t n = 0;
    for (auto it = v.begin(); it != v.end(); ++it) {
      out += inner + Json(it.key()).dump() + ": ";
      Write(it.value(), indent + 1, out);
      out += ++n < v.size() ? ",\n" : "\n";
    }
    out += pad + "}";
  } else if (v.is_array()) {
    if (v.empty()) {
      out += "[]";
    } else if (IsNumberArray(v)) {
      out += "[";
      for (size_t k = 0; k < v.size(); ++k) out += (k ? ", " : "") + NumberText(v[k]);
      out += "]";
    } else if (IsPointList(v)) {
      out += "[\n";
      for (size_t k = 0; k < v.size(); ++k) {
        // Padding goes only before points 0, 6, 12 and so on, so 8 points give a line of six and a
        // line of two.
        if (k % kPointsPerLine == 0) out += inner;
        Write(v[k], indent + 1, out);
        if (k + 1 < v.size()) out += (k % kPointsPerLine == kPointsPerLine - 1) ? ",\n" : ", ";
      }
      out += "\n" + pad + "]";
    } else {
      out += "[\n";
      for (size_t k = 0; k < v.size(); ++k) {
        out += inner;
        Write(v[k], indent + 1, out);
        out += k + 1 < v.size() ? ",\n" : "\n";
      }
      out += pad + "]";
    }
  } else if (v.is_number()) {
    out += NumberText(v);
  } else {
    out += v.dump();
  }
}

}  // namespace

double Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

std::string ToText(const Json& value) {
  std::string out;
  Write(value, 0, out);
  out += "\n";
  return out;
}

}  // namespace levelgen
