/*
 * Runs whole Kit objects over a temporary folder that holds both the shipped assets and the
 * player's data. A test first writes files and edits settings_, then builds a kit with MakeKit and
 * drives it through Update and its other calls. What must survive a restart is checked by building
 * a second kit over the same folders. The last tests load KitSettings alone, from the real assets
 * and from damaged input.
 */
#include "kit/kit.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/store_page.h"
#include "kit/test_temp_dir.h"

namespace kit {
namespace {

// A kit over a temporary assets folder and data folder.
class KitTest : public ::testing::Test {
 protected:
  // Initialisation takes one second here, so a test that wants remote values straight after
  // MakeKit sets init_seconds to zero first.
  KitTest() {
    dir_.Write("assets/config/remote.json", R"({"a": 1, "b": 2})");
    dir_.Write("assets/strings/en.json", R"({"loc_level": "Level {0}"})");
    settings_.app_key = "test-key";
    settings_.store_app_id = "com.fluidmaze.game";
    settings_.init_seconds = 1.0f;
  }

  // Uses settings_ as they stand at the call, so edits must come before it; a key already set in
  // `config` is kept.
  std::unique_ptr<Kit> MakeKit(MorunaConfig config = {}) {
    if (config.appKey.empty()) config.appKey = settings_.app_key;
    auto kit = std::make_unique<Kit>(std::move(config), settings_, Paths());
    // Messages are still collected with an empty sink: tests below count them through Messages().
    kit->Log().SetSink({});
    return kit;
  }

  KitPaths Paths() const { return {dir_.Path() / "assets", dir_.Path() / "data"}; }

