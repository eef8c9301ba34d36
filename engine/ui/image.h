// Image: a sprite (or a plain rectangle without one) stretched over its element's rectangle,
// optionally filled only in part (progress bars, radial timers).
#pragma once

#include <memory>

#include "engine/ui/graphic.h"

namespace fm {

class Sprite;

/// A sprite drawn over the element's rectangle.
class Image final : public Graphic {
 public:
  /// How the sprite covers the rectangle.
  enum class Type { Simple, Filled };
  /// The direction a filled image fills in.
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  Image() = default;
  Image(const Image& other) = default;

  /// The picture shown (null: a plain rectangle in the colour).
  std::shared_ptr<Sprite> sprite;
  /// Simple or filled.
  Type type = Type::Simple;
  /// Fill direction of a filled image.
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Keep the sprite's proportions inside the rectangle.
  bool preserveAspect = false;

  /// Share of a filled image shown, 0 to 1.
  float fillAmount() const { return fillAmount_; }
  /// Sets the share shown (clamped to 0..1).
  void SetFillAmount(float value);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace fm
