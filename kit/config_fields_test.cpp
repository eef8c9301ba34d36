#include "kit/config_fields.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "kit/kit_log.h"
#include "kit/live_config.h"

namespace kit {
namespace {

// A record with one field of every supported type.
struct Tunables {
  std::int32_t count = 3;
  float delay = 1.5f;
  std::string name = "default";
  bool enabled = false;
};

constexpr ConfigField<Tunables> kTunableFields[] = {
    {"count", &Tunables::count},
    {"delay", &Tunables::delay},
    {"name", &Tunables::name},
    {"enabled", &Tunables::enabled},
};

RemoteConfig Overrides(std::string_view text) {
  return RemoteConfig::FromText(text, "remote.json").Value();
}

TEST(ConfigFieldsTest, NoOverridesKeepEveryDefault) {
  Tunables tunables;
  EXPECT_TRUE(ApplyOverrides<Tunables>(tunables, kTunableFields, RemoteConfig()).empty());
  EXPECT_EQ(tunables.count, 3);
  EXPECT_EQ(tunables.delay, 1.5f);
  EXPECT_EQ(tunables.name, "default");
  EXPECT_FALSE(tunables.enabled);
}

TEST(ConfigFieldsTest, EveryTypeIsOverridden) {
  Tunables tunables;
  auto problems = ApplyOverrides<Tunables>(
      tunables, kTunableFields,
      Overrides(R"({"count": 7, "delay": 2, "name": "x", "enabled": true})"));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(tunables.count, 7);
  EXPECT_EQ(tunables.delay, 2.0f);
  EXPECT_EQ(tunables.name, "x");
  EXPECT_TRUE(tunables.enabled);
}

TEST(ConfigFieldsTest, UnknownAndMistypedFieldsAreReportedAndTheRestApplies) {
  Tunables tunables;
  auto problems = ApplyOverrides<Tunables>(
      tunables, kTunableFields, Overrides(R"({"count": "seven", "nmae": "typo", "delay": 4})"));
  EXPECT_EQ(tunables.count, 3);
  EXPECT_EQ(tunables.name, "default");
  EXPECT_EQ(tunables.delay, 4.0f);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("\"count\""), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("unknown field \"nmae\""), std::string::npos) << problems[1];
  EXPECT_NE(problems[1].find("remote.json"), std::string::npos) << problems[1];
}

TEST(LiveConfigTest, RebuildsOnlyWhenTheOverridesChangeAndReportsOncePerChange) {
  KitLog log;
  log.SetSink({});
  LiveConfig<Tunables> live(kTunableFields);
  RemoteConfig overrides = Overrides(R"({"count": 9, "bogus": 1})");

  const Tunables& first = live.Get(overrides, &log);
  EXPECT_EQ(first.count, 9);
  live.Get(overrides, &log);
  EXPECT_EQ(log.Messages().size(), 1u);

  overrides.Set("count", 11, "later");
  const Tunables& second = live.Get(overrides, &log);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.count, 11);
  EXPECT_EQ(log.Messages().size(), 2u);
}

TEST(LiveConfigTest, ANewStoreResetsFieldsItNoLongerOverrides) {
  LiveConfig<Tunables> live(kTunableFields);
  EXPECT_EQ(live.Get(Overrides(R"({"name": "remote"})"), nullptr).name, "remote");
  EXPECT_EQ(live.Get(RemoteConfig(), nullptr).name, "default");
}

}  // namespace
}  // namespace kit
