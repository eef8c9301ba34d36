/*
 * Checks the text of an address, then passes it on to a replaceable opener or, when none is set,
 * to SDL. The opener is one process-wide function, so a caller that replaces it should put the
 * previous one back.
 */
#include "engine/platform/open_url.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

#include <string>
#include <utility>

#include "engine/core/debug.h"

namespace fm {

namespace {

constexpr std::string_view kScheme = "https://";

// Built on first call, so it can be used even while other files' globals are being initialised.
std::function<bool(std::string_view)>& Opener() {
  static std::function<bool(std::string_view)> opener;
  return opener;
}

bool IsAlphaNumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Unreserved and reserved URL characters (less the apostrophe) and '%' for escapes:
// no spaces, quotes, backslashes, angle brackets, control or non-ASCII bytes.
bool IsUrlCharacter(char c) {
  return IsAlphaNumeric(c) || std::string_view("-._~:/?#[]@!$&()*+,;=%").find(c) != std::string_view::npos;
}

bool IsHostCharacter(char c) { return IsAlphaNumeric(c) || c == '-' || c == '.'; }

}  // namespace

bool IsSafeHttpsUrl(std::string_view url) {
  if (url.substr(0, kScheme.size()) != kScheme) return false;
  for (char c : url) {
    if (!IsUrlCharacter(c)) return false;
  }
  const std::string_view rest = url.substr(kScheme.size());
  // "example.com:8443/a" gives authority "example.com:8443", host "example.com" and port "8443".
  // Without a delimiter the whole rest is the authority.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const std::size_t colon = authority.find(':');
  const std::string_view host = authority.substr(0, colon);
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (char c : host) {
    if (!IsHostCharacter(c)) return false;
  }
  if (colon != std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port) {
      if (c < '0' || c > '9') return false;
    }
  }
  return true;
}

bool OpenURL(std::string_view url) {
  if (!IsSafeHttpsUrl(url)) {
    Debug::LogError("OpenURL: refused '" + std::string(url) + "': only plain https addresses are opened");
    return false;
  }
  if (const auto& opener = Opener()) return opener(url);
  // SDL needs a terminating zero, which a string_view does not promise.
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0) {
    Debug::LogError("OpenURL: cannot open '" + address + "': " + SDL_GetError());
    return false;
  }
  return true;
}

std::function<bool(std::string_view)> SetUrlOpener(std::function<bool(std::string_view)> opener) {
  return std::exchange(Opener(), std::move(opener));
}

}  // namespace fm
