// MorunaApp: the start of the publisher kit and the advert placement names the game asks for.
#pragma once

#include <filesystem>
#include <string_view>

namespace fm {

/// Kit start-up and advert placements.
class MorunaApp {
 public:
  /// Interstitial before the next level.
  static constexpr std::string_view AD_INTERSTITIAL = "ad_interstitial_default";
  /// Rewarded video to skip a level.
  static constexpr std::string_view AD_REWARDED_SKIP = "ad_rewarded_skip";
  /// Rewarded video for five times the coins.
  static constexpr std::string_view AD_REWARDED_COINS_X5 = "ad_rewarded_coins_x5";
  /// Rewarded video for more keys in the chest room.
  static constexpr std::string_view AD_REWARDED_MORE_KEYS = "ad_rewarded_more_keys";
  /// Rewarded video toward a skin.
  static constexpr std::string_view AD_REWARDED_UNLOCK_REWARDED_SKIN = "ad_rewarded_unlock_rewarded_skin";
  /// Rewarded video to open a gift.
  static constexpr std::string_view AD_REWARDED_OPEN_GIFT = "ad_rewarded_open_gift";

  /// Where the kit finds the game's assets (config/, strings/) and the player's data folder;
  /// set before init (the app does it from the command line).
  static void SetPaths(std::filesystem::path assets, std::filesystem::path data);

  /// Starts the kit once, when the application starts: a default start-up record with the
  /// application key of the kit's settings file (assets/config/kit.json).
  static void init();
};

}  // namespace fm
