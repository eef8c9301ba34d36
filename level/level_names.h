// How the game compares level and scene names: letter case does not matter (ASCII).
#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace fm {

/// True when `a` and `b` are equal, ignoring ASCII letter case.
inline bool NamesEqual(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  return std::ranges::equal(a, b, {}, lower, lower);
}

}  // namespace fm
