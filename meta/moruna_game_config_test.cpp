/*
 * Checks the config record's field table, its overrides and the asset files that feed it, along
 * with the two comma-list parsers. DocumentedDefaults is the hand-written expectation, and ValueOf
 * and OffsetOf turn a table entry into a JSON value or a byte position, so one loop can test
 * fields of different types. The live test steps a real kit by hand, so the order of its calls
 * matters. The shipped tests read the real assets, so editing those can fail them.
 */
#include "meta/moruna_game_config.h"

#include <cctype>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "kit/json_file.h"
#include "kit/kit.h"
#include "kit/test_temp_dir.h"

namespace {

const std::filesystem::path kAssets = FM_ASSETS_DIR;

// Every field with its documented default, in declaration order.
const std::vector<std::pair<std::string, nlohmann::json>>& DocumentedDefaults() {
  // The lambda builds the list on the first call and later calls return the same object, so the
  // reference stays valid.
  static const std::vector<std::pair<std::string, nlohmann::json>> defaults = [] {
    std::vector<std::pair<std::string, nlohmann::json>> list = {
        {"coins_skin_price", 200},
        {"rewarded_skin_price", 1000},
        {"rewarded_skin_ad_interval", 3600},
        {"chest_coins_min", 10},
        {"chest_coins_max", 50},
        {"skip_levels", "level,level2"},
        {"key_level_probability", 60},
        {"coin_level_after", 5},
        {"emulate_low_quality", 0},
        {"win_new_skin_probability", 40},
        {"use_hidden_coins", 1},
        {"gift_skin_probability", 30},
        {"gift_coins_count", 500},
        {"gift_coins_add_each_time", 50},
        {"no_thanks_delay_open_gift", 3.0},
        {"no_thanks_delay_claimx5", 3.0},
        {"no_thanks_delay_chestroom", 5.0},
        {"rewarded_skin_counts", "1,3,5,1,2,6,2,4,3"},
        {"quest_levels", ""},
        {"gift_levels", ""},
        {"use_daily_skins", 1},
        {"rateus_popup_level", 1},
    };
    // Label keys default to their own names, except loc_reward.
    for (const char* key :
         {"loc_customize", "loc_settings", "loc_consent", "loc_vibration", "loc_level",
          "loc_unlock_random", "loc_open_chest_to_unlock", "loc_win_a_skin", "loc_free",
          "loc_new_skin_unlocked", "loc_ok", "loc_like_the_game", "loc_rate_us", "loc_now_open",
          "loc_chestroom", "loc_you_win", "loc_choose_a_chest", "loc_best", "loc_reward",
          "loc_get_plus_3", "loc_no_thanks", "loc_coins_collected", "loc_claimx5",
          "loc_tap_to_next_level", "loc_bonus_level", "loc_skip", "loc_win_new_skin", "loc_next",
          "loc_open", "loc_gift_ready", "loc_collect", "loc_quest_level", "loc_play_daily",
          "loc_daily_skins", "loc_day", "loc_levels", "loc_unlock_new_skin"}) {
      // The label test below looks texts up by this value, so en.json needs the key loc_rewardt
      // and not loc_reward.
      list.emplace_back(key, std::string(key) == "loc_reward" ? "loc_rewardt" : key);
    }
    return list;
  }();
  return defaults;
}

// The value of `field` in `config`, as JSON.
nlohmann::json ValueOf(const MorunaGameConfig& config,
                       const kit::ConfigField<MorunaGameConfig>& field) {
  // The table holds member pointers of varying type, so visit picks the type and JSON gives the
  // values one comparable form. JSON compares numbers by value, so an integer 77 and a float 77.0
  // count as equal.
  return std::visit([&](auto member) { return nlohmann::json(config.*member); }, field.member);
}

// Byte offset of `field`'s member inside the record.
std::ptrdiff_t OffsetOf(const MorunaGameConfig& config,
                        const kit::ConfigField<MorunaGameConfig>& field) {
  return std::visit(
      [&](auto member) {
        return reinterpret_cast<const char*>(&(config.*member)) -
               reinterpret_cast<const char*>(&config);
      },
      field.member);
}

TEST(MorunaGameConfigTest, EveryFieldInDeclarationOrderWithItsDefault) {
  const MorunaGameConfig config;
  auto fields = MorunaGameConfig::Fields();
  const auto& documented = DocumentedDefaults();
  // This has to stop the test on a mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(fields.size(), documented.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].name, documented[i].first) << i;
    EXPECT_EQ(ValueOf(config, fields[i]), documented[i].second) << fields[i].name;
    if (i > 0) {
      // Rising offsets show that the table follows the order of the members and lists none of them
      // twice.
      EXPECT_GT(OffsetOf(config, fields[i]), OffsetOf(config, fields[i - 1])) << fields[i].name;
    }
  }
  // The last field is a string, so its offset plus the size of a string must reach the end of the
  // record. A member declared after it would make the record larger and fail here.
  EXPECT_EQ(OffsetOf(config, fields.back()) + sizeof(std::string), sizeof(MorunaGameConfig))
      << "a member is missing from the table";
}