  // Kits are locals of the test bodies, so they are destroyed before this folder object.
  TestTempDir dir_;
  KitSettings settings_;
};

// Two updates of 0.5 s fill the one-second initialisation: progress goes 0, 0.5, 1, and the values
// and the callback arrive together at the end. The third update shows that the callback does not
// repeat. Halves are exact in binary, so plain float equality works.
TEST_F(KitTest, RemoteValuesApplyWhenInitialisationFinishes) {
  int updates = 0;
  MorunaConfig config;
  config.remoteConfigUpdated = [&] { ++updates; };
  auto kit = MakeKit(std::move(config));
  EXPECT_FALSE(kit->IsInitialized());
  EXPECT_EQ(kit->InitProgress(), 0.0f);
  EXPECT_FALSE(kit->RemoteSettings().Has("a")) << "defaults until the remote values arrive";

  kit->Update(0.5f);
  EXPECT_EQ(kit->InitProgress(), 0.5f);
  EXPECT_FALSE(kit->RemoteSettings().Has("a"));
  kit->Update(0.5f);
  EXPECT_TRUE(kit->IsInitialized());
  EXPECT_EQ(kit->InitProgress(), 1.0f);
  EXPECT_EQ(kit->RemoteSettings().Get<std::int32_t>("a").value, 1);
  EXPECT_EQ(updates, 1);
  kit->Update(1.0f);
  EXPECT_EQ(updates, 1);
}

TEST_F(KitTest, NoInitialisationTimeMeansReadyAtOnce) {
  settings_.init_seconds = 0.0f;
  auto kit = MakeKit();
  EXPECT_TRUE(kit->IsInitialized());
  EXPECT_EQ(kit->InitProgress(), 1.0f);
  EXPECT_TRUE(kit->RemoteSettings().Has("a"));
}

// Shipped a=1, b=2 under the player's b=20, c=30 must give 1, 20, 30.
TEST_F(KitTest, PlayersRemoteFileWinsFieldByField) {
  settings_.init_seconds = 0.0f;
  dir_.Write("data/remote.json", R"({"b": 20, "c": 30})");
  auto kit = MakeKit();
  EXPECT_EQ(kit->RemoteSettings().Get<std::int32_t>("a").value, 1);
  EXPECT_EQ(kit->RemoteSettings().Get<std::int32_t>("b").value, 20);
  EXPECT_EQ(kit->RemoteSettings().Get<std::int32_t>("c").value, 30);
  EXPECT_TRUE(kit->Log().Messages().empty());
}

TEST_F(KitTest, DamagedRemoteFileIsReportedAndTheOtherStillApplies) {
  settings_.init_seconds = 0.0f;
  // The trailing comma makes the text invalid JSON, so the player's file is dropped whole and b
  // stays at the shipped 2.
  dir_.Write("data/remote.json", R"({"b": 20,})");
  auto kit = MakeKit();
  EXPECT_EQ(kit->RemoteSettings().Get<std::int32_t>("b").value, 2);
  ASSERT_EQ(kit->Log().Messages().size(), 1u);
  EXPECT_NE(kit->Log().Messages()[0].find("data/remote.json"), std::string::npos);
}

TEST_F(KitTest, ReloadAppliesChangedValues) {
  settings_.init_seconds = 0.0f;
  auto kit = MakeKit();
  std::uint64_t before = kit->RemoteSettings().Revision();
  dir_.Write("data/remote.json", R"({"a": 5})");
  kit->ReloadRemoteSettings();
  EXPECT_EQ(kit->RemoteSettings().Get<std::int32_t>("a").value, 5);
  // Caches such as LiveConfig rebuild only when the revision differs, so a reload that kept it
  // would leave them stale.
  EXPECT_NE(kit->RemoteSettings().Revision(), before);
}

// The missing key is asked for twice and answered twice, yet one message is expected, so that a
// text drawn every frame cannot flood the log.
TEST_F(KitTest, LocalizeFillsValuesAndReportsAMissingKeyOnce) {
  auto kit = MakeKit();
  EXPECT_EQ(kit->Localize("loc_level", {"4"}), "Level 4");
  EXPECT_EQ(kit->Localize("loc_nope"), "loc_nope");
  EXPECT_EQ(kit->Localize("loc_nope"), "loc_nope");
  ASSERT_EQ(kit->Log().Messages().size(), 1u);
  EXPECT_NE(kit->Log().Messages()[0].find("loc_nope"), std::string::npos);
}

// Withdrawal must delete the events already recorded, and later events must not bring the file
// back. The inner scope destroys the first kit, so the second can know of the withdrawal only from
// the data folder.
TEST_F(KitTest, WithdrawnConsentStopsAnalyticsForGood) {
  {
    auto kit = MakeKit();
    kit->Events().LevelStarted(1);
    EXPECT_FALSE(dir_.Read("data/analytics.jsonl").empty());
    EXPECT_TRUE(kit->HasConsent());
    kit->WithdrawConsent();
    EXPECT_FALSE(kit->HasConsent());
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "data/analytics.jsonl"));
    kit->Events().LevelStarted(2);
  }
  auto next = MakeKit();
  EXPECT_FALSE(next->HasConsent());
  next->Events().LevelStarted(3);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "data/analytics.jsonl"));
}

TEST_F(KitTest, UnreadableStateIsTreatedAsWithdrawnConsent) {
  // The text breaks off inside a value, so KitState::Load fails instead of giving the first-run
  // state, which would count as consent.
  dir_.Write("data/kit_state.json", "{\"consent_withdrawn\": fa");
  auto kit = MakeKit();
  EXPECT_FALSE(kit->HasConsent());
  EXPECT_EQ(kit->Log().Messages().size(), 1u);
}

