// The start-up record the game hands to the kit when the application starts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kit {

/// Languages the kit can show its strings in; each has a strings file named by its code.
enum class KitLanguage : std::int32_t { English = 0 };

/// The strings-file code of `language` ("en" for English: assets/strings/en.json).
std::string_view LanguageCode(KitLanguage language);

/// Start-up settings of the kit. The advert unit identifiers and the flags are the publisher's
/// values; the stand-in keeps them and shows its own simulated adverts whatever they hold.
struct MorunaConfig {
  std::string appKey;                ///< Application key; the game reads it from its settings.
  std::string bannerAdUnitId;        ///< Banner advert unit; empty in this game.
  std::string interstitialAdUnitId;  ///< Interstitial advert unit; empty in this game.
  std::string rewardedAdUnitId;      ///< Rewarded advert unit; empty in this game.
  KitLanguage overrideSystemLanguage = KitLanguage::English;  ///< Language of the strings.
  std::int32_t overrideAnalyticSegment = -1;  ///< Analytics segment sent with events; -1: none.
  bool attributionConfigUpdate = false;       ///< Publisher flag; kept, no effect here.
  bool disableAutoBanner = false;             ///< Publisher flag; kept, no effect here.
  bool disableAutoBannerTimeouts = false;     ///< Publisher flag; kept, no effect here.
  bool customNotificationRequest = false;     ///< Publisher flag; kept, no effect here.
  bool useCustomGdprConsentPopup = false;     ///< Publisher flag; kept, no effect here.
  std::function<void()> remoteConfigUpdated;  ///< Called each time new remote values apply.
  std::function<void(std::string_view token)> notificationTokenReceived;  ///< Never called here.
};

}  // namespace kit
