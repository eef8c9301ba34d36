// How the game compares level, scene and layer names: letter case does not matter (ASCII).
#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

namespace fm {

/// True when `a` and `b` are equal, ignoring ASCII letter case.
inline bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace fm
