/*
 * Colours the key images from the stored count, clamped to the number of images: 2 keys on 3
 * images give two white and one faint.
 */
#include "meta/top_keys.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "meta/user_progress.h"

namespace fm {

void TopKeys::UpdateView() {
  const int count = static_cast<int>(keys.size());
  const int held = std::clamp(static_cast<int>(UserProgress::Instance().KeysCount()), 0, count);
  for (int i = 0; i < count; ++i) {
    if (Image* image = keys[static_cast<std::size_t>(i)].get()) {
      image->SetColor(i < held ? kColorWhite : Color(1.0f, 1.0f, 1.0f, kMissingKeyAlpha));
    }
  }
}

}  // namespace fm
