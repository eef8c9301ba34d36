// AlwaysRotate: a constant spin about the object's own z and y axes.
#pragma once

#include "engine/core/behaviour.h"

namespace fm {

/// Spins its object at a constant rate.
class AlwaysRotate final : public Behaviour {
 public:
  AlwaysRotate() = default;
  AlwaysRotate(const AlwaysRotate& other) = default;

  /// Degrees per second about z.
  float rotationSpeed = 0.0f;
  /// Degrees per second about y.
  float rotationSpeedY = 0.0f;

 protected:
  void Update() override;
};

}  // namespace fm
