// Graphic: the base of the visible UI elements (Image, Text): a colour and whether the element
// catches pointer presses. Colours tween with DOColor / DOFade (engine/tween/property_tweens.h).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/gfx/color.h"

namespace fm {

class RectTransform;

/// A visible UI element with a colour.
class Graphic : public Behaviour {
 public:
  /// The tint (image) or text colour.
  Color color() const { return color_; }
  /// Sets the tint or text colour.
  void SetColor(Color value) { color_ = value; }
  /// True when pointer presses on the element stop here (and reach a button above it).
  bool raycastTarget = true;

  /// The element's rectangle transform (null when the object has a plain Transform).
  RectTransform* rectTransform() const;
  /// Colour alpha times the alpha of every enclosing CanvasGroup: how opaque it is drawn.
  float effectiveAlpha() const;

 protected:
  Graphic() = default;
  Graphic(const Graphic& other) = default;

 private:
  Color color_ = kColorWhite;
};

}  // namespace fm
