/*
 * Checks animator playback on a small tree: a panel with a CanvasGroup and an Animator, and a
 * child badge with an Image. Two sample states cover the cases, a half-second clip that leads on
 * to another state and a one-second loop. The tests mostly step time by hand through Advance, then
 * compare the resulting transforms, flags and recorded event names with values worked out from the
 * keys.
 */
#include "engine/ui/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_test_support.h"

namespace fm {
namespace {

class AnimatorTest : public testing::UiTest {
 protected:
  // The members declared further down are initialised before this body runs, so panel, badge and
  // animator already exist here.
  AnimatorTest() {
    panel.gameObject().AddComponent<CanvasGroup>();
    badge.gameObject().AddComponent<Image>();
    animator.AddEventListener([this](std::string_view name) { events.emplace_back(name); });
  }

  static AnimatorState Show() {
    AnimatorState state{.name = "show", .clip = {}, .next = "idle"};
    state.clip.length = 0.5f;
    // The tracks end at different times, so a sample can catch some finished and others under way:
    // alpha is full at 0.25 s, the badge turns on at 0.4 s, and scale and position end at 0.5 s.
    state.clip.tracks = {
        {.path = "", .property = AnimatedProperty::Scale, .keys = {{0.0f, Vector3(0.0f)}, {0.5f, Vector3(1.0f)}}},
        {.path = "", .property = AnimatedProperty::Alpha, .keys = {{0.0f, Vector3(0.0f)}, {0.25f, Vector3(1.0f)}}},
        {.path = "badge", .property = AnimatedProperty::Active, .keys = {{0.0f, Vector3(0.0f)}, {0.4f, Vector3(1.0f)}}},
        {.path = "badge", .property = AnimatedProperty::AnchoredPosition,
         .keys = {{0.0f, Vector3(0.0f, -100.0f, 0.0f)}, {0.5f, Vector3(0.0f)}}}};
    state.clip.events = {{0.0f, "started"}, {0.5f, "shown"}};
    return state;
  }

  static AnimatorState Idle() {
    AnimatorState state{.name = "idle", .clip = {}, .next = ""};
    state.clip.length = 1.0f;
    state.clip.loop = true;
    state.clip.tracks = {{.path = "", .property = AnimatedProperty::LocalRotationZ,
                          .keys = {{0.0f, Vector3(0.0f)}, {1.0f, Vector3(90.0f)}}}};
    state.clip.events = {{0.5f, "tick"}};
    return state;
  }

  // Declaration order matters: badge and animator are both built from panel, so panel has to come
  // first.
  RectTransform& panel = Element("panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  RectTransform& badge = Element("badge", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
  Animator& animator = panel.gameObject().AddComponent<Animator>();
  std::vector<std::string> events;
};

TEST_F(AnimatorTest, PlayPosesTheStartAtOnce) {
  animator.AddState(Show());
  ASSERT_TRUE(animator.Play("show"));
  EXPECT_EQ(panel.localScale(), Vector3(0.0f));
  EXPECT_EQ(panel.gameObject().GetComponent<CanvasGroup>()->alpha, 0.0f);
  EXPECT_FALSE(badge.gameObject().activeSelf());
  EXPECT_EQ(badge.anchoredPosition(), Vector2(0.0f, -100.0f));
  EXPECT_EQ(events, std::vector<std::string>{"started"});
  // A failed Play returns before touching any playback state, so the earlier state stays current.
  EXPECT_FALSE(animator.Play("missing"));
  EXPECT_EQ(animator.currentState(), "show");
}

TEST_F(AnimatorTest, KeysInterpolateAndActiveFlagsStep) {
  animator.AddState(Show());
  animator.Play("show");
  animator.Advance(0.125f);
  // Scale is 0.125 / 0.5 = 0.25 of the way, while the shorter alpha track is 0.125 / 0.25 = 0.5 of
  // the way.
  EXPECT_NEAR(panel.localScale().x, 0.25f, 1e-5f);
  EXPECT_NEAR(panel.gameObject().GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-5f);
  EXPECT_FALSE(badge.gameObject().activeSelf());
  animator.Advance(0.275f);  // 0.4 s: the active key is reached
  EXPECT_TRUE(badge.gameObject().activeSelf());
  // 0.4 / 0.5 = 0.8 of the way from -100 to 0 gives -20.
  EXPECT_NEAR(badge.anchoredPosition().y, -20.0f, 1e-3f);
}

TEST_F(AnimatorTest, EndGoesOnToTheNextStateOrHolds) {
  animator.AddState(Show());
  animator.AddState(Idle());
  animator.Play("show");
  for (int i = 0; i < 31; ++i) engine.Step();  // just past 0.5 s
  EXPECT_EQ(animator.currentState(), "idle");
  // The idle state has no scale track, so the last scale posed by the show state remains.
  EXPECT_EQ(panel.localScale(), Vector3(1.0f));
  EXPECT_EQ(events, (std::vector<std::string>{"started", "shown"}));

  AnimatorState once = Show();
  once.name = "once";
  once.next = "";
  animator.AddState(once);
  animator.Play("once");
  // Overshooting the end of a clip that does not loop clamps the time to its length, here 0.5.
  animator.Advance(2.0f);
  EXPECT_EQ(animator.currentState(), "once");
  EXPECT_FALSE(animator.isPlaying());
  EXPECT_EQ(animator.time(), 0.5f);
}

TEST_F(AnimatorTest, LoopsWrapAndFireEachCycle) {
  animator.AddState(Idle());
  animator.Play("idle");
  animator.Advance(0.75f);
  // 0.75 of the way from 0 to 90 degrees.
  EXPECT_NEAR(panel.localEulerAngles().z, 67.5f, 1e-3f);
  animator.Advance(2.0f);  // to 2.75 s: two more cycles
  EXPECT_TRUE(animator.isPlaying());
  EXPECT_NEAR(animator.time(), 0.75f, 1e-4f);
  // One tick comes from the first advance; the second adds none in (0.75, 1], one in the whole
  // extra cycle and one in the last part up to 0.75.
  EXPECT_EQ(std::count(events.begin(), events.end(), "tick"), 3);
}

TEST_F(AnimatorTest, DefaultStatePlaysOnActivation) {
  animator.AddState(Show());
  animator.defaultState = "show";
  panel.gameObject().SetActive(false);
  // The scale is moved away from the clip's start while inactive, so the zero checked below can
  // only come from the pose made on activation.
  panel.SetLocalScale(Vector3(1.0f));
  panel.gameObject().SetActive(true);
  EXPECT_EQ(animator.currentState(), "show");
  EXPECT_EQ(panel.localScale(), Vector3(0.0f));
}

}  // namespace
}  // namespace fm