TEST(MorunaGameConfigTest, EveryFieldCanBeOverridden) {
  kit::RemoteConfig overrides;
  for (const auto& field : MorunaGameConfig::Fields()) {
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(MorunaGameConfig{}.*member)>;
          // Each field gets a value of its own kind that differs from its default, as no
          // documented default is "changed" or 77. A field left at its default therefore shows up
          // in the last loop.
          if constexpr (std::is_same_v<Value, std::string>) {
            overrides.Set(field.name, "changed", "test");
          } else {
            overrides.Set(field.name, 77, "test");
          }
        },
        field.member);
  }
  std::vector<std::string> problems;
  MorunaGameConfig config = MorunaGameConfig::FromOverrides(overrides, &problems);
  EXPECT_TRUE(problems.empty());
  for (const auto& field : MorunaGameConfig::Fields()) {
    nlohmann::json value = ValueOf(config, field);
    EXPECT_TRUE(value == "changed" || value == 77) << field.name;
  }
}

TEST(MorunaGameConfigTest, BadOverridesAreReportedAndIgnoredTheRestApplies) {
  kit::RemoteConfig overrides =
      kit::RemoteConfig::FromText(
          R"({"coins_skin_price": "300", "quest_levels": "level_5,level_9",
              "no_thanks_delay_chestroom": 4, "coin_level_after": 2.5, "gift_level": "x"})",
          "remote.json")
          .Value();
  std::vector<std::string> problems;
  MorunaGameConfig config = MorunaGameConfig::FromOverrides(overrides, &problems);
  EXPECT_EQ(config.coins_skin_price, 200);
  EXPECT_EQ(config.coin_level_after, 5);
  EXPECT_EQ(config.quest_levels, "level_5,level_9");
  EXPECT_EQ(config.no_thanks_delay_chestroom, 4.0f);
  // The three are the string "300" for an integer, the fraction 2.5 for an integer and the unknown
  // name gift_level. The whole number 4 is accepted for a float field.
  EXPECT_EQ(problems.size(), 3u);
}

class MorunaGameConfigLiveTest : public ::testing::Test {
 protected:
  // Ends the kit after each test, while dir_ still exists, so the next test begins without one.
  void TearDown() override { kit::Kit::Shutdown(); }
  kit::TestTempDir dir_;
};

TEST_F(MorunaGameConfigLiveTest, DefaultsWithoutAKitAndUntilItsValuesArrive) {
  EXPECT_EQ(MorunaGameConfig::Current().rateus_popup_level, 1);

  dir_.Write("assets/config/remote.json", R"({"rateus_popup_level": 4})");
  kit::KitSettings settings;
  settings.init_seconds = 1.0f;
  kit::Kit& kit = kit::Kit::Start({}, settings, {dir_.Path() / "assets", dir_.Path() / "data"});
  kit.Log().SetSink({});
  const MorunaGameConfig& config = MorunaGameConfig::Current();
  EXPECT_EQ(config.rateus_popup_level, 1);

  // One step of 1.0 seconds covers the whole init_seconds set above, and after it the 4 from the
  // assets file is in effect.
  kit.Update(1.0f);
  EXPECT_EQ(MorunaGameConfig::Current().rateus_popup_level, 4);
  // The address stays the same, so `config` is a live view of one shared record and not a
  // snapshot.
  EXPECT_EQ(&MorunaGameConfig::Current(), &config);

  dir_.Write("data/remote.json", R"({"rateus_popup_level": 9, "bogus": 1})");
  kit.ReloadRemoteSettings();
  // Reloading alone leaves the record untouched. The call to Current on the next line brings in
  // the 9, which the older reference then sees as well.
  EXPECT_EQ(config.rateus_popup_level, 4) << "applies from the next read";
  EXPECT_EQ(MorunaGameConfig::Current().rateus_popup_level, 9);
  EXPECT_EQ(config.rateus_popup_level, 9);
  // One more read with nothing new to apply, which must not repeat the report counted below.
  MorunaGameConfig::Current();
  int reports = 0;
  for (const std::string& message : kit.Log().Messages()) {
    reports += message.find("unknown field \"bogus\"") != std::string::npos;
  }
  EXPECT_EQ(reports, 1) << "an unknown field is reported once";
}

