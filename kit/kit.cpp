/*
 * Ties the kit's services together and owns the single instance of a run. Construction loads the
 * saved state, strings and remote values; the remote values wait in `pendingRemote_` until
 * FinishInitialisation copies them to `remote_`, either at once or after enough Update time.
 * Consent and the rated flag live in `state_`, are mirrored into analytics and the rate prompt,
 * and are written back by SaveState. Most problems go to the shared log while the kit carries on
 * with defaults or fallbacks.
 */
#include "kit/kit.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "kit/store_page.h"

namespace kit {
namespace {

std::unique_ptr<Kit>& RunKit() {
  static std::unique_ptr<Kit> kit;
  return kit;
}

// The values are passed by position, so their order must follow AdvertTimings.
AdvertTimings TimingsOf(const KitSettings& settings) {
  return {settings.interstitial_seconds, settings.rewarded_seconds, settings.countdown_seconds,
          settings.interstitial_cooldown_seconds};
}

}  // namespace

// Members initialise in declaration order: `settings_` must precede `simulated_` and
// `ratePrompt_`, and `log_` must precede `analytics_`. The parameters are moved from, so the body
// reads only the members.
Kit::Kit(MorunaConfig config, KitSettings settings, KitPaths paths)
    : config_(std::move(config)),
      settings_(std::move(settings)),
      paths_(std::move(paths)),
      simulated_(TimingsOf(settings_)),
      adverts_(&simulated_),
      analytics_(log_),
      ratePrompt_(settings_.rate_prompt_every, false) {
  if (config_.appKey.empty()) log_.Report("started without an application key");
  if (!paths_.data.empty()) {
    Result<KitState> loaded = KitState::Load(paths_.data / KitState::kFileName);
    if (loaded.IsOk()) {
      state_ = loaded.Value();
    } else {
      // Without a readable record of the player's choice, assume consent was withdrawn.
      log_.Report(loaded.Error() + "; treating consent as withdrawn");
      state_.consentWithdrawn = true;
    }
  }
  // Rebuilt because the saved rated flag was not yet loaded when the initialiser list ran.
  ratePrompt_ = RatePrompt(settings_.rate_prompt_every, state_.rated);
  std::filesystem::path stringsFile = paths_.assets / "strings" /
                                      (std::string(LanguageCode(config_.overrideSystemLanguage)) +
                                       ".json");
  strings_ = Localization::Load(stringsFile, log_);
  analytics_.SetSegment(config_.overrideAnalyticSegment);
  // Needs `state_` from above: a withdrawal in an earlier run keeps recording off from the first
  // event.
  analytics_.SetEnabled(HasConsent());
  analytics_.SetFolder(paths_.data);
  pendingRemote_ = ReadRemoteFiles();
  // On this path remoteConfigUpdated runs inside the constructor, when Instance() is still null
  // for a kit being made by Start.
  if (settings_.init_seconds <= 0.0f) FinishInitialisation();
}

Kit::~Kit() = default;

Kit* Kit::Instance() { return RunKit().get(); }

Kit& Kit::Start(MorunaConfig config, KitSettings settings, KitPaths paths) {
  // The old kit goes first, so two kits never hold the same files open.
  RunKit().reset();
  RunKit() = std::make_unique<Kit>(std::move(config), std::move(settings), std::move(paths));
  return *RunKit();
}

void Kit::Shutdown() { RunKit().reset(); }

void Kit::Update(float dt) {
  if (!initialized_) {
    // With init_seconds 0.5 and steps of 0.2, the sum reaches 0.6 on the third call and
    // initialisation finishes there.
    initElapsed_ += dt;
    if (initElapsed_ >= settings_.init_seconds) FinishInitialisation();
  }
  adverts_->Update(dt);
}

float Kit::InitProgress() const {
  if (initialized_) return 1.0f;
  // No division by zero: a kit with init_seconds of 0 or less was initialised in the constructor
  // and returned 1 above. An elapsed 0.2 of 0.5 gives 0.4.
  return std::clamp(initElapsed_ / settings_.init_seconds, 0.0f, 1.0f);
}

void Kit::FinishInitialisation() {
  initialized_ = true;
  // The values are in place before the callback, so a handler that reads RemoteSettings() sees the
  // new ones. Reloads come through here too and call it again.
  remote_ = pendingRemote_;
  if (config_.remoteConfigUpdated) config_.remoteConfigUpdated();
}

RemoteConfig Kit::ReadRemoteFiles() {
  RemoteConfig merged;
  // The shipped values first, then the player's own file, which wins field by field.
  std::filesystem::path shipped = paths_.assets / "config" / kRemoteFileName;
  std::filesystem::path local = paths_.data.empty() ? std::filesystem::path()
                                                    : paths_.data / kRemoteFileName;
  for (const std::filesystem::path& file : {shipped, local}) {
    std::error_code error;
    // Only the player's file may be absent without a report; the shipped one always goes on to
    // FromFile.
    if (file.empty() || (file == local && !std::filesystem::exists(file, error))) continue;
    Result<RemoteConfig> layer = RemoteConfig::FromFile(file);
    if (layer.IsOk()) {
      merged.Overlay(layer.Value());
    } else {
      log_.Report(layer.Error() + "; its values are ignored");
    }
  }
  return merged;
}

void Kit::ReloadRemoteSettings() {
  pendingRemote_ = ReadRemoteFiles();
  // Before initialisation the fresh values just stay pending and apply when it finishes.
  if (initialized_) FinishInitialisation();
}

std::string Kit::Localize(std::string_view key, std::initializer_list<LocalizedValue> values) {
  // The insertion succeeds only the first time, so a missing key is reported once per kit; keys
  // that have text are never stored.
  if (!strings_.Has(key) && reportedMissingKeys_.emplace(key).second) {
    log_.Report("no text for \"" + std::string(key) + "\"; the key is shown instead");
  }
  return strings_.Get(key, values);
}

void Kit::ReplaceAdverts(std::unique_ptr<Adverts> adverts) {
  // This destroys any earlier replacement, so references to it obtained from Ads() end here;
  // `adverts_` is repointed at once.
  replacement_ = std::move(adverts);
  adverts_ = replacement_ ? replacement_.get() : &simulated_;
}

bool Kit::ShouldShowRateUs(bool force) { return ratePrompt_.ShouldShow(force); }

Result<std::string> Kit::StorePageAddress() const {
  return StorePageUrl(settings_.store_host, settings_.store_app_id);
}

bool Kit::OpenStorePage() {
  Result<std::string> address = StorePageAddress();
  if (!address.IsOk()) {
    log_.Report(address.Error() + "; the store page cannot be opened");
    return false;
  }
  // Calling an empty std::function would throw, so the opener is tested first.
  if (!urlOpener_ || !urlOpener_(address.Value())) {
    log_.Report("the store page " + address.Value() + " could not be handed to the browser");
    return false;
  }
  // Reached only after a successful hand-over: the prompt learns it for this run, the saved state
  // for later ones.
  ratePrompt_.MarkRated();
  state_.rated = true;
  SaveState();
  return true;
}

void Kit::WithdrawConsent() {
  state_.consentWithdrawn = true;
  // Recording stops before the file is deleted, so no later event can start a new log.
  analytics_.SetEnabled(false);
  analytics_.Erase();
  SaveState();
}

void Kit::CrossPromoClicked() { analytics_.Track(analytics_event::kCrossPromoClicked); }

void Kit::SaveState() {
  if (paths_.data.empty()) return;
  // A failure here is not reported; the status of Save below is what reaches the log.
  std::error_code ignored;
  std::filesystem::create_directories(paths_.data, ignored);
  Status saved = state_.Save(paths_.data / KitState::kFileName);
  if (!saved.IsOk()) log_.Report(saved.Error());
}

}  // namespace kit