TEST_F(KitTest, OpeningTheStorePageEndsTheRatePromptForGood) {
  // With a spacing of 1 each unforced query is allowed, so a refusal after opening the page can
  // come only from the rating.
  settings_.rate_prompt_every = 1;
  std::vector<std::string> opened;
  {
    auto kit = MakeKit();
    kit->SetUrlOpener([&](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    EXPECT_TRUE(kit->ShouldShowRateUs(false));
    EXPECT_TRUE(kit->OpenStorePage());
    EXPECT_FALSE(kit->ShouldShowRateUs(false));
  }
  EXPECT_EQ(opened, std::vector<std::string>{
                        "https://play.google.com/store/apps/details?id=com.fluidmaze.game"});
  auto next = MakeKit();
  // Even a forced query is refused, which shows that the rating was saved and read back.
  EXPECT_FALSE(next->ShouldShowRateUs(true));
}

TEST_F(KitTest, StorePageIsNotOpenedForABadIdentifierOrWithoutAnOpener) {
  settings_.rate_prompt_every = 1;
  // An ampersand would start another parameter in the store address, so the identifier must be
  // refused before the opener is reached.
  settings_.store_app_id = "com.game&redirect=evil";
  auto kit = MakeKit();
  bool called = false;
  // The opener would answer true, so the false from OpenStorePage cannot be its doing.
  kit->SetUrlOpener([&](const std::string&) { return called = true; });
  EXPECT_FALSE(kit->OpenStorePage());
  EXPECT_FALSE(called);

  settings_.store_app_id = "com.fluidmaze.game";
  auto withoutOpener = MakeKit();
  EXPECT_FALSE(withoutOpener->OpenStorePage());
  EXPECT_TRUE(withoutOpener->ShouldShowRateUs(false)) << "not rated when nothing opened";
}

TEST_F(KitTest, ReplacedAdvertsAreTickedAndPolicyReachesTheSimulatedOnes) {
  // With no viewing time, a single update is enough for the simulated advert to finish and report.
  settings_.rewarded_seconds = 0.0f;
  auto kit = MakeKit();
  kit->SetAdvertPolicy(AlwaysAdvertOutcome(AdvertOutcome::Dismissed));
  // Starts empty so that a callback that never ran differs from one that reported false.
  std::optional<bool> result;
  kit->Ads().ShowRewarded("ad_rewarded_skip", [&](bool rewarded) { result = rewarded; });
  kit->Update(1.0f / 60);
  EXPECT_EQ(result, false);

  struct CountingAdverts : Adverts {
    int updates = 0;
    void ShowInterstitial(std::string_view, AdvertClosed, bool) override {}
    void ShowRewarded(std::string_view, AdvertRewarded) override {}
    void Update(float) override { ++updates; }
    std::optional<AdvertScreen> Screen() const override { return std::nullopt; }
    void Close() override {}
  };
  auto counting = std::make_unique<CountingAdverts>();
  // Ownership moves to the kit below; this pointer stays usable only while the kit holds the
  // adverts.
  CountingAdverts* raw = counting.get();
  kit->ReplaceAdverts(std::move(counting));
  kit->Update(1.0f / 60);
  EXPECT_EQ(raw->updates, 1);
  EXPECT_EQ(&kit->Ads(), raw);
}

TEST_F(KitTest, StartInstallsTheRunsKit) {
  EXPECT_EQ(Kit::Instance(), nullptr);
  Kit& kit = Kit::Start(MorunaConfig{}, settings_, Paths());
  kit.Log().SetSink({});
  EXPECT_EQ(Kit::Instance(), &kit);
  // Leaves no instance behind, so the null check at the top also holds when the test is repeated
  // in one process. `kit` must not be used after this.
  Kit::Shutdown();
  EXPECT_EQ(Kit::Instance(), nullptr);
}

// Reads the real settings file, so an edit that breaks a field, empties the key or spoils the
// store identifier fails here.
TEST(KitSettingsTest, ShippedSettingsLoadCleanly) {
  KitLog log;
  KitSettings settings = KitSettings::Load(std::filesystem::path(FM_ASSETS_DIR) / "config/kit.json", log);
  EXPECT_TRUE(log.Messages().empty());
  EXPECT_FALSE(settings.app_key.empty());
  EXPECT_TRUE(StorePageUrl(settings.store_host, settings.store_app_id).IsOk());
}

TEST(KitSettingsTest, MissingOrPartlyWrongSettingsKeepDefaults) {
  TestTempDir dir;
  KitLog log;
  log.SetSink({});
  KitSettings missing = KitSettings::Load(dir.Path() / "kit.json", log);
  EXPECT_EQ(missing.rewarded_seconds, KitSettings{}.rewarded_seconds);
  KitSettings partly = KitSettings::Load(
      dir.Write("kit.json", R"({"rewarded_seconds": "long", "banner_height": 90})"), log);
  EXPECT_EQ(partly.rewarded_seconds, KitSettings{}.rewarded_seconds);
  EXPECT_EQ(partly.banner_height, 90);
  // One message for the missing file and one for the text given as rewarded_seconds; banner_height
  // beside it still applies.
  EXPECT_EQ(log.Messages().size(), 2u);
}

}  // namespace
}  // namespace kit
