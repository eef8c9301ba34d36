/*
 * Counts unforced queries and allows every n-th; a rating outranks forcing, and forcing restarts
 * the count.
 */
#include "kit/rate_prompt.h"

namespace kit {

RatePrompt::RatePrompt(std::int32_t every, bool rated) : every_(every), rated_(rated) {}

bool RatePrompt::ShouldShow(bool force) {
  if (rated_) return false;
  if (force) {
    queriesSinceLast_ = 0;
    return true;
  }
  // Comes after the forced case, which a spacing of zero must not block.
  if (every_ <= 0) return false;
  ++queriesSinceLast_;
  if (queriesSinceLast_ < every_) return false;
  queriesSinceLast_ = 0;
  return true;
}

}  // namespace kit
