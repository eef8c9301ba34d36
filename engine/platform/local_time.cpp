/*
 * Turns one reading of the system clock into local ticks, so that seconds, fraction and UTC offset
 * describe the same moment.
 */
#include "engine/platform/local_time.h"

#include <chrono>
#include <ctime>

namespace fm {

std::int64_t LocalTimeTicks() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  const std::int64_t seconds = nanoseconds / 1'000'000'000;
  const std::time_t moment = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&moment, &local);
  return TicksFromUnixTime(seconds, nanoseconds % 1'000'000'000, local.tm_gmtoff);
}

int LocalTimeMillisecond() {
  // A millisecond is 10'000 ticks: 12'345'678 ticks hold 1234 whole milliseconds, and % 1000
  // leaves 234.
  return static_cast<int>((LocalTimeTicks() / (kTicksPerSecond / 1000)) % 1000);
}

}  // namespace fm
