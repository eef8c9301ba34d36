/*
 * Runs tweens on an engine stepped frame by frame and checks values, callback frames and the
 * number of live records. The expected numbers rest on steps of 1/60 s, so 0.5 s is 30 frames.
 * Tweens are set up first and the engine is stepped afterwards, since time moves on only with a
 * step.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core_test_support.h"
#include "engine/tween/property_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_test_support.h"
#include "engine/tween/tweens.h"

namespace fm {
namespace {

using testing::LogCapture;
using testing::TweenTest;
using testing::Widget;

TEST_F(TweenTest, HalfSecondTweenEndsInItsThirtiethFrameOnItsExactEndValue) {
  int completedIn = 0;
  DOScale(object.transform(), 2.0f, 0.5f).OnComplete([&] { completedIn = Time::frameCount(); });

  // 15 of 30 frames is half of the way from scale 1 to 2. Stopping again at frame 29 shows that
  // the callback does not come early.
  engine.RunFrames(15);
  EXPECT_NEAR(object.transform().localScale().x, 1.5f, 1e-5f);  // linear by default
  engine.RunFrames(14);
  EXPECT_EQ(completedIn, 0);
  engine.Step();
  EXPECT_EQ(completedIn, 30);
  EXPECT_EQ(object.transform().localScale(), Vector3(2.0f));
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, EasedValueFollowsTheCurveAndEndsExactly) {
  object.transform().SetLocalPosition(Vector3(10.0f, 0.0f, 0.0f));
  DOLocalMove(object.transform(), Vector3(20.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::OutExpo);
  engine.RunFrames(30);
  EXPECT_NEAR(object.transform().localPosition().x, 10.0f + 10.0f * EaseCurve(Ease::OutExpo, 0.5f), 1e-4f);
  engine.RunFrames(30);
  // The curve gives 0.99902 at t = 1; the tween still lands on its end value.
  EXPECT_EQ(object.transform().localPosition().x, 20.0f);
}

TEST_F(TweenTest, BackOutOvershootsItsTarget) {
  // A zero-duration tween writes its end value in its first step, which gives the next tween a
  // start of 0.
  DOScale(object.transform(), 0.0f, 0.0f);  // start from zero, as a pop-up does
  engine.Step();
  float peak = 0.0f;
  DOScale(object.transform(), 1.0f, 0.5f).SetEase(Ease::OutBack);
  for (int i = 0; i < 30; ++i) {
    engine.Step();
    peak = std::max(peak, object.transform().localScale().x);
  }
  EXPECT_GT(peak, 1.09f);
  EXPECT_EQ(object.transform().localScale().x, 1.0f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  DOMove(object.transform(), Vector3(10.0f, 0.0f, 0.0f), 0.5f).SetDelay(0.5f);
  engine.RunFrames(10);
  EXPECT_EQ(object.transform().position(), Vector3(0.0f));  // still waiting
  object.transform().SetPosition(Vector3(4.0f, 0.0f, 0.0f));
  // Frame 45 is at 0.75 s: 0.5 s of delay, then 0.25 s of the 0.5 s move from 4 to 10, which gives
  // 7.
  engine.RunFrames(20 + 15);
  EXPECT_NEAR(object.transform().position().x, 7.0f, 1e-4f);  // halfway from 4, not from 0
}

TEST_F(TweenTest, DelayedCallsFireInTheFrameTheirDelayEnds) {
  std::vector<std::string> calls;
  Tween::DelayedCall(0.5f, [&] { calls.push_back("0.5 s at " + std::to_string(Time::frameCount())); });
  Tween::DelayedCall(0.0f, [&] { calls.push_back("0 s at " + std::to_string(Time::frameCount())); });
  // 0.07 s is 4.2 frames, so the call waits for frame 5. Calls come in order of their due time,
  // not of creation.
  Tween::DelayedCall(0.07f, [&] { calls.push_back("0.07 s at " + std::to_string(Time::frameCount())); });
  engine.RunFrames(31);
  EXPECT_EQ(calls, (std::vector<std::string>{"0 s at 1", "0.07 s at 5", "0.5 s at 30"}));
}

TEST_F(TweenTest, TweenStartedByACallbackFirstAdvancesInTheNextFrame) {
  int secondStartedIn = 0;
  DOScale(object.transform(), 2.0f, 0.1f).OnComplete([&] {
    secondStartedIn = Time::frameCount();
    // Frame 6 ends the first tween and starts this one, so its first sixth, from 2 towards 3,
    // shows in frame 7.
    DOScale(object.transform(), 3.0f, 0.1f);
  });
  engine.RunFrames(6);
  EXPECT_EQ(secondStartedIn, 6);
  EXPECT_EQ(object.transform().localScale().x, 2.0f);
  engine.Step();
  EXPECT_NEAR(object.transform().localScale().x, 2.0f + 1.0f / 6.0f, 1e-4f);
}

TEST_F(TweenTest, TweenOfADestroyedObjectStopsSilently) {
  bool completed = false;
  bool delayedCallRan = false;
  DOScale(object.transform(), 0.0f, 0.5f).OnComplete([&] { completed = true; });
  // SetTarget gives the delayed call the same lifetime check as the scale tween; the untargeted
  // call shows that others still run to their end.
  Tween::DelayedCall(1.0f, [&] { delayedCallRan = true; }).SetTarget(object);
  Tween unrelated = Tween::DelayedCall(1.0f, [] {});
  engine.RunFrames(10);
  Destroy(&object);
  engine.RunFrames(100);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(delayedCallRan);
  EXPECT_FALSE(unrelated.IsActive());  // it ran to its end
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, KillStopsWithoutCallbackAndCompleteJumpsToTheEnd) {
  GameObject& other = GameObject::Create("other");
  // The different steps tell the callbacks apart: 10 means that only the completed tween ran its
  // own, and once.
  int callbacks = 0;
  Tween killed = DOScale(object.transform(), 3.0f, 1.0f).OnComplete([&] { ++callbacks; });
  Tween completed = DOScale(other.transform(), 3.0f, 1.0f).OnComplete([&] { callbacks += 10; });
  engine.RunFrames(30);
  killed.Kill();
  completed.Complete();
  EXPECT_FALSE(killed.IsActive());
  EXPECT_FALSE(completed.IsActive());
  EXPECT_EQ(callbacks, 10);
  EXPECT_NEAR(object.transform().localScale().x, 2.0f, 1e-4f);
  EXPECT_EQ(other.transform().localScale().x, 3.0f);
  engine.RunFrames(60);
  EXPECT_EQ(callbacks, 10);
}

TEST_F(TweenTest, HandlesOfEndedTweensIgnoreCalls) {
  Tween ended = DOScale(object.transform(), 2.0f, 0.0f);
  engine.Step();
  ASSERT_FALSE(ended.IsActive());
  bool called = false;
  ended.SetDelay(1.0f).SetEase(Ease::OutBack).OnComplete([&] { called = true; }).SetTarget(object);
  ended.Kill(true);
  // The sequence stays empty with length 0, so it ends in its first tick and the final count is 0.
  Sequence::Create().Append(ended);  // nothing to append
  engine.RunFrames(5);
  EXPECT_FALSE(called);
  EXPECT_EQ(ended.duration(), 0.0f);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  GameObject& other = GameObject::Create("other");
  DOScale(object.transform(), 3.0f, 1.0f);
  DOMove(object.transform(), Vector3(1.0f), 1.0f);
  Tween kept = DOScale(other.transform(), 3.0f, 1.0f);
  // Both records are freed at once, so the count drops to 1 without a step.
  EXPECT_EQ(DOKill(object.transform()), 2);
  EXPECT_TRUE(kept.IsActive());
  EXPECT_EQ(Tweens::activeCount(), 1);
}

TEST_F(TweenTest, RotationTakesTheShorterWay) {
  object.transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, 270.0f));
  DOLocalRotate(object.transform(), Vector3(0.0f), 1.0f);
  engine.RunFrames(30);
  // From 270 to 0 the shorter arc is 90 degrees upward through 360, so halfway is 315; the long
  // way would give 135.
  EXPECT_NEAR(object.transform().localEulerAngles().z, 315.0f, 1e-2f);
  engine.RunFrames(30);
  EXPECT_NEAR(Angle(object.transform().localRotation(), QuaternionIdentity()), 0.0f, 1e-2f);
}

TEST_F(TweenTest, FreeFloatTweenPassesEachValue) {
  std::vector<float> values;
  // 0.05 s is three frames, at 1/3, 2/3 and the end; the remaining two frames must add no value.
  Tween::Float(0.0f, 10.0f, 0.05f, [&](float v) { values.push_back(v); }).SetEase(Ease::InPower);
  engine.RunFrames(5);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NEAR(values[0], 10.0f * EaseCurve(Ease::InPower, 1.0f / 3.0f), 1e-4f);
  EXPECT_EQ(values[2], 10.0f);
}

TEST_F(TweenTest, PropertyTweensWorkOnAnyComponentWithTheAccessors) {
  Widget& widget = object.AddComponent<Widget>();
  widget.SetColor(Vector4(1.0f, 0.5f, 0.25f, 1.0f));
  // Three tweens share one target and run side by side, with the fade changing alpha alone.
  DOFade(widget, 0.0f, 0.5f);
  DOFillAmount(widget, 1.0f, 0.5f);
  DOAnchorPos(widget, Vector2(100.0f, -50.0f), 0.5f);
  engine.RunFrames(15);
  EXPECT_NEAR(widget.color().a, 0.5f, 1e-4f);
  EXPECT_EQ(Vector3(widget.color()), Vector3(1.0f, 0.5f, 0.25f));  // fading keeps the colour
  EXPECT_NEAR(widget.fillAmount(), 0.5f, 1e-4f);
  engine.RunFrames(15);
  EXPECT_EQ(widget.anchoredPosition(), Vector2(100.0f, -50.0f));
  DOColor(widget, Vector4(0.0f), 0.5f);
  engine.RunFrames(30);
  EXPECT_EQ(widget.color(), Vector4(0.0f));
}

TEST_F(TweenTest, DestroyedComponentStopsItsGenericTween) {
  Widget& widget = object.AddComponent<Widget>();
  bool completed = false;
  DOFillAmount(widget, 1.0f, 0.5f).OnComplete([&] { completed = true; });
  engine.RunFrames(5);
  // Only the component is destroyed; the object lives on, so the tween must be tied to the widget
  // itself.
  Destroy(&widget);
  engine.RunFrames(60);
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, FullPoolGrowsWithAWarningAndLosesNothing) {
  LogCapture log;
  int completed = 0;
  for (int i = 0; i < 2000; ++i) Tween::DelayedCall(0.1f, [&] { ++completed; });
  EXPECT_EQ(Tweens::capacity(), 2000);
  EXPECT_EQ(Tweens::activeCount(), 2000);
  EXPECT_TRUE(log.lines.empty());
  // One more than the pool holds doubles it. The warning names the old capacity, and all 2001
  // calls still fire by frame 6.
  Tween::DelayedCall(0.1f, [&] { ++completed; });
  EXPECT_EQ(Tweens::capacity(), 4000);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("more than 2000 tweens"), std::string::npos);
  engine.RunFrames(6);
  EXPECT_EQ(completed, 2001);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, KillingEverythingFromACallbackIsSafe) {
  int calls = 0;
  Tween::DelayedCall(0.0f, [&] {
    ++calls;
    // The pass is still going when this frees everything: the second call was due in the same tick
    // but its record is gone, so the count stays 1.
    Tweens::KillAll();
  });
  Tween::DelayedCall(0.0f, [&] { ++calls; });
  DOScale(object.transform(), 2.0f, 1.0f);
  engine.RunFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

// Uses no fixture because it needs two engines, one after the other.
TEST(TweenEngines, TweensOfAnEarlierEngineAreDroppedUnplayed) {
  bool oldCallbackRan = false;
  {
    Engine first;
    Tweens::Init(10);
    Tween::DelayedCall(1.0f, [&] { oldCallbackRan = true; });
  }
  Engine second;
  EXPECT_EQ(Tweens::activeCount(), 0);
  bool newCallbackRan = false;
  Tween::DelayedCall(0.0f, [&] { newCallbackRan = true; });
  // 120 frames is 2 s, well past the 1 s at which the old call would have fired.
  second.RunFrames(120);
  EXPECT_FALSE(oldCallbackRan);
  EXPECT_TRUE(newCallbackRan);
}

}  // namespace
}  // namespace fm
