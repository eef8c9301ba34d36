// CanvasGroup: settings shared by a UI subtree: a fading alpha, and whether its buttons take
// presses at all. Animation clips fade whole panels through it.
#pragma once

#include "engine/core/behaviour.h"

namespace fm {

/// Alpha and interaction of the element and everything below it.
class CanvasGroup final : public Behaviour {
 public:
  CanvasGroup() = default;
  CanvasGroup(const CanvasGroup& other) = default;

  /// Multiplies the alpha of every graphic below, 0 to 1.
  float alpha = 1.0f;
  /// False makes every button below not interactable.
  bool interactable = true;
  /// False lets presses pass through every graphic below.
  bool blocksRaycasts = true;
};

}  // namespace fm
