// Button: runs its onClick actions when pressed and released on it. Presses reach it through
// the event system (event_system.h): the topmost raycast-target graphic under the pointer, on
// the button's object or below it, takes the press for the nearest enclosing button.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/ui_event.h"

namespace fm {

/// A clickable UI element.
class Button final : public Behaviour {
 public:
  Button() = default;
  Button(const Button& other) = default;

  /// False ignores clicks (the element still swallows presses).
  bool interactable = true;
  /// Actions run on a click.
  UiEvent onClick;

  /// True when interactable, active and enabled, and no enclosing CanvasGroup forbids it.
  bool IsInteractable() const;
  /// A click: runs onClick when IsInteractable().
  void Press();
};

}  // namespace fm
