#include "engine/tween/ease.h"

#include <gtest/gtest.h>

namespace fm {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  double expected;  // worked out by hand from the curve's formula
};

class EaseCurveTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurveTest, FollowsItsFormula) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(EaseCurve(c.ease, c.t), c.expected, 1e-6) << "t = " << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseCurveTest,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.0f, 0.0}, EaseCase{Ease::Linear, 0.25f, 0.25}, EaseCase{Ease::Linear, 1.0f, 1.0},
        // 1 - 2^(-10t): the formula reaches 1 only in the limit.
        EaseCase{Ease::OutExpo, 0.0f, 0.0}, EaseCase{Ease::OutExpo, 0.5f, 0.96875},
        EaseCase{Ease::OutExpo, 1.0f, 0.9990234375},
        // 2^(10(t - 1)): starts at 2^-10, not at 0.
        EaseCase{Ease::InExpo, 0.0f, 0.0009765625}, EaseCase{Ease::InExpo, 0.5f, 0.03125},
        EaseCase{Ease::InExpo, 1.0f, 1.0},
        // 1 + u^2 (2.70158 u + 1.70158) with u = t - 1.
        EaseCase{Ease::OutBack, 0.0f, 0.0}, EaseCase{Ease::OutBack, 0.5f, 1.0876975},
        EaseCase{Ease::OutBack, 1.0f, 1.0},
        // t^(10/3).
        EaseCase{Ease::InPower, 0.0f, 0.0}, EaseCase{Ease::InPower, 0.25f, 0.0098431332},
        EaseCase{Ease::InPower, 0.5f, 0.0992125657}, EaseCase{Ease::InPower, 1.0f, 1.0}));

TEST(EaseCurve, BackOutOvershootsByAboutTenPercent) {
  float peak = 0.0f;
  float peakAt = 0.0f;
  for (int i = 0; i <= 1000; ++i) {
    const float t = static_cast<float>(i) / 1000.0f;
    const float value = EaseCurve(Ease::OutBack, t);
    if (value > peak) {
      peak = value;
      peakAt = t;
    }
  }
  // The peak of 1 + u^2 (a u + b) lies at u = -2b / 3a: t = 0.5801, value 1.10000.
  EXPECT_NEAR(peak, 1.1000, 1e-4);
  EXPECT_NEAR(peakAt, 0.580, 1e-3);
}

TEST(EaseCurve, PowerExponentIsTheFloatNearestTenThirds) {
  EXPECT_EQ(static_cast<double>(kPowerEaseExponent), 3.3333332538604736);
}

}  // namespace
}  // namespace fm
