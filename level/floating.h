// Floating: an object bobbing up and down about where it started.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace fm {

/// Bobs its object along y: start.y + sin(time × moveSpeed) × moveAmplitude.
class Floating final : public Behaviour {
 public:
  Floating() = default;
  Floating(const Floating& other) = default;

  /// Height of the bob above and below the start, in local units.
  float moveAmplitude = 2.0f;
  /// Angular speed of the bob, radians per second.
  float moveSpeed = 2.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  Vector3 _itinialPos{0.0f};
  float _time = 0.0f;
};

}  // namespace fm
