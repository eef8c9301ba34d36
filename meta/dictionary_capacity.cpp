/*
 * Computes bucket counts in two stages: a scan of a fixed ascending table, then a search over odd
 * numbers for a suitable prime. Growth doubles the current capacity and, unless the cap applies,
 * sends the result through the same lookup.
 */
#include "meta/dictionary_capacity.h"

#include <cassert>
#include <algorithm>
#include <cstdint>

namespace fm {
namespace {

// The platform's table of capacities, each roughly 1.2 times the one before.
constexpr std::int32_t kCapacities[] = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,
    107,     131,     163,     197,     239,     293,     353,     431,     521,     631,     761,
    919,     1103,    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,
    7013,    8419,    10103,   12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,
    52361,   62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,  324449,
    389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263, 1674319, 2009191, 2411033,
    2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// Past the table, capacities are primes p with (p - 1) not a multiple of this.
constexpr std::int32_t kHashPrime = 101;
// The largest capacity the platform grows to.
constexpr std::int32_t kMaxCapacity = 0x7FEFFFFD;

bool IsPrime(std::int32_t candidate) {
  if ((candidate & 1) == 0) return candidate == 2;
  // The 64-bit divisor keeps its square from overflowing: 46341 squared already exceeds INT32_MAX.
  for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
    if (candidate % divisor == 0) return false;
  }
  return true;
}

}  // namespace

std::int32_t DictionaryCapacityFor(std::int32_t minimum) {
  assert(minimum >= 0);
  for (const std::int32_t capacity : kCapacities) {
    if (capacity >= minimum) return capacity;
  }
  // Setting the low bit starts the search at an odd number, which is the minimum itself when that
  // is odd.
  for (std::int64_t i = minimum | 1; i < INT32_MAX; i += 2) {
    const auto candidate = static_cast<std::int32_t>(i);
    if (IsPrime(candidate) && (candidate - 1) % kHashPrime != 0) return candidate;
  }
  return minimum;
}

std::int32_t DictionaryGrownCapacity(std::int32_t current) {
  const std::int64_t doubled = 2 * std::int64_t{current};
  // Capacity 3 asks for 6 and gets 7; capacity 7 asks for 14 and gets 17. The cap applies only
  // while it is larger than the current capacity.
  if (doubled > kMaxCapacity && kMaxCapacity > current) return kMaxCapacity;
  return DictionaryCapacityFor(static_cast<std::int32_t>(std::min<std::int64_t>(doubled, INT32_MAX)));
}

}  // namespace fm
