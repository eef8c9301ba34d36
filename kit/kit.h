// The publisher-kit stand-in as the game sees it: started once with a MorunaConfig, ticked once
// a frame, and asked for the live configuration overrides, localised strings, adverts,
// analytics, the rate-prompt decision, consent withdrawal, the banner, the cross-promotion panel
// and the store page. Synchronous and in-process; deterministic under test.
//
// Remote values: the kit reads assets/config/remote.json and then, when present, remote.json in
// the data folder (a field of the second wins over the same field of the first); they apply when
// initialisation finishes. Until then every record reads its defaults.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "kit/adverts.h"
#include "kit/analytics.h"
#include "kit/kit_log.h"
#include "kit/kit_settings.h"
#include "kit/kit_state.h"
#include "kit/localization.h"
#include "kit/moruna_config.h"
#include "kit/rate_prompt.h"
#include "kit/remote_config.h"
#include "kit/simulated_adverts.h"

namespace kit {

/// Where the kit finds its files.
struct KitPaths {
  std::filesystem::path assets;  ///< The game's assets folder (config/, strings/ inside).
  std::filesystem::path data;    ///< The player's data folder; empty: nothing is kept.
};

/// Hands an address to the system's browser; true when it was handed over.
using UrlOpener = std::function<bool(const std::string& url)>;

/// The kit.
class Kit {
 public:
  /// Name of the remote-values file, in assets/config/ and in the data folder.
  static constexpr std::string_view kRemoteFileName = "remote.json";

  /// Starts a kit: reads its files now and finishes initialising after
  /// `settings.init_seconds` of Update (at once when that is 0 or less).
  Kit(MorunaConfig config, KitSettings settings, KitPaths paths);
  ~Kit();
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  /// The kit started for this run, or null before any start.
  static Kit* Instance();
  /// Starts the kit of this run (replacing any earlier one) and returns it.
  static Kit& Start(MorunaConfig config, KitSettings settings, KitPaths paths);
  /// Ends the kit of this run; Instance() is null afterwards.
  static void Shutdown();

  /// Advances initialisation and the advert on screen by `dt` seconds; once a frame.
  void Update(float dt);
  /// Initialisation progress, from 0 to 1.
  float InitProgress() const;
  /// True once initialisation has finished and the remote values apply.
  bool IsInitialized() const { return initialized_; }

  /// The remote override values now in force (empty until initialised).
  const RemoteConfig& RemoteSettings() const { return remote_; }
  /// Reads both remote-values files again and applies them (once initialised).
  void ReloadRemoteSettings();

  /// The localised text of `key` with up to five substitution values; the key itself (reported
  /// once) when no text exists for it.
  std::string Localize(std::string_view key, std::initializer_list<LocalizedValue> values = {});
  /// The strings table in use.
  const Localization& Strings() const { return strings_; }

  /// The advert service (simulated unless replaced).
  Adverts& Ads() { return *adverts_; }
  /// Puts `adverts` in place of the simulated service; null restores the simulated one.
  void ReplaceAdverts(std::unique_ptr<Adverts> adverts);
  /// Chooses how the simulated adverts end (tests, the autoplay bot); empty: all completed.
  void SetAdvertPolicy(AdvertPolicy policy) { simulated_.SetPolicy(std::move(policy)); }

  /// The analytics event log.
  Analytics& Events() { return analytics_; }

  /// Whether the game's own rate screen is to be shown now; `force` skips the spacing.
  bool ShouldShowRateUs(bool force);
  /// Opens the application's store page through the URL opener and remembers that the player
  /// went to rate; false (reported) when the address is invalid or could not be handed over.
  bool OpenStorePage();
  /// The store page address from the settings, or why it cannot be built.
  Result<std::string> StorePageAddress() const;
  /// Sets how addresses reach the system browser (the platform layer's open-URL).
  void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }

  /// Withdraws the player's consent to data processing: analytics stop for good and the local
  /// event log is deleted. Remembered across runs.
  void WithdrawConsent();
  /// True while the player has not withdrawn consent.
  bool HasConsent() const { return !state_.consentWithdrawn; }

  /// Shows the banner placeholder.
  void ShowBanner() { bannerShown_ = true; }
  /// Hides the banner placeholder.
  void HideBanner() { bannerShown_ = false; }
  /// True while the banner placeholder is to be drawn.
  bool IsBannerShown() const { return bannerShown_; }
  /// Height of the banner placeholder, in pixels.
  std::int32_t BannerHeight() const { return settings_.banner_height; }

  /// Asks the cross-promotion panel to play; false when it has nothing to play (always, here).
  bool ShowCrossPromo() { return false; }
  /// True while a cross-promotion video plays (never, here).
  bool IsCrossPromoPlaying() const { return false; }
  /// The player clicked the cross-promotion panel.
  void CrossPromoClicked();

  /// The start-up record the kit was started with.
  const MorunaConfig& Config() const { return config_; }
  /// The kit settings in use.
  const KitSettings& Settings() const { return settings_; }
  /// Problems the kit met (damaged files, unknown fields, missing strings).
  KitLog& Log() { return log_; }

 private:
  void FinishInitialisation();
  RemoteConfig ReadRemoteFiles();
  void SaveState();

  MorunaConfig config_;
  KitSettings settings_;
  KitPaths paths_;
  KitLog log_;
  KitState state_;
  Localization strings_;
  RemoteConfig pendingRemote_;
  RemoteConfig remote_;
  SimulatedAdverts simulated_;
  std::unique_ptr<Adverts> replacement_;
  Adverts* adverts_;
  Analytics analytics_;
  RatePrompt ratePrompt_;
  UrlOpener urlOpener_;
  std::set<std::string, std::less<>> reportedMissingKeys_;
  float initElapsed_ = 0.0f;
  bool initialized_ = false;
  bool bannerShown_ = false;
};

}  // namespace kit
