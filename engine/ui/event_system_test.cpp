/*
 * Plays scripted presses through the engine and counts the clicks that reach each button.
 * AddButton puts a button with an image at an offset from the middle of the root, and Tap presses
 * and releases at a pixel while stepping the engine until the script is done. Positions are given
 * in pixels around the screen centre (540, 960), while sizes and offsets of elements are in canvas
 * units.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"

namespace fm {
namespace {

class EventSystemTest : public testing::UiTest {
 protected:
  // Runs after the members below are built, so scaleFactor() is current when a test works out its
  // pixels.
  EventSystemTest() { canvas.Refresh(); }

  // The listener holds `clicks` by reference, so the counter has to outlive the presses. The image
  // gives the raycast something to hit, as a Button alone is not a graphic.
  Button& AddButton(const std::string& name, Vector2 anchored, Vector2 size, int& clicks) {
    RectTransform& rect = Element(name, root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, anchored, size);
    rect.gameObject().AddComponent<Image>();
    Button& button = rect.gameObject().AddComponent<Button>();
    button.onClick.AddListener([&clicks] { ++clicks; });
    return button;
  }

  void Tap(Vector2 screen) {
    input.PressAt(screen).Wait().Release().Wait();
    while (!input.done()) engine.Step();
    engine.Step();
  }

  // Members are built in this order before a test body starts, so the event system exists before
  // any handler that a test adds later.
  GameObject& systemObject = GameObject::Create("EventSystem");
  EventSystem& system = systemObject.AddComponent<EventSystem>();
  ScriptedInput input;
};

TEST_F(EventSystemTest, ClickGoesToTheTopmostButton) {
  int below = 0, above = 0;
  AddButton("below", {0, 0}, {200, 200}, below);
  AddButton("above", {50, 0}, {100, 100}, above);  // later sibling: drawn on top
  // Canvas units times the scale factor give pixels. This point is inside both buttons, as "above"
  // spans 0 to 100 units and "below" -100 to 100, so drawing order has to decide.
  Tap(Vector2(540.0f + 50.0f * canvas.scaleFactor(), 960.0f));
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  // At -80 units only "below" is under the pointer.
  Tap(Vector2(540.0f - 80.0f * canvas.scaleFactor(), 960.0f));
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 1);
}

TEST_F(EventSystemTest, ReleaseAwayFromTheButtonIsNoClick) {
  int clicks = 0;
  AddButton("button", {0, 0}, {100, 100}, clicks);
  // The press lands on the button's centre, but the release is 440 pixels to the left and 860
  // below it, so the second raycast no longer finds the button.
  input.PressAt(Vector2(540.0f, 960.0f)).Wait().MoveTo(Vector2(100.0f, 100.0f)).Release().Wait();
  while (!input.done()) engine.Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ChildGraphicsPressTheirButton) {
  int clicks = 0;
  Button& button = AddButton("button", {0, 0}, {100, 100}, clicks);
  // Anchors from 0 to 1 with no size delta stretch the label over the whole button. As a child it
  // is hit first, so the click has to find its way up to the parent's Button.
  RectTransform& label = Element("label", button.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  label.gameObject().AddComponent<Text>().raycastTarget = true;
  Tap(Vector2(540.0f, 960.0f));
  EXPECT_EQ(clicks, 1);
}

// `hit` and `clicks` are separate expectations because a button that is not interactable still
// catches the press; it just does not click.
struct BlockCase {
  const char* name;
  bool interactable, groupInteractable, blocksRaycasts, active;
  int clicks;
  bool hit;
};

class Blocking : public EventSystemTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Blocking, InteractionFlagsDecideClicksAndHits) {
  const BlockCase& c = GetParam();
  int clicks = 0;
  Button& button = AddButton("button", {0, 0}, {100, 100}, clicks);
  button.interactable = c.interactable;
  // The group sits on the root, so its flags have to take effect on a button further down the
  // tree.
  CanvasGroup& group = root.gameObject().AddComponent<CanvasGroup>();
  group.interactable = c.groupInteractable;
  group.blocksRaycasts = c.blocksRaycasts;
  button.gameObject().SetActive(c.active);
  EXPECT_EQ(EventSystem::Raycast(Vector2(540.0f, 960.0f)) != nullptr, c.hit);
  Tap(Vector2(540.0f, 960.0f));
  EXPECT_EQ(clicks, c.clicks);
}

// The final argument names each case. GoogleTest wants these names unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Blocking,
                         ::testing::Values(BlockCase{"live", true, true, true, true, 1, true},
                                           BlockCase{"not_interactable", false, true, true, true, 0, true},
                                           BlockCase{"group_not_interactable", true, false, true, true, 0, true},
                                           BlockCase{"group_lets_through", true, true, false, true, 0, false},
                                           BlockCase{"inactive", true, true, true, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, NonTargetsLetPressesThrough) {
  int clicks = 0;
  AddButton("button", {0, 0}, {100, 100}, clicks);
  // The cover spans the root and is a later sibling, so it is searched before the button. While it
  // is no target the search moves on to the button; once it is one it takes the press, and the
  // count stays at 1.
  RectTransform& cover = Element("cover", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  cover.gameObject().AddComponent<Image>().raycastTarget = false;
  Tap(Vector2(540.0f, 960.0f));
  EXPECT_EQ(clicks, 1);
  cover.gameObject().GetComponent<Image>()->raycastTarget = true;
  Tap(Vector2(540.0f, 960.0f));
  EXPECT_EQ(clicks, 1);
}

// A handler registered after the event system (the level's drag area) hears only presses that
// miss every graphic.
class DragArea : public Behaviour, public IPointerHandler {
 public:
  int presses = 0;
  void OnPointerDown(const PointerEventData&) override { ++presses; }

 protected:
  void Awake() override {
    // Accepts every point, so only its later place in the registration order keeps UI presses away
    // from it.
    registration_ = PointerEvents::Register(*this, *this, [](Vector2) { return true; });
  }

 private:
  PointerRegistration registration_;
};

TEST_F(EventSystemTest, PressesMissingTheUiReachLaterHandlers) {
  int clicks = 0;
  AddButton("button", {0, 0}, {100, 100}, clicks);
  DragArea& area = GameObject::Create("drag").AddComponent<DragArea>();
  Tap(Vector2(540.0f, 960.0f));
  // Close to the lower-left corner and clear of the centred button, so this tap alone reaches the
  // drag area.
  Tap(Vector2(50.0f, 50.0f));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(area.presses, 1);
}

}  // namespace
}  // namespace fm
