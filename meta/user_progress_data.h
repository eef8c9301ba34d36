// What the save file holds: the three dictionaries of the progress store, in the order the
// file lists them.
#pragma once

#include <cstdint>
#include <string>

#include "meta/progress_dictionary.h"

namespace fm {

/// The persistent content of UserProgress.
struct UserProgressData {
  ProgressDictionary<std::int32_t> IntValues;   ///< Counters, flags (1/0), level and skin keys.
  ProgressDictionary<float> FloatValues;        ///< Unused by the game; always saved (empty).
  ProgressDictionary<std::string> StringValues; ///< String values.
};

}  // namespace fm
