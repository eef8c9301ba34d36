// Transform: position, rotation and scale of a GameObject relative to its parent,
// and the ordered list of its children. World values are derived from the parent
// chain and cached until something above or at this transform changes.
//
// Properties are methods: `position()` reads, `SetPosition(v)` writes. Rotations are
// quaternions; the Euler helpers take degrees (see math.h for the axis order).
// Scale through a rotated, non-uniformly scaled parent cannot be expressed as a
// scale; lossyScale() then reports the product of the local scales along the chain.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fm {

/// Which frame a Translate or Rotate is expressed in.
enum class Space { World, Self };

/// Placement of a GameObject in the hierarchy and in the world.
class Transform : public Component {
 public:
  Transform() = default;
  /// A copy keeps the local placement; it has no parent or children.
  Transform(const Transform& other);
  ~Transform() override = default;

  /// Position relative to the parent.
  Vector3 localPosition() const { return localPosition_; }
  /// Sets the position relative to the parent.
  void SetLocalPosition(Vector3 position);
  /// Rotation relative to the parent.
  Quaternion localRotation() const { return localRotation_; }
  /// Sets the rotation relative to the parent.
  void SetLocalRotation(Quaternion rotation);
  /// Local rotation as Euler angles in degrees, each in [0, 360).
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  /// Sets the local rotation from Euler angles in degrees.
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Euler(degrees)); }
  /// Scale relative to the parent.
  Vector3 localScale() const { return localScale_; }
  /// Sets the scale relative to the parent.
  void SetLocalScale(Vector3 scale);

  /// World position.
  Vector3 position() const;
  /// Moves the object to world position `position`.
  void SetPosition(Vector3 position);
  /// World rotation.
  Quaternion rotation() const;
  /// Sets the world rotation.
  void SetRotation(Quaternion rotation);
  /// World rotation as Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  /// Sets the world rotation from Euler angles in degrees.
  void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }
  /// World scale (product of the local scales up the chain).
  Vector3 lossyScale() const;
  /// Sets the local scale so that the world scale becomes `scale` (parent axes with zero scale keep theirs).
  void SetLossyScale(Vector3 scale);
  /// Sets world position and rotation in one step.
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);

  /// The object's local x axis in world space.
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  /// The object's local y axis in world space.
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
  /// The object's local z axis in world space (toward the viewer at rest).
  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }

  /// The parent transform, or null for a root.
  Transform* parent() const { return parent_; }
  /// Moves under `parent` (null: to the scene root), keeping the world placement when
  /// `worldPositionStays`, else keeping the local values. The object joins the parent's scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  /// Number of direct children.
  int childCount() const { return static_cast<int>(children_.size()); }
  /// The child at `index` (0 <= index < childCount()).
  Transform* GetChild(int index) const;
  /// The direct children in order.
  const std::vector<Transform*>& children() const { return children_; }
  /// The descendant at a path of child names such as "Content" or "Panel/Title", or null.
  Transform* Find(std::string_view path) const;
  /// The topmost ancestor (this one for a root).
  Transform& root();
  /// Position among the parent's children (or among the scene's roots).
  int GetSiblingIndex() const;
  /// Moves to `index` among the siblings (clamped to the valid range).
  void SetSiblingIndex(int index);
  /// Moves to the front of the siblings.
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  /// Moves to the back of the siblings.
  void SetAsLastSibling();
  /// True when this is `ancestor` or one of its descendants.
  bool IsChildOf(const Transform& ancestor) const;

  /// Local point to world point.
  Vector3 TransformPoint(Vector3 point) const;
  /// World point to local point.
  Vector3 InverseTransformPoint(Vector3 point) const;
  /// Local direction to world direction (rotation only).
  Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
  /// World direction to local direction (rotation only).
  Vector3 InverseTransformDirection(Vector3 direction) const;
  /// Local vector to world vector (rotation and scale, no translation).
  Vector3 TransformVector(Vector3 vector) const;
  /// World vector to local vector (rotation and scale, no translation).
  Vector3 InverseTransformVector(Vector3 vector) const;
  /// Matrix from local space to world space.
  const Matrix4x4& localToWorldMatrix() const;
  /// Matrix from world space to local space.
  Matrix4x4 worldToLocalMatrix() const;

  /// Moves by `delta`, expressed in the object's own axes (Self) or in world axes.
  void Translate(Vector3 delta, Space relativeTo = Space::Self);
  /// Turns by Euler angles in degrees, about the object's own axes (Self) or the world's.
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  /// Turns by `degrees` about `axis`, in the object's own axes (Self) or the world's.
  void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
  /// Turns about the world-space line through `point` along `axis` by `degrees`,
  /// moving the position and turning the rotation alike.
  void RotateAround(Vector3 point, Vector3 axis, float degrees);

  /// True after the world placement changed; set false by whoever consumes it.
  bool hasChanged() const { return hasChanged_; }
  /// Clears (or sets) the changed flag.
  void SetHasChanged(bool changed) { hasChanged_ = changed; }
  /// Rises whenever the world placement may have changed (own values, an ancestor's,
  /// or a new parent); compare with a stored value to find moved transforms.
  std::uint64_t version() const { return version_; }

 private:
  friend class World;

  void MarkChanged();
  void Turn(Quaternion turn, Space relativeTo);
  void UpdateWorld() const;
  std::vector<Transform*>& Siblings() const;

  Vector3 localPosition_{0.0f};
  Quaternion localRotation_ = QuaternionIdentity();
  Vector3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable Matrix4x4 localToWorld_{1.0f};
  mutable Quaternion worldRotation_ = QuaternionIdentity();
  mutable Vector3 worldScale_{1.0f};
  mutable bool dirty_ = true;
  std::uint64_t version_ = 0;
  bool hasChanged_ = true;
};

}  // namespace fm
