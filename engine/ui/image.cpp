/*
 * Limits an image's fill share: 1.5 is stored as 1.
 */
#include "engine/ui/image.h"

#include "engine/core/math.h"

namespace fm {

void Image::SetFillAmount(float value) { fillAmount_ = Clamp01(value); }

}  // namespace fm
