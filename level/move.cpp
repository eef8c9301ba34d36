#include "level/move.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace fm {

void Move::Start() {
  indexp = 0;
  indexo = 0;
  // A level file may give no waypoints, or fewer orientations than waypoints: the object then
  // stays where it is, or keeps the orientation it has.
  targetPos = points.empty() ? transform().position() : points.front();
  targetOr = orients.empty() ? transform().eulerAngles() : orients.front();
}

void Move::Update() {
  if (points.empty()) return;
  Transform& t = transform();
  currentPosiition = t.position();
  const Vector3 offset = targetPos - currentPosiition;
  if (glm::dot(offset, offset) < accuracy) {
    const auto count = static_cast<std::int32_t>(points.size());
    const std::int32_t next = indexp + 1;
    if (next == count) {
      targetPos = points.front();
    } else {
      indexp = next;
      targetPos = points[static_cast<std::size_t>(next)];
    }
    const std::int32_t nextOrient = indexo + 1;
    if (nextOrient == count) {
      if (!orients.empty()) targetOr = orients.front();
    } else if (nextOrient < static_cast<std::int32_t>(orients.size())) {
      indexo = nextOrient;
      targetOr = orients[static_cast<std::size_t>(nextOrient)];
    } else {
      indexo = nextOrient;
    }
  }
  t.SetPositionAndRotation(Lerp(currentPosiition, targetPos, kStepFactor),
                           Slerp(t.rotation(), Euler(targetOr), kStepFactor));
}

}  // namespace fm
