/*
 * Looks up a graphic's rectangle transform and works out its drawn alpha.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace fm {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

float Graphic::effectiveAlpha() const {
  float alpha = color_.a;
  // Starts at the element itself, so its own group counts too: colour alpha 0.8 under groups of
  // 0.5 and 0.5 gives 0.2.
  for (const Transform* node = &transform(); node != nullptr; node = node->parent()) {
    if (const auto* group = node->gameObject().GetComponent<CanvasGroup>()) alpha *= group->alpha;
  }
  return alpha;
}

}  // namespace fm
