/*
 * Checks the finished address and the rules behind it, using lists of accepted and refused
 * identifiers and hosts. Each refused entry also goes through StorePageUrl, so a validator that
 * works but is not consulted would still fail the tests.
 */
#include "kit/store_page.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(StorePageTest, AddressHasTheStorePathAndIdQuery) {
  Result<std::string> url = StorePageUrl("play.google.com", "com.fluidmaze.game");
  ASSERT_TRUE(url.IsOk()) << url.Error();
  EXPECT_EQ(url.Value(), "https://play.google.com/store/apps/details?id=com.fluidmaze.game");
}

TEST(StorePageTest, ApplicationIdsOfTheStoreFormOnly) {
  for (std::string_view good : {"com.example.game", "a.b", "Com.Example_2.x9"}) {
    EXPECT_TRUE(IsValidApplicationId(good)) << good;
  }
  // The entries cover bad shapes, such as empty parts or a leading digit, and characters that
  // would change the meaning of an address, such as & and #.
  for (std::string_view bad : {"", "game", "com..game", ".com.game", "com.game.", "com.2game",
                               "com.game&x=1", "com.game#top", "com.ga me", "com/../game",
                               "com.g\xC3\xA9me", "com.game\n"}) {
    EXPECT_FALSE(IsValidApplicationId(bad)) << bad;
    EXPECT_FALSE(StorePageUrl("play.google.com", bad).IsOk()) << bad;
  }
}

TEST(StorePageTest, HostsMustBePlainHostNames) {
  // A single label is a valid host, although an identifier needs two parts.
  for (std::string_view good : {"play.google.com", "localhost", "store-1.example.org"}) {
    EXPECT_TRUE(IsValidHostName(good)) << good;
  }
  for (std::string_view bad : {"", "http://play.google.com", "evil.com/path?x=", "user@host",
                               "host:8080", "-bad.com", "bad-.com", "a..b", "a b", "host\\x"}) {
    EXPECT_FALSE(IsValidHostName(bad)) << bad;
    Result<std::string> url = StorePageUrl(bad, "com.fluidmaze.game");
    EXPECT_FALSE(url.IsOk()) << bad;
  }
}

TEST(StorePageTest, PercentEncodingKeepsOnlyUnreservedBytes) {
  EXPECT_EQ(PercentEncode("a.b_c-d~"), "a.b_c-d~");
  // The accented letter is two bytes in UTF-8, so it becomes two escapes.
  EXPECT_EQ(PercentEncode("a b&c=d/\xC3\xA9"), "a%20b%26c%3Dd%2F%C3%A9");
}

}  // namespace
}  // namespace kit
