// Local time as a 64-bit tick count: 100-nanosecond ticks since midnight,
// 1 January of year 1, on the local clock (time zone and daylight saving applied).
// The daily-skin time stamp of the save file is stored in this form.
#pragma once

#include <cstdint>

namespace fm {

/// Ticks in one second.
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
/// Ticks in one day.
inline constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
/// Ticks from 0001-01-01 to 1970-01-01 (719162 days).
inline constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;

/// The tick count of a moment given as Unix seconds plus nanoseconds, shifted by `utcOffsetSeconds`.
constexpr std::int64_t TicksFromUnixTime(std::int64_t unixSeconds, std::int64_t nanoseconds,
                                         std::int64_t utcOffsetSeconds) {
  return kUnixEpochTicks + (unixSeconds + utcOffsetSeconds) * kTicksPerSecond + nanoseconds / 100;
}

/// The current local time in ticks.
std::int64_t LocalTimeTicks();
/// The millisecond part (0 to 999) of the current local time.
int LocalTimeMillisecond();

}  // namespace fm
