/*
 * Builds transform tweens from a getter, a setter and an end value handed to Tween::To, with the
 * transform itself as the target. The overloads taking one scale factor or Euler angles convert
 * their argument and forward to the Vector3 or quaternion version.
 */
#include "engine/tween/transform_tweens.h"

namespace fm {

Tween DOMove(Transform& transform, Vector3 to, float duration) {
  // The lambdas run after this function has returned; copying a pointer keeps them small, and the
  // transform must exist whenever they are called.
  Transform* t = &transform;
  return Tween::To(transform, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration);
}

Tween DOLocalMove(Transform& transform, Vector3 to, float duration) {
  Transform* t = &transform;
  return Tween::To(transform, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to,
                   duration);
}

Tween DOScale(Transform& transform, Vector3 to, float duration) {
  Transform* t = &transform;
  return Tween::To(transform, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to,
                   duration);
}

Tween DOScale(Transform& transform, float to, float duration) { return DOScale(transform, Vector3(to), duration); }

Tween DORotate(Transform& transform, Vector3 to, float duration) {
  // The angles become a single rotation before the tween is made, so it runs between two
  // quaternions and not along the three angles separately.
  return DORotateQuaternion(transform, Euler(to), duration);
}

Tween DOLocalRotate(Transform& transform, Vector3 to, float duration) {
  return DOLocalRotateQuaternion(transform, Euler(to), duration);
}

Tween DORotateQuaternion(Transform& transform, Quaternion to, float duration) {
  Transform* t = &transform;
  return Tween::To(transform, [t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, to,
                   duration);
}

Tween DOLocalRotateQuaternion(Transform& transform, Quaternion to, float duration) {
  Transform* t = &transform;
  // Reads and writes the rotation relative to the parent; mixing local and world accessors would
  // make a child of a rotated parent jump.
  return Tween::To(transform, [t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, to,
                   duration);
}

}  // namespace fm
