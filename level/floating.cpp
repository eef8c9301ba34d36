/*
 * Update works out the position afresh from the start kept by Start, so errors do not add up and
 * moves made elsewhere are overwritten.
 */
#include "level/floating.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace fm {

void Floating::Start() {
  _itinialPos = transform().localPosition();
  _time = 0.0f;
}

void Floating::Update() {
  _time += Time::deltaTime();
  transform().SetLocalPosition(
      Vector3(_itinialPos.x, _itinialPos.y + std::sin(_time * moveSpeed) * moveAmplitude, _itinialPos.z));
}

}  // namespace fm
