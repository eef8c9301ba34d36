// The dictionary's version, capacity and order: the three things a save file records about
// it beyond its entries.
#include "meta/progress_dictionary.h"

#include <gtest/gtest.h>

namespace fm {
namespace {

TEST(ProgressDictionary, CapacityGrowsThroughThePlatformPrimes) {
  // Entry count at which each capacity is first reached.
  const struct {
    int entries;
    std::int32_t capacity;
  } steps[] = {{1, 3}, {3, 3}, {4, 7}, {8, 17}, {18, 37}, {38, 89}, {90, 197}, {198, 431}, {432, 919}, {920, 1931}};
  ProgressDictionary<int> dictionary;
  EXPECT_EQ(dictionary.Capacity(), 0);
  int added = 0;
  for (const auto& step : steps) {
    while (added < step.entries) dictionary.Set("k" + std::to_string(added++), 0);
    EXPECT_EQ(dictionary.Capacity(), step.capacity) << step.entries << " entries";
  }
}

TEST(ProgressDictionary, VersionCountsInsertionsOverwritesAndClears) {
  ProgressDictionary<int> dictionary;
  dictionary.Set("a", 1);
  dictionary.Set("a", 2);
  dictionary.Set("b", 3);
  EXPECT_EQ(dictionary.Version(), 3);
  EXPECT_FALSE(dictionary.Add("a", 9));  // refused, changes nothing
  EXPECT_EQ(dictionary.Version(), 3);
  EXPECT_EQ(*dictionary.Find("a"), 2);
  dictionary.Clear();
  EXPECT_EQ(dictionary.Version(), 4);
  ProgressDictionary<int> never;
  never.Clear();
  EXPECT_EQ(never.Version(), 1);  // even an empty dictionary counts a Clear
  EXPECT_EQ(never.Capacity(), 0);
}

TEST(ProgressDictionary, ClearKeepsCapacityAndRestartsTheOrder) {
  ProgressDictionary<int> dictionary;
  for (const char* key : {"a", "b", "c", "d"}) dictionary.Set(key, 1);
  ASSERT_EQ(dictionary.Capacity(), 7);
  dictionary.Clear();
  EXPECT_EQ(dictionary.Count(), 0u);
  EXPECT_EQ(dictionary.Capacity(), 7);
  EXPECT_FALSE(dictionary.Find("a"));
  dictionary.Set("z", 1);
  dictionary.Set("a", 2);
  dictionary.Set("z", 3);  // an overwrite keeps the entry's place
  ASSERT_EQ(dictionary.Count(), 2u);
  EXPECT_EQ(dictionary.Entries()[0].key, "z");
  EXPECT_EQ(dictionary.Entries()[0].value, 3);
  EXPECT_EQ(dictionary.Entries()[1].key, "a");
}

TEST(ProgressDictionary, RestoringTakesTheCapacityTheSavedSizeImplies) {
  EXPECT_EQ(ProgressDictionary<int>::Restoring(0).Capacity(), 0);
  EXPECT_EQ(ProgressDictionary<int>::Restoring(5).Capacity(), 7);
  EXPECT_EQ(ProgressDictionary<int>::Restoring(431).Capacity(), 431);
  // Past the table: the next prime p with (p - 1) not a multiple of 101.
  EXPECT_EQ(ProgressDictionary<int>::Restoring(7199370).Capacity(), 7199371);
  auto restored = ProgressDictionary<int>::Restoring(3);
  for (const char* key : {"a", "b", "c", "d"}) restored.Add(key, 1);
  EXPECT_EQ(restored.Capacity(), 7);
  restored.SetVersion(42);
  EXPECT_EQ(restored.Version(), 42);
}

TEST(ProgressDictionary, KeysCompareExactly) {
  ProgressDictionary<int> dictionary;
  dictionary.Set("Coins", 1);
  EXPECT_FALSE(dictionary.Find("coins"));
  EXPECT_FALSE(dictionary.Find("Coins "));
  EXPECT_TRUE(dictionary.Find("Coins"));
}

}  // namespace
}  // namespace fm
