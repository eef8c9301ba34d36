/*
 * Measures the current string at the current size on each call, keeping no result.
 */
#include "engine/ui/text.h"

#include "engine/ui/font.h"

namespace fm {

float Text::preferredWidth() const { return font != nullptr ? font->MeasureWidth(text_, fontSize) : 0.0f; }

}  // namespace fm
