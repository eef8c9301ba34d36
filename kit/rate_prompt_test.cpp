/*
 * Checks the spacing, forcing and rating rules by asking the policy repeatedly and comparing the
 * run of answers.
 */
#include "kit/rate_prompt.h"

#include <vector>

#include <gtest/gtest.h>

namespace kit {
namespace {

// Takes the prompt by reference so that its count carries on from one call to the next.
std::vector<bool> Answers(RatePrompt& prompt, int queries) {
  std::vector<bool> answers;
  for (int i = 0; i < queries; ++i) answers.push_back(prompt.ShouldShow(false));
  return answers;
}

TEST(RatePromptTest, AllowedAtEveryNthQuery) {
  RatePrompt prompt(3, false);
  EXPECT_EQ(Answers(prompt, 7), (std::vector<bool>{false, false, true, false, false, true, false}));
}

TEST(RatePromptTest, ForcingAllowsAtOnceAndRestartsTheSpacing) {
  RatePrompt prompt(3, false);
  // Brings the count to 2 of 3; without the restart by the forced query, the next unforced one
  // would be allowed.
  Answers(prompt, 2);
  EXPECT_TRUE(prompt.ShouldShow(true));
  EXPECT_EQ(Answers(prompt, 3), (std::vector<bool>{false, false, true}));
}

TEST(RatePromptTest, NeverAgainOnceRated) {
  RatePrompt prompt(1, false);
  EXPECT_TRUE(prompt.ShouldShow(false));
  prompt.MarkRated();
  EXPECT_FALSE(prompt.ShouldShow(false));
  EXPECT_FALSE(prompt.ShouldShow(true));
  RatePrompt ratedBefore(1, true);
  EXPECT_FALSE(ratedBefore.ShouldShow(true));
}

TEST(RatePromptTest, SpacingOfZeroOrLessNeverAllowsUnforced) {
  // Covers both zero and a negative spacing; forcing must still work with each.
  for (int every : {0, -4}) {
    RatePrompt prompt(every, false);
    EXPECT_EQ(Answers(prompt, 5), std::vector<bool>(5, false)) << every;
    EXPECT_TRUE(prompt.ShouldShow(true)) << every;
  }
}

}  // namespace
}  // namespace kit
