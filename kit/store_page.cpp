/*
 * Builds the store page address from a host and an application identifier, refusing either if it
 * is malformed. Both checks split their text at the dots with AllSegments and test each part by
 * their own rules. StorePageUrl checks the host first, then the identifier, and its failure
 * message quotes the refused text.
 */
#include "kit/store_page.h"

#include <cstddef>

namespace kit {
namespace {

constexpr std::string_view kStorePath = "/store/apps/details";
constexpr std::string_view kIdQueryKey = "id";
// Longest host name DNS allows.
constexpr std::size_t kMaxHostLength = 253;
// Longest application identifier the store accepts.
constexpr std::size_t kMaxApplicationIdLength = 150;

// Plain ASCII ranges: the result does not depend on the locale, and bytes above 127 are not
// letters.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Calls `check` on every dot-separated part of `text`; false as soon as one fails.
template <class Check>
bool AllSegments(std::string_view text, Check check) {
  // Empty parts are passed to check as well: "a..b" gives "a", "" and "b", and a trailing dot
  // gives a last "". Refusing them is up to check.
  std::size_t start = 0;
  while (true) {
    std::size_t dot = text.find('.', start);
    std::string_view segment = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (!check(segment)) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

bool IsValidApplicationId(std::string_view id) {
  // AllSegments takes text without a dot as one part, so the need for two parts is tested here.
  if (id.empty() || id.size() > kMaxApplicationIdLength || id.find('.') == std::string_view::npos) {
    return false;
  }
  return AllSegments(id, [](std::string_view segment) {
    if (segment.empty() || !IsLetter(segment.front())) return false;
    for (char c : segment) {
      if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
    }
    return true;
  });
}

bool IsValidHostName(std::string_view host) {
  if (host.empty() || host.size() > kMaxHostLength) return false;
  return AllSegments(host, [](std::string_view label) {
    // The empty test must come first, as front and back need at least one character. 63 is the DNS
    // limit for a label.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
      return false;
    }
    for (char c : label) {
      if (!IsLetter(c) && !IsDigit(c) && c != '-') return false;
    }
    return true;
  });
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    if (IsLetter(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += c;
    } else {
      // char may be signed, and a negative value would index outside kHex. Byte 0xC3 splits into C
      // and 3, giving "%C3".
      auto byte = static_cast<unsigned char>(c);
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

Result<std::string> StorePageUrl(std::string_view host, std::string_view applicationId) {
  if (!IsValidHostName(host)) {
    return Result<std::string>::Failure("store host \"" + std::string(host) +
                                        "\" is not a valid host name");
  }
  if (!IsValidApplicationId(applicationId)) {
    return Result<std::string>::Failure("application identifier \"" + std::string(applicationId) +
                                        "\" is not of the form com.example.game");
  }
  return Result<std::string>::Success("https://" + std::string(host) + std::string(kStorePath) +
                                      "?" + std::string(kIdQueryKey) + "=" +
                                      PercentEncode(applicationId));
}

}  // namespace kit
