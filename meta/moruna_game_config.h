// The game's tunable configuration: prices, probabilities, delays, level lists and the keys of
// every localised label. The kit owns the live values; the game only reads them, through
// MorunaGameConfig::Current(), at the moment of use.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/config_fields.h"
#include "kit/remote_config.h"
#include "kit/result.h"

/// The configuration record; its member initialisers are the defaults. Probabilities are
/// percentages: a draw of 0 to 99 below the value succeeds.
struct MorunaGameConfig {
  std::int32_t coins_skin_price = 200;  ///< Price step of coin skins (price × unlocked count).
  std::int32_t rewarded_skin_price = 1000;  ///< Coin price of a random locked rewarded skin.
  std::int32_t rewarded_skin_ad_interval = 3600;  ///< Seconds between free rewarded-skin videos.
  std::int32_t chest_coins_min = 10;              ///< Lower bound of a coin chest's content.
  std::int32_t chest_coins_max = 50;              ///< Upper bound of a coin chest's content.
  std::string skip_levels = "level,level2";  ///< Comma-separated level names passed over.
  std::int32_t key_level_probability = 60;   ///< Percent chance an ordinary level has a key.
  std::int32_t coin_level_after = 5;  ///< Levels in a row without coins before a coins level.
  std::int32_t emulate_low_quality = 0;       ///< Read by nothing in the game.
  std::int32_t win_new_skin_probability = 40;  ///< Percent chance of the win-new-skin offer.
  std::int32_t use_hidden_coins = 1;  ///< 1 or more: coins levels get hidden coins.
  std::int32_t gift_skin_probability = 30;  ///< Percent chance a gift (from the third) is a skin.
  std::int32_t gift_coins_count = 500;      ///< Coins of a gift before any gift was opened.
  std::int32_t gift_coins_add_each_time = 50;  ///< Coins added per gift opened before.
  float no_thanks_delay_open_gift = 3.0f;  ///< Seconds before No-thanks on the gift screen.
  float no_thanks_delay_claimx5 = 3.0f;    ///< Seconds before No-thanks on the coins screen.
  float no_thanks_delay_chestroom = 5.0f;  ///< Seconds before No-thanks in the chest room.
  std::string rewarded_skin_counts = "1,3,5,1,2,6,2,4,3";  ///< Videos per rewarded skin, cycled.
  std::string quest_levels;  ///< Comma-separated names of quest levels (read once).
  std::string gift_levels;   ///< Comma-separated names of gift levels (read once).
  std::int32_t use_daily_skins = 1;     ///< Above 0: daily skins are on.
  std::int32_t rateus_popup_level = 1;  ///< Level number from which the rate screen may show.

  // Keys of the localised labels; each defaults to its own name, except loc_reward.
  std::string loc_customize = "loc_customize";  ///< Customise button.
  std::string loc_settings = "loc_settings";    ///< Read by nothing.
  std::string loc_consent = "loc_consent";      ///< Consent button of the settings screen.
  std::string loc_vibration = "loc_vibration";  ///< Read by nothing.
  std::string loc_level = "loc_level";          ///< Home caption, "{0}" the level number.
  std::string loc_unlock_random = "loc_unlock_random";  ///< Coin-skin page button.
  std::string loc_open_chest_to_unlock = "loc_open_chest_to_unlock";  ///< Chest-skin page caption.
  std::string loc_win_a_skin = "loc_win_a_skin";  ///< Rewarded-skin page caption.
  std::string loc_free = "loc_free";              ///< Free-video button of the rewarded page.
  std::string loc_new_skin_unlocked = "loc_new_skin_unlocked";  ///< New-skin pop-up title.
  std::string loc_ok = "loc_ok";                      ///< New-skin pop-up button.
  std::string loc_like_the_game = "loc_like_the_game";  ///< Rate screen title.
  std::string loc_rate_us = "loc_rate_us";            ///< Rate button.
  std::string loc_now_open = "loc_now_open";          ///< Read by nothing.
  std::string loc_chestroom = "loc_chestroom";        ///< Chest room title and button.
  std::string loc_you_win = "loc_you_win";            ///< Read by nothing.
  std::string loc_choose_a_chest = "loc_choose_a_chest";  ///< Chest room prompt.
  std::string loc_best = "loc_best";                  ///< Chest room best-reward caption.
  std::string loc_reward = "loc_rewardt";             ///< Chest room reward caption.
  std::string loc_get_plus_3 = "loc_get_plus_3";      ///< Chest room get-more-keys button.
  std::string loc_no_thanks = "loc_no_thanks";        ///< No-thanks labels.
  std::string loc_coins_collected = "loc_coins_collected";  ///< Level-completed coins caption.
  std::string loc_claimx5 = "loc_claimx5";            ///< Claim-five-times button.
  std::string loc_tap_to_next_level = "loc_tap_to_next_level";  ///< Next-level button.
  std::string loc_bonus_level = "loc_bonus_level";    ///< Home caption of a coins level.
  std::string loc_skip = "loc_skip";                  ///< Skip button of the level HUD.
  std::string loc_win_new_skin = "loc_win_new_skin";  ///< Win-new-skin button.
  std::string loc_next = "loc_next";                  ///< Chest room next button.
  std::string loc_open = "loc_open";                  ///< Gift open button.
  std::string loc_gift_ready = "loc_gift_ready";      ///< Gift caption.
  std::string loc_collect = "loc_collect";            ///< Gift and daily-skin collect button.
  std::string loc_quest_level = "loc_quest_level";    ///< Home caption of a quest level.
  std::string loc_play_daily = "loc_play_daily";      ///< Daily-skin page and daily screen.
  std::string loc_daily_skins = "loc_daily_skins";    ///< Daily screen title.
  std::string loc_day = "loc_day";  ///< Daily cell caption, "{0}" the day, "<BR>" a line break.
  std::string loc_levels = "loc_levels";              ///< Levels button of the home screen.
  std::string loc_unlock_new_skin = "loc_unlock_new_skin";  ///< Buy-coin-skin button.

  /// Every field above with its name in the remote-values files, in declaration order.
  static std::span<const kit::ConfigField<MorunaGameConfig>> Fields();
  /// The defaults with `overrides` applied; each override left unused (unknown name, wrong
  /// type) adds a message to `problems` when it is given.
  static MorunaGameConfig FromOverrides(const kit::RemoteConfig& overrides,
                                        std::vector<std::string>* problems = nullptr);
  /// The live configuration: the kit's current values, or the defaults before the kit starts.
  /// The reference stays valid; its values change when the kit applies new remote values.
  static const MorunaGameConfig& Current();
};

/// Splits a list setting at every comma, without trimming: "" gives one empty name, "a,,b"
/// gives "a", "" and "b".
std::vector<std::string> SplitConfigList(std::string_view list);

/// Parses a list setting of decimal integers ("1,3,5"); a failure names the first entry that is
/// not a 32-bit decimal integer.
kit::Result<std::vector<std::int32_t>> ParseConfigIntList(std::string_view list);
