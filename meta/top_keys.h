// TopKeys: the keys indicator of the top bar, one image per key that can be held; the keys
// held are drawn white, the others faint. Key pick-ups fly to the icon of the next key.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "meta/simple_screen.h"

namespace fm {

class Image;

/// The keys indicator.
class TopKeys final : public SimpleScreen {
 public:
  /// Alpha of the image of a key not held.
  static constexpr float kMissingKeyAlpha = 0.25f;

  TopKeys() = default;
  TopKeys(const TopKeys& other) = default;

  /// One image per key, in order.
  std::vector<Ref<Image>> keys;

  /// Colours the images for UserProgress::KeysCount: the first n white, the rest faint.
  void UpdateView();

 protected:
  void Start() override { UpdateView(); }
  void Update() override { UpdateView(); }
};

}  // namespace fm
