/*
 * Connects the configuration record to the kit's remote values and parses its list settings. The
 * field table pairs each setting's name with its member, and both ways of applying values go
 * through it: FromOverrides builds a separate record from given overrides, while Current reads the
 * kit's live settings. The two list functions turn comma-separated settings into names or numbers,
 * the second building on the first.
 */
#include "meta/moruna_game_config.h"

#include <charconv>
#include <utility>

#include "kit/kit.h"
#include "kit/live_config.h"

std::span<const kit::ConfigField<MorunaGameConfig>> MorunaGameConfig::Fields() {
// The name in the files is the member's own name.
#define FM_CONFIG_FIELD(member) \
  kit::ConfigField<MorunaGameConfig> { #member, &MorunaGameConfig::member }
  // The macro turns the member's name into the setting's name, so loc_skip is read from "loc_skip"
  // and renaming a member also renames its setting. A member without an entry here cannot be
  // overridden. The table is static because the returned span only points to it.
  static constexpr kit::ConfigField<MorunaGameConfig> kFields[] = {
      FM_CONFIG_FIELD(coins_skin_price),
      FM_CONFIG_FIELD(rewarded_skin_price),
      FM_CONFIG_FIELD(rewarded_skin_ad_interval),
      FM_CONFIG_FIELD(chest_coins_min),
      FM_CONFIG_FIELD(chest_coins_max),
      FM_CONFIG_FIELD(skip_levels),
      FM_CONFIG_FIELD(key_level_probability),
      FM_CONFIG_FIELD(coin_level_after),
      FM_CONFIG_FIELD(emulate_low_quality),
      FM_CONFIG_FIELD(win_new_skin_probability),
      FM_CONFIG_FIELD(use_hidden_coins),
      FM_CONFIG_FIELD(gift_skin_probability),
      FM_CONFIG_FIELD(gift_coins_count),
      FM_CONFIG_FIELD(gift_coins_add_each_time),
      FM_CONFIG_FIELD(no_thanks_delay_open_gift),
      FM_CONFIG_FIELD(no_thanks_delay_claimx5),
      FM_CONFIG_FIELD(no_thanks_delay_chestroom),
      FM_CONFIG_FIELD(rewarded_skin_counts),
      FM_CONFIG_FIELD(quest_levels),
      FM_CONFIG_FIELD(gift_levels),
      FM_CONFIG_FIELD(use_daily_skins),
      FM_CONFIG_FIELD(rateus_popup_level),
      FM_CONFIG_FIELD(loc_customize),
      FM_CONFIG_FIELD(loc_settings),
      FM_CONFIG_FIELD(loc_consent),
      FM_CONFIG_FIELD(loc_vibration),
      FM_CONFIG_FIELD(loc_level),
      FM_CONFIG_FIELD(loc_unlock_random),
      FM_CONFIG_FIELD(loc_open_chest_to_unlock),
      FM_CONFIG_FIELD(loc_win_a_skin),
      FM_CONFIG_FIELD(loc_free),
      FM_CONFIG_FIELD(loc_new_skin_unlocked),
      FM_CONFIG_FIELD(loc_ok),
      FM_CONFIG_FIELD(loc_like_the_game),
      FM_CONFIG_FIELD(loc_rate_us),
      FM_CONFIG_FIELD(loc_now_open),
      FM_CONFIG_FIELD(loc_chestroom),
      FM_CONFIG_FIELD(loc_you_win),
      FM_CONFIG_FIELD(loc_choose_a_chest),
      FM_CONFIG_FIELD(loc_best),
      FM_CONFIG_FIELD(loc_reward),
      FM_CONFIG_FIELD(loc_get_plus_3),
      FM_CONFIG_FIELD(loc_no_thanks),
      FM_CONFIG_FIELD(loc_coins_collected),
      FM_CONFIG_FIELD(loc_claimx5),
      FM_CONFIG_FIELD(loc_tap_to_next_level),
      FM_CONFIG_FIELD(loc_bonus_level),
      FM_CONFIG_FIELD(loc_skip),
      FM_CONFIG_FIELD(loc_win_new_skin),
      FM_CONFIG_FIELD(loc_next),
      FM_CONFIG_FIELD(loc_open),
      FM_CONFIG_FIELD(loc_gift_ready),
      FM_CONFIG_FIELD(loc_collect),
      FM_CONFIG_FIELD(loc_quest_level),
      FM_CONFIG_FIELD(loc_play_daily),
      FM_CONFIG_FIELD(loc_daily_skins),
      FM_CONFIG_FIELD(loc_day),
      FM_CONFIG_FIELD(loc_levels),
      FM_CONFIG_FIELD(loc_unlock_new_skin),
  };
#undef FM_CONFIG_FIELD
  return kFields;
}

MorunaGameConfig MorunaGameConfig::FromOverrides(const kit::RemoteConfig& overrides,
                                                 std::vector<std::string>* problems) {
  MorunaGameConfig config;
  // ApplyOverrides changes the record in place and returns messages for the overrides it did not
  // use.
  std::vector<std::string> unused = kit::ApplyOverrides(config, Fields(), overrides);
  if (problems) {
    // Messages are appended, so a caller can gather those of several calls in one list.
    for (std::string& problem : unused) problems->push_back(std::move(problem));
  }
  return config;
}

const MorunaGameConfig& MorunaGameConfig::Current() {
  static const MorunaGameConfig kDefaults;
  // Created on the first call and kept for the whole run, which lets callers receive a reference.
  static kit::LiveConfig<MorunaGameConfig> live(Fields());
  kit::Kit* kit = kit::Kit::Instance();
  // Checked on every call, so a caller gets defaults while no kit exists and live values once one
  // does.
  if (!kit) return kDefaults;
  return live.Get(kit->RemoteSettings(), &kit->Log());
}

std::vector<std::string> SplitConfigList(std::string_view list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // For "a,,b" the commas are at 1 and 2: start goes from 0 to 2 to 3, giving "a", an empty name
  // and then "b" as the rest. After a trailing comma, start equals the length and the rest is one
  // more empty name.
  while (true) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) {
      names.emplace_back(list.substr(start));
      return names;
    }
    names.emplace_back(list.substr(start, comma - start));
    start = comma + 1;
  }
}

kit::Result<std::vector<std::int32_t>> ParseConfigIntList(std::string_view list) {
  std::vector<std::int32_t> numbers;
  for (const std::string& entry : SplitConfigList(list)) {
    std::string_view digits = entry;
    std::int32_t number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars skips no spaces and takes no plus sign, so " 3" and "+3" fail, while "-5" is
    // accepted. "12x" stops before the x and fails the end check, and "3000000000" is out of
    // range. An empty entry fails as well, so an empty list is a failure and not an empty result.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
      return kit::Result<std::vector<std::int32_t>>::Failure(
          "\"" + entry + "\" in the list \"" + std::string(list) +
          "\" is not a 32-bit decimal integer");
    }
    numbers.push_back(number);
  }
  return kit::Result<std::vector<std::int32_t>>::Success(std::move(numbers));
}
