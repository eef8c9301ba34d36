// CrossPromo: the kit's cross-promotion panel. It asks the kit to play a promotion into its
// video surface and stays active only while one plays (never, with the kit of this build).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace fm {

class GameObject;
class Text;

/// The cross-promotion panel.
class CrossPromo final : public Behaviour {
 public:
  CrossPromo() = default;
  CrossPromo(const CrossPromo& other) = default;

  /// Title of the promoted game (set by the kit).
  Ref<Text> gameTitle;
  /// Call to action (set by the kit).
  Ref<Text> CTA;
  /// The surface the promotion video plays on.
  Ref<GameObject> promoVideo;

  /// Asks the kit to play a promotion; the panel is active only while one plays.
  void Show();
  /// The panel was clicked: tells the kit.
  void OnPromoClick();

 protected:
  void Update() override;
};

}  // namespace fm
