// RotateObject: tells the liquid how the level is turned at its start, so that the solver turns
// the ground it collides with to match.
#pragma once

#include "engine/core/behaviour.h"

namespace fm {

/// Copies its object's rotation into the liquid's ground-collision rotation before play.
class RotateObject final : public Behaviour {
 public:
  RotateObject() = default;
  RotateObject(const RotateObject& other) = default;

 protected:
  void Start() override;
};

}  // namespace fm
