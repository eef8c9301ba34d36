/*
 * Turns the object on each update by its two rates times the elapsed time.
 */
#include "level/always_rotate.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace fm {

void AlwaysRotate::Update() {
  const float dt = Time::deltaTime();
  transform().Rotate(Vector3(0.0f, rotationSpeedY * dt, rotationSpeed * dt));
}

}  // namespace fm
