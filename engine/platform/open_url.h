// Opening a web page in the system browser. Only https addresses with a host and
// plain URL characters are handed over, so text from outside cannot turn the
// request into something else (another scheme, a local file, a shell argument).
#pragma once

#include <functional>
#include <string_view>

namespace fm {

/// True for "https://host[:port][/path][?query][#fragment]" made of URL characters only.
bool IsSafeHttpsUrl(std::string_view url);
/// Opens `url` in the system browser; refuses (logs, returns false) anything but a safe https URL.
bool OpenURL(std::string_view url);

/// Hands every accepted URL to `opener` instead of the system (tests, headless runs);
/// an empty function restores the system browser. Returns the previous opener.
std::function<bool(std::string_view)> SetUrlOpener(std::function<bool(std::string_view)> opener);

}  // namespace fm
