// Ready tweens of a Transform: move, local move, scale and rotate. Each animates from
// the value the transform has when the tween starts, and stops silently once the
// transform's object is destroyed.
#pragma once

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace fm {

/// Moves the world position to `to` over `duration` seconds.
Tween DOMove(Transform& transform, Vector3 to, float duration);
/// Moves the local position to `to` over `duration` seconds.
Tween DOLocalMove(Transform& transform, Vector3 to, float duration);
/// Scales the local scale to `to` over `duration` seconds.
Tween DOScale(Transform& transform, Vector3 to, float duration);
/// Scales the local scale to (to, to, to) over `duration` seconds.
Tween DOScale(Transform& transform, float to, float duration);
/// Turns the world rotation to the Euler angles `to` (degrees) by the shorter way.
Tween DORotate(Transform& transform, Vector3 to, float duration);
/// Turns the local rotation to the Euler angles `to` (degrees) by the shorter way.
Tween DOLocalRotate(Transform& transform, Vector3 to, float duration);
/// Turns the world rotation to `to` by the shorter way.
Tween DORotateQuaternion(Transform& transform, Quaternion to, float duration);
/// Turns the local rotation to `to` by the shorter way.
Tween DOLocalRotateQuaternion(Transform& transform, Quaternion to, float duration);

}  // namespace fm
