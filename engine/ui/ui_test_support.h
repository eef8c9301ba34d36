// Test helpers for the UI layer: an engine with a chosen screen size and a canvas to build in.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/gfx/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace fm::testing {

/// A fresh engine with a 1080 x 1920 screen and an overlay canvas (reference 640 x 1136,
/// matching width) named "Canvas".
class UiTest : public ::testing::Test {
 protected:
  UiTest() { Screen::SetResolution(1080, 1920); }
  ~UiTest() override { Screen::SetResolution(1080, 1920); }

  /// A new element under `parent` with the given layout.
  static RectTransform& Element(const std::string& name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
                                Vector2 pivot, Vector2 anchored, Vector2 sizeDelta) {
    GameObject& object = GameObject::CreateWith<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(object.transform());
    rect.SetLayout(anchorMin, anchorMax, pivot, anchored, sizeDelta);
    return rect;
  }

  Engine engine;
  GameObject& canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
  Canvas& canvas = canvasObject.AddComponent<Canvas>();
  RectTransform& root = canvas.rectTransform();
};

}  // namespace fm::testing
