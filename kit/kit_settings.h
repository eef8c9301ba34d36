// The kit's own tunables, read from assets/config/kit.json: the application key and store
// identity (kept out of the code), the simulated adverts' timings and the rate-prompt spacing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "kit/config_fields.h"
#include "kit/kit_log.h"

namespace kit {

/// Settings of the kit stand-in; the defaults hold where the settings file says nothing.
struct KitSettings {
  std::string app_key;                         ///< Application key handed to the kit at start.
  std::string store_host = "play.google.com";  ///< Host of the store page (always https).
  std::string store_app_id;                    ///< Application identifier on the store page.
  float init_seconds = 0.5f;          ///< How long the simulated initialisation takes.
  float interstitial_seconds = 3.0f;  ///< How long a simulated interstitial advert shows.
  float rewarded_seconds = 5.0f;      ///< How long a simulated rewarded advert shows.
  float countdown_seconds = 3.0f;     ///< Countdown before an interstitial that asks for one.
  float interstitial_cooldown_seconds = 60.0f;  ///< Least time between two adverts before an
                                                ///< interstitial is shown again.
  std::int32_t rate_prompt_every = 10;  ///< The rate prompt is allowed at every this many
                                        ///< queries; 0 or less: never unless forced.
  std::int32_t banner_height = 50;      ///< Height of the banner placeholder, in pixels.

  /// The table of every field above, in declaration order.
  static std::span<const ConfigField<KitSettings>> Fields();
  /// The defaults overridden by the JSON object in `file`; a missing, damaged or partly wrong
  /// file is reported to `log` and the defaults hold where it could not be used.
  static KitSettings Load(const std::filesystem::path& file, KitLog& log);
};

}  // namespace kit
