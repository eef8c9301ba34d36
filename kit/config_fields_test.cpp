/*
 * Checks the table-driven overrides on a small record, first through ApplyOverrides directly and
 * then through LiveConfig, which keeps a built record and refreshes it when the overrides change.
 * Override values come from JSON text parsed by a helper, and problems are checked as returned
 * messages or as entries in a KitLog.
 */
#include "kit/config_fields.h"

#include <cstdint>
#include <string>
#include <utility>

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

// A field missing from this table could not be overridden: its name would be reported as unknown.
constexpr ConfigField<Tunables> kTunableFields[] = {
    {"count", &Tunables::count},
    {"delay", &Tunables::delay},
    {"name", &Tunables::name},
    {"enabled", &Tunables::enabled},
};

RemoteConfig Overrides(std::string_view text) {
  // Value() is taken without a check, so `text` must be a valid JSON object; "remote.json" is the
  // source name that messages quote.
  return RemoteConfig::FromText(text, "remote.json").Value();
}

bool operator==(const Tunables& a, const Tunables& b) {
  // Exact float comparison works because the delays used (1.5, 2 and 4) have exact binary
  // representations.
  return a.count == b.count && a.delay == b.delay && a.name == b.name && a.enabled == b.enabled;
}

TEST(ConfigFieldsTest, EveryTypeIsOverriddenAndAbsentFieldsKeepTheirDefaults) {
  const std::pair<std::string_view, Tunables> cases[] = {
      {"{}", Tunables{}},
      {R"({"count": 7, "delay": 2, "name": "x", "enabled": true})", Tunables{7, 2.0f, "x", true}},
      {R"({"name": "only"})", Tunables{3, 1.5f, "only", false}},
  };
  for (const auto& [text, expected] : cases) {
    Tunables tunables;
    // The record type is spelled out because a template argument cannot be deduced from an array
    // passed as a span.
    EXPECT_TRUE(ApplyOverrides<Tunables>(tunables, kTunableFields, Overrides(text)).empty()) << text;
    EXPECT_TRUE(tunables == expected) << text;
  }
}

TEST(ConfigFieldsTest, UnknownAndMistypedFieldsAreReportedAndTheRestApplies) {
  Tunables tunables;
  auto problems = ApplyOverrides<Tunables>(
      tunables, kTunableFields, Overrides(R"({"count": "seven", "nmae": "typo", "delay": 4})"));
  EXPECT_EQ(tunables.count, 3);
  EXPECT_EQ(tunables.name, "default");
  EXPECT_EQ(tunables.delay, 4.0f);
  // The table is walked before the unknown names, so the mistyped "count" comes first and "nmae"
  // second, whatever their order in the JSON.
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
  // Still one report: the second Get saw unchanged overrides and did not complain about "bogus"
  // again.
  EXPECT_EQ(log.Messages().size(), 1u);

  overrides.Set("count", 11, "later");
  const Tunables& second = live.Get(overrides, &log);
  // The record is rebuilt in place, so references handed out earlier stay valid and show the new
  // values. The rebuild reports "bogus" once more, making two messages.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.count, 11);
  EXPECT_EQ(log.Messages().size(), 2u);
}

TEST(LiveConfigTest, ANewStoreResetsFieldsItNoLongerOverrides) {
  LiveConfig<Tunables> live(kTunableFields);
  EXPECT_EQ(live.Get(Overrides(R"({"name": "remote"})"), nullptr).name, "remote");
  // The empty store names no field, so "default" can only return if the record restarts from its
  // defaults.
  EXPECT_EQ(live.Get(RemoteConfig(), nullptr).name, "default");
}

}  // namespace
}  // namespace kit
