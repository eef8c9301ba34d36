/*
 * Finds the topmost graphic under a screen point and turns a press and release on one button into
 * a click. Raycast goes through the root canvases from last to first and searches each tree
 * depth-first. The same search decides whether the registration accepts a press, which button the
 * press belongs to and whether the release is still over it. Between the two events only the
 * pressed button is kept.
 */
#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace fm {

namespace {

// The topmost raycast target of the subtree at `node` under `screen`: children are visited
// from the last (drawn on top) to the first, each before its parent.
Graphic* RaycastTree(const Transform& node, Vector2 screen) {
  const GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return nullptr;
  // Returning before the children are visited removes the whole subtree from the search, the
  // group's own graphics included.
  if (const auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && !group->blocksRaycasts) {
    return nullptr;
  }
  const auto& children = node.children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (Graphic* hit = RaycastTree(**child, screen)) return hit;
  }
  // Reached only when no child was hit. A node with a plain Transform has no rectangle to test,
  // yet its children have had their turn.
  const auto* rect = dynamic_cast<const RectTransform*>(&node);
  if (rect == nullptr) return nullptr;
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    if (graphic->raycastTarget && graphic->isActiveAndEnabled() && rect->ContainsScreenPoint(screen)) return graphic;
  }
  return nullptr;
}

}  // namespace

Graphic* EventSystem::Raycast(Vector2 screen) {
  const std::vector<Canvas*> canvases = Canvas::allCanvases();
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    if ((*canvas)->rectTransform().rootCanvas() != *canvas) continue;  // searched with its root
    if (Graphic* hit = RaycastTree((*canvas)->transform(), screen)) return hit;
  }
  return nullptr;
}

Button* EventSystem::ButtonOf(const Graphic& graphic) { return graphic.GetComponentInParent<Button>(); }

void EventSystem::Awake() {
  registration_ = PointerEvents::Register(*this, *this, [](Vector2 screen) { return Raycast(screen) != nullptr; });
}

void EventSystem::OnPointerDown(const PointerEventData& event) {
  const Graphic* hit = Raycast(event.position);
  pressed_ = hit != nullptr ? ButtonOf(*hit) : nullptr;
}

void EventSystem::OnPointerUp(const PointerEventData& event) {
  // Cleared before Press runs, so listeners already see no pressed button, and every way out
  // leaves the state reset.
  Button* pressed = pressed_.get();
  pressed_ = nullptr;
  if (pressed == nullptr) return;
  const Graphic* hit = Raycast(event.position);
  // Buttons are compared, not graphics: pressing a button's label and releasing on its background
  // still clicks.
  if (hit != nullptr && ButtonOf(*hit) == pressed) pressed->Press();
}

}  // namespace fm