TEST(ShippedConfigTest, RemoteValuesApplyWithoutProblems) {
  kit::Result<kit::RemoteConfig> shipped = kit::RemoteConfig::FromFile(kAssets / "config/remote.json");
  ASSERT_TRUE(shipped.IsOk()) << shipped.Error();
  std::vector<std::string> problems;
  MorunaGameConfig::FromOverrides(shipped.Value(), &problems);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(ShippedConfigTest, EveryLabelKeyHasAGoodEnglishText) {
  kit::Result<nlohmann::json> strings = kit::ReadJsonFile(kAssets / "strings/en.json");
  ASSERT_TRUE(strings.IsOk()) << strings.Error();
  const MorunaGameConfig config;
  std::set<std::string> used;
  for (const auto& field : MorunaGameConfig::Fields()) {
    if (!field.name.starts_with("loc_")) continue;
    std::string key = ValueOf(config, field).get<std::string>();
    used.insert(key);
    ASSERT_TRUE(strings.Value().contains(key)) << key;
    const nlohmann::json& text = strings.Value()[key];
    ASSERT_TRUE(text.is_string()) << key;
    std::string value = text.get<std::string>();
    EXPECT_FALSE(value.empty()) << key;
    for (char c : value) {
      // isprint is undefined for negative values, hence the cast. A byte of a multi-byte UTF-8
      // character fails the check.
      EXPECT_TRUE(std::isprint(static_cast<unsigned char>(c))) << key << ": printable ASCII only";
    }
    // Only the level caption and the day caption take a value.
    bool takesValue = key == "loc_level" || key == "loc_day";
    EXPECT_EQ(value.find("{0}") != std::string::npos, takesValue) << key;
    EXPECT_EQ(value.find("{1}"), std::string::npos) << key;
  }
  for (const auto& [key, text] : strings.Value().items()) {
    EXPECT_TRUE(used.count(key)) << key << " is not a label key";
  }
  // The rewarded page sets its video button to this text only while the text there is not
  // exactly four characters long (a countdown reads "59:59"), so it must be four long.
  EXPECT_EQ(strings.Value()["loc_free"].get<std::string>().size(), 4u);
}

TEST(ConfigListTest, SplitsAtEveryCommaWithoutTrimming) {
  using List = std::vector<std::string>;
  // An empty text gives one empty entry and not an empty list, just as a trailing comma adds an
  // empty entry at the end.
  EXPECT_EQ(SplitConfigList(""), List{""});
  EXPECT_EQ(SplitConfigList("level,level2"), (List{"level", "level2"}));
  EXPECT_EQ(SplitConfigList("a,,b"), (List{"a", "", "b"}));
  EXPECT_EQ(SplitConfigList(" a ,b,"), (List{" a ", "b", ""}));
}

TEST(ConfigListTest, IntegerListsParseOrNameTheBadEntry) {
  kit::Result<std::vector<std::int32_t>> counts = ParseConfigIntList("1,3,5,1,2,6,2,4,3");
  ASSERT_TRUE(counts.IsOk());
  EXPECT_EQ(counts.Value(), (std::vector<std::int32_t>{1, 3, 5, 1, 2, 6, 2, 4, 3}));
  EXPECT_EQ(ParseConfigIntList("-2").Value(), std::vector<std::int32_t>{-2});
  // 2147483648 is one more than the largest 32-bit integer, and "1, 3" fails on its space.
  for (std::string_view bad : {"", "1,,2", "1, 3", "x", "3x", "2147483648", "0x10", "+-1"}) {
    kit::Result<std::vector<std::int32_t>> parsed = ParseConfigIntList(bad);
    EXPECT_FALSE(parsed.IsOk()) << bad;
  }
  EXPECT_NE(ParseConfigIntList("1,two,3").Error().find("\"two\""), std::string::npos);
}

}  // namespace
