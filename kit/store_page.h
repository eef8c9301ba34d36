// The address of the application's page in the store: https://<host>/store/apps/details?id=<id>.
// The host and the identifier come from settings, so both are checked before they become part of
// an address handed to the system.
#pragma once

#include <string>
#include <string_view>

#include "kit/result.h"

namespace kit {

/// True for an application identifier of the store's form: two or more dot-separated segments,
/// each a letter followed by letters, digits or underscores ("com.example.game").
bool IsValidApplicationId(std::string_view id);

/// True for a plain DNS host name: dot-separated labels of letters, digits and inner hyphens.
bool IsValidHostName(std::string_view host);

/// `text` with every byte outside the unreserved set (letters, digits, "-._~") percent-encoded.
std::string PercentEncode(std::string_view text);

/// The https address of the store page of `applicationId` on `host`, or why none can be built.
Result<std::string> StorePageUrl(std::string_view host, std::string_view applicationId);

}  // namespace kit
