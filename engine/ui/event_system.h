// EventSystem: routes pointer presses to the UI. It holds one registration with the engine's
// pointer events whose hit test accepts a press on any raycast-target graphic of an enabled
// canvas; the topmost such graphic (see canvas.h for the order) takes it. A click is a press
// and a release on the same button. Presses that hit no graphic go on to the handlers
// registered after the event system (the level's drag area), so build the UI before them.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_events.h"

namespace fm {

class Button;
class Graphic;

/// The UI's pointer router.
class EventSystem final : public Behaviour, public IPointerHandler {
 public:
  EventSystem() = default;
  EventSystem(const EventSystem& other) : Behaviour(other) {}

  /// The topmost raycast-target graphic at a screen point, or null.
  static Graphic* Raycast(Vector2 screen);
  /// The button a press on `graphic` goes to (nearest enclosing Button), or null.
  static Button* ButtonOf(const Graphic& graphic);

  /// The button under the pointer since the press, or null.
  Button* pressedButton() const { return pressed_.get(); }

  /// A press: remembers the button under it.
  void OnPointerDown(const PointerEventData& event) override;
  /// A release: clicks the pressed button when the pointer is still over it.
  void OnPointerUp(const PointerEventData& event) override;

 protected:
  void Awake() override;

 private:
  Ref<Button> pressed_;
  PointerRegistration registration_;
};

}  // namespace fm
