/*
 * Builds elements under the canvas fixture and checks the rectangles, offsets and positions they
 * report. The tests call canvas.Refresh() before creating elements, then compare either screen
 * pixels or canvas units. The two differ by the scale factor 1080 / 640 = 1.6875, and y grows
 * upwards in both. Later tests change an offset, a parent size, a world position or an angle, and
 * check what follows the change and what stays put.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/instantiate.h"
#include "engine/ui/ui_test_support.h"

namespace fm {
namespace {

using testing::UiTest;

// Pixel values come out of scaled float arithmetic, so the fields are compared within a thousandth
// of a pixel.
void ExpectRect(const Rect& actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// One row of the table below. The name becomes part of the test name, so it must be unique and use
// only letters, digits and underscores.
struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Rect screen;  // on 1080 x 1920 with the canvas matching width: 1.6875 pixels per unit
};

class RectLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, ScreenRectFollowsAnchorsPivotAndSize) {
  const LayoutCase& c = GetParam();
  canvas.Refresh();
  RectTransform& rect = Element("element", root, c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
  // For "centred", 100 x 50 units become 168.75 x 84.375 pixels, and half of that is taken from
  // the screen centre (540, 960) to reach the lower-left corner.
  ExpectRect(rect.screenRect(), c.screen);
}

// The canvas is 640 units wide and 1920 / 1.6875 = 1137.78 units tall.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        LayoutCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
                   {540 - 84.375f, 960 - 42.1875f, 168.75f, 84.375f}},
        LayoutCase{"top_left_corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50},
                   {16.875f, 1920 - 33.75f - 84.375f, 168.75f, 84.375f}},
        LayoutCase{"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        LayoutCase{"top_bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 1920 - 168.75f, 1080, 168.75f}},
        LayoutCase{"pivot_lower_right", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 40},
                   {1080 - 8.4375f - 67.5f, 8.4375f, 67.5f, 67.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// A side is the parent's side times the anchor span, plus sizeDelta: 640 * 1 - 40 = 600 for the
// panel, then 600 * 0.5 + 0 = 300 for its left half.
TEST_F(UiTest, SizeIsParentSpanPlusDelta) {
  canvas.Refresh();
  RectTransform& panel = Element("panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100});
  RectTransform& half = Element("half", panel, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
  EXPECT_NEAR(panel.rect().width, 600.0f, 1e-3f);
  EXPECT_NEAR(half.rect().width, 300.0f, 1e-3f);
  EXPECT_NEAR(half.rect().height, panel.rect().height, 1e-3f);
  EXPECT_EQ(half.rect().x, 0.0f);  // pivot at the lower-left corner
}

// The pivot lies on the top edge, so lowering that edge by 50 units (84.375 pixels) has to move
// the pivot as well as shrink the bar, while the bottom edge stays.
TEST_F(UiTest, OffsetsMoveOneEdgeAndKeepTheOther) {
  canvas.Refresh();
  RectTransform& bar = Element("bar", root, {0, 0}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  const Rect before = bar.screenRect();
  bar.SetOffsetMax(Vector2(0.0f, -50.0f));
  EXPECT_EQ(bar.offsetMax(), Vector2(0.0f, -50.0f));
  EXPECT_NEAR(bar.offsetMin().x, 0.0f, 1e-4f);
  EXPECT_NEAR(bar.offsetMin().y, 0.0f, 1e-4f);
  const Rect after = bar.screenRect();
  EXPECT_NEAR(after.yMax(), before.yMax() - 50.0f * canvas.scaleFactor(), 1e-3f);
  EXPECT_NEAR(after.yMin(), before.yMin(), 1e-3f);

  bar.SetOffsetMin(Vector2(20.0f, 10.0f));
  EXPECT_NEAR(bar.screenRect().xMin(), 20.0f * canvas.scaleFactor(), 1e-3f);
  EXPECT_NEAR(bar.screenRect().yMax(), after.yMax(), 1e-3f);
}

// Local positions are measured from the parent's pivot. At 400 x 300 with a centred pivot the
// upper-right corner lies at (200, 150), and the anchored offset of -10 gives (190, 140).
TEST_F(UiTest, ResizingAParentKeepsChildrenAnchored) {
  canvas.Refresh();
  RectTransform& panel = Element("panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  RectTransform& corner = Element("corner", panel, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {20, 20});
  panel.SetSizeDelta(Vector2(400.0f, 300.0f));
  EXPECT_EQ(corner.anchoredPosition(), Vector2(-10.0f, -10.0f));
  EXPECT_NEAR(corner.localPosition().x, 190.0f, 1e-4f);
  EXPECT_NEAR(corner.localPosition().y, 140.0f, 1e-4f);
}

TEST_F(UiTest, MovingInTheWorldMovesTheAnchoredPosition) {
  canvas.Refresh();
  RectTransform& icon = Element("icon", root, {0, 1}, {0, 1}, {0.5f, 0.5f}, {50, -50}, {40, 40});
  RectTransform& other = Element("other", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
  other.SetPosition(icon.position());
  EXPECT_NEAR(other.screenPosition().x, icon.screenPosition().x, 1e-3f);
  EXPECT_NEAR(other.screenPosition().y, icon.screenPosition().y, 1e-3f);
  // The icon is 50 units from the left edge, and the other element's anchor is 320 units from it,
  // so the same place reads as -270.
  EXPECT_NEAR(other.anchoredPosition().x, 50.0f - 320.0f, 1e-3f);
}

// After the quarter turn the bar reaches 168.75 pixels up from the centre but 16.875 pixels
// sideways, so a point 150 pixels away hits above and misses to the right. Testing the unturned
// rectangle would give the opposite answers.
TEST_F(UiTest, TurnedElementsHitExactly) {
  canvas.Refresh();
  RectTransform& bar = Element("bar", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20});
  bar.SetLocalEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
  EXPECT_TRUE(bar.ContainsScreenPoint(Vector2(540.0f, 960.0f + 150.0f)));
  EXPECT_FALSE(bar.ContainsScreenPoint(Vector2(540.0f + 150.0f, 960.0f)));
}

TEST_F(UiTest, CopiesKeepTheirLayout) {
  canvas.Refresh();
  RectTransform& coin = Element("coin", root, {0, 1}, {0, 1}, {0.5f, 0.5f}, {30, -30}, {64, 64});
  GameObject& copy = Instantiate(coin.gameObject(), &root);
  // The cast proves that the copy got a RectTransform and not a plain Transform. The assertion
  // ends the test before a null pointer is used.
  auto* rect = dynamic_cast<RectTransform*>(&copy.transform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->sizeDelta(), Vector2(64.0f));
  EXPECT_EQ(rect->anchoredPosition(), Vector2(30.0f, -30.0f));
}

}  // namespace
}  // namespace fm
