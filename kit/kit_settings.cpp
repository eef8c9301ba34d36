/*
 * Builds the kit's settings by laying the values of a JSON file over the built-in defaults, using
 * one field table and the shared ApplyOverrides. Problems go to the log and loading always yields
 * a usable record.
 */
#include "kit/kit_settings.h"

#include "kit/remote_config.h"

namespace kit {

std::span<const ConfigField<KitSettings>> KitSettings::Fields() {
  // Static storage is required: the returned span only points at this array.
  static constexpr ConfigField<KitSettings> kFields[] = {
      {"app_key", &KitSettings::app_key},
      {"store_host", &KitSettings::store_host},
      {"store_app_id", &KitSettings::store_app_id},
      {"init_seconds", &KitSettings::init_seconds},
      {"interstitial_seconds", &KitSettings::interstitial_seconds},
      {"rewarded_seconds", &KitSettings::rewarded_seconds},
      {"countdown_seconds", &KitSettings::countdown_seconds},
      {"interstitial_cooldown_seconds", &KitSettings::interstitial_cooldown_seconds},
      {"rate_prompt_every", &KitSettings::rate_prompt_every},
      {"banner_height", &KitSettings::banner_height},
  };
  return kFields;
}

KitSettings KitSettings::Load(const std::filesystem::path& file, KitLog& log) {
  KitSettings settings;
  Result<RemoteConfig> overrides = RemoteConfig::FromFile(file);
  if (!overrides.IsOk()) {
    log.Report(overrides.Error() + "; using the built-in kit settings");
    return settings;
  }
  // Each unknown or mistyped value costs only itself; the other fields are still applied.
  for (std::string& problem : ApplyOverrides(settings, Fields(), overrides.Value())) {
    log.Report(std::move(problem));
  }
  return settings;
}

}  // namespace kit
