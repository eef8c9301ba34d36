/*
 * Plays sequences frame by frame and checks values and callback frames against a timeline worked
 * out by hand. The expected numbers rest on 60 frames a second: a step of 0.5 s ends in frame 30.
 * FrameLog supplies callbacks that record their label and frame, so one comparison covers both
 * order and timing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/property_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_test_support.h"

namespace fm {
namespace {

using testing::TweenTest;
using testing::Widget;

// Notes "label@frame" lines.
struct FrameLog {
  std::vector<std::string> lines;
  // The callback holds a pointer to this log, so the log must stay in place and outlive the tweens
  // that may still call it. The frame is read when the callback runs, not when it is made.
  TweenCallback Note(std::string label) {
    return [this, label = std::move(label)] { lines.push_back(label + "@" + std::to_string(Time::frameCount())); };
  }
};

TEST_F(TweenTest, ChainedTweensRunOnFromWhereThePreviousEnded) {
  // A crystal appearing: 0 -> 1.25 over 0.5 s, then -> 1 over 0.25 s.
  Transform& t = object.transform();
  t.SetLocalScale(Vector3(0.0f));
  FrameLog log;
  Sequence::Create()
      .Append(DOScale(t, 1.25f, 0.5f).OnComplete(log.Note("grown")))
      .Append(DOScale(t, 1.0f, 0.25f))
      .OnComplete(log.Note("done"));
  engine.RunFrames(30);
  EXPECT_EQ(t.localScale().x, 1.25f);
  engine.RunFrames(8);
  EXPECT_NEAR(t.localScale().x, 1.25f - 0.25f * 8.0f / 15.0f, 1e-4f);  // from 1.25, not from 0
  engine.RunFrames(20);
  EXPECT_EQ(t.localScale().x, 1.0f);
  // 0.5 s is frame 30, and 0.75 s in total is frame 45.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"grown@30", "done@45"}));
}

TEST_F(TweenTest, IntervalsCallbacksJoinsAndInsertsKeepTheirPlaceOnTheTimeline) {
  FrameLog log;
  GameObject& other = GameObject::Create("other");
  Sequence sequence = Sequence::Create();
  // "start" sits at 0 s and the scaling runs from 0.5 to 1.0 s. The joined move also starts at 0.5
  // s but lasts until 1.5 s, so the next appended callback waits for the longer of the two. The
  // insert at 0.25 s lands in frame 15 without shifting anything.
  sequence.AppendCallback(log.Note("start"))
      .AppendInterval(0.5f)
      .Append(DOScale(object.transform(), 2.0f, 0.5f).OnComplete(log.Note("scaled")))
      .Join(DOMove(other.transform(), Vector3(1.0f), 1.0f).OnComplete(log.Note("moved")))
      .AppendCallback(log.Note("after join"))
      .InsertCallback(0.25f, log.Note("inserted"))
      .OnComplete(log.Note("done"));
  EXPECT_FLOAT_EQ(sequence.duration(), 1.5f);
  engine.RunFrames(100);
  // Three callbacks share frame 90; the move's own completion comes first and the sequence's last.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"start@1", "inserted@15", "scaled@60", "moved@90", "after join@90",
                                                 "done@90"}));
}

TEST_F(TweenTest, SequenceDelayPostponesTheWholeTimeline) {
  FrameLog log;
  Sequence::Create().Append(DOScale(object.transform(), 2.0f, 0.25f)).SetDelay(0.5f).OnComplete(log.Note("done"));
  // 29 frames end just inside the 0.5 s delay, so the scale is still untouched. Delay plus 0.25 s
  // of scaling makes frame 45.
  engine.RunFrames(29);
  EXPECT_EQ(object.transform().localScale().x, 1.0f);
  engine.RunFrames(21);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"done@45"}));
}

TEST_F(TweenTest, TenPulsesTakeTwentySecondsAndStopWhenTheirObjectGoes) {
  Widget& sprite = object.AddComponent<Widget>();
  FrameLog log;
  auto pulse = [&] {
    Sequence s = Sequence::Create();
    // Ten rounds of two one-second fades make 20 s, or 1200 frames.
    for (int i = 0; i < 10; ++i) s.Append(DOFade(sprite, 0.6f, 1.0f)).Append(DOFade(sprite, 1.0f, 1.0f));
    return s;
  };
  pulse().OnComplete(log.Note("pulsed"));
  // One frame short of the end, to catch a sequence that finishes early through accumulated
  // rounding.
  engine.RunFrames(1199);
  EXPECT_TRUE(log.lines.empty());
  engine.Step();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"pulsed@1200"}));

  Sequence second = pulse().OnComplete(log.Note("second"));
  // 1.5 s: the fade down to 0.6 is over and half of the way back to 1.0 is done, 0.6 + 0.4 / 2 =
  // 0.8.
  engine.RunFrames(90);
  EXPECT_NEAR(sprite.color().a, 0.8f, 1e-4f);  // halfway back up in the second pulse
  Destroy(&object);
  engine.RunFrames(1200);
  EXPECT_FALSE(second.IsActive());
  // Still only "pulsed": a sequence stopped by the loss of its object does not report completion.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, CoinFlightStepsEachStartWhenThePreviousEnds) {
  Widget& coin = object.AddComponent<Widget>();
  Transform& t = object.transform();
  t.SetLocalScale(Vector3(0.0f));
  FrameLog log;
  Sequence::Create()
      .Append(DOScale(t, 1.2f * 1.5f, 0.5f))
      .Append(DOScale(t, 1.5f, 0.2f))
      .Append(DOAnchorPos(coin, Vector2(300.0f, 900.0f), 0.7f).SetEase(Ease::InExpo))
      .OnComplete(log.Note("arrived"));
  engine.RunFrames(41);
  EXPECT_NEAR(t.localScale().x, 1.525f, 1e-4f);  // 11 of the 12 frames down from 1.8
  EXPECT_EQ(coin.anchoredPosition(), Vector2(0.0f));
  engine.Step();
  EXPECT_EQ(t.localScale().x, 1.5f);
  // The move starts in the same frame with the time left over; the exponential curve
  // begins at 2^-10 of the way.
  EXPECT_NEAR(coin.anchoredPosition().x, 300.0f * 0.0009765625f, 1e-3f);
  // 0.5 + 0.2 + 0.7 s are 84 frames, and 42 have been played.
  engine.RunFrames(42);
  EXPECT_EQ(coin.anchoredPosition(), Vector2(300.0f, 900.0f));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"arrived@84"}));
}

TEST_F(TweenTest, SequenceKilledByItsOwnCallbackStopsAtOnce) {
  FrameLog log;
  Sequence sequence = Sequence::Create();
  // The sequence is killed while it is being played. The next callback has the same time, 0 s, so
  // it would run in the same frame if the kill took effect only later.
  sequence.AppendCallback([&] { sequence.Kill(); })
      .AppendCallback(log.Note("never"))
      .Append(DOScale(object.transform(), 2.0f, 0.5f))
      .OnComplete(log.Note("never done"));
  engine.RunFrames(60);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(object.transform().localScale().x, 1.0f);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, CompletingASequencePlaysEveryStepInOrder) {
  FrameLog log;
  Transform& t = object.transform();
  Sequence sequence = Sequence::Create();
  sequence.Append(DOScale(t, 2.0f, 1.0f).OnComplete(log.Note("first")))
      .Append(DOScale(t, 3.0f, 1.0f).OnComplete(log.Note("second")))
      .OnComplete(log.Note("done"));
  engine.Step();
  // Called one frame into a two-second timeline, so the callbacks still due all carry frame 1, and
  // the scale ends on the second step's value.
  sequence.Complete();
  EXPECT_EQ(t.localScale().x, 3.0f);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"first@1", "second@1", "done@1"}));
}

TEST_F(TweenTest, NestedSequencePlaysAsOneStep) {
  FrameLog log;
  Sequence inner = Sequence::Create();
  inner.AppendInterval(0.25f).AppendCallback(log.Note("inner"));
  Sequence::Create().AppendInterval(0.25f).Append(inner).AppendCallback(log.Note("outer")).OnComplete(
      log.Note("done"));
  engine.RunFrames(40);
  // The inner callback lies at 0.25 + 0.25 = 0.5 s, the very end of the nested sequence, and must
  // still run before the outer callback at that same time.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"inner@30", "outer@30", "done@30"}));
}

}  // namespace
}  // namespace fm
