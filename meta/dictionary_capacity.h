// The capacities the save file's original platform gives its hash dictionaries. A save file
// records each dictionary's bucket count ("HashSize"); writing the same numbers keeps our
// files shaped like the platform's own.
#pragma once

#include <cstdint>

namespace fm {

/// The smallest capacity the platform uses that holds at least `minimum` entries (a prime
/// from its table, or one found past the table's end).
std::int32_t DictionaryCapacityFor(std::int32_t minimum);

/// The capacity a full dictionary of capacity `current` grows to when one more entry is added.
std::int32_t DictionaryGrownCapacity(std::int32_t current);

}  // namespace fm
