// The one log function of the progress and screens code: a line to standard error, or to a
// sink that a test installs to see what was logged.
#pragma once

#include <functional>
#include <string_view>

namespace fm {

/// Logs one line.
void MetaLog(std::string_view message);

/// Sends log lines to `sink` instead of standard error; an empty sink restores standard error.
void SetMetaLogSink(std::function<void(std::string_view)> sink);

}  // namespace fm
