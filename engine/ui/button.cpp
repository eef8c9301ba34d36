/*
 * Gates clicks on the button's own flags and on the CanvasGroups up its parent chain.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace fm {

bool Button::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // The walk starts at the button's own object, so a group there counts too.
  for (const Transform* node = &transform(); node != nullptr; node = node->parent()) {
    if (const auto* group = node->gameObject().GetComponent<CanvasGroup>(); group != nullptr && !group->interactable) {
      return false;
    }
  }
  return true;
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace fm
