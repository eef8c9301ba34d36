/*
 * Stores placement as local position, rotation and scale, and derives the world values from them
 * on demand. The setters write local fields and end in MarkChanged, which flags the subtree as
 * stale; the next world read goes through UpdateWorld, which refreshes the ancestors first. World
 * setters convert their argument into the parent's frame and then store local values. Hierarchy
 * edits move the transform between a parent's child list and the scene's root list, and SetParent
 * ends by having the world work out again which objects are active.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace fm {

namespace {

// Stamp source for Transform::version(): every change takes a fresh, larger value.
std::uint64_t NextVersion() {
  static std::uint64_t version = 0;
  return ++version;
}

// Scaling the columns of the rotation matrix makes scale act first, then rotation, then
// translation. With scale 2, a 90 degree turn about z and position (10, 0, 0), the point (1, 0, 0)
// becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
Matrix4x4 LocalMatrix(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vector4(position, 1.0f);
  return m;
}

// Component-wise a / b, keeping `fallback` where b is zero.
Vector3 SafeDivide(Vector3 a, Vector3 b, Vector3 fallback) {
  Vector3 result = fallback;
  for (int i = 0; i < 3; ++i) {
    // Each axis is decided alone: (4, 3, 1) / (2, 0, 1) with fallback (7, 8, 9) gives (2, 8, 1).
    if (b[i] != 0.0f) result[i] = a[i] / b[i];
  }
  return result;
}

// World values expressed relative to `parent` (null: the world itself).
Vector3 PositionIn(const Transform* parent, Vector3 position) {
  return parent != nullptr ? parent->InverseTransformPoint(position) : position;
}

Quaternion RotationIn(const Transform* parent, Quaternion rotation) {
  // World rotation is parent * local, so the parent's inverse has to stand on the left to leave
  // the local part.
  return glm::normalize(parent != nullptr ? glm::inverse(parent->rotation()) * rotation : rotation);
}

Vector3 ScaleIn(const Transform* parent, Vector3 scale, Vector3 fallback) {
  return parent != nullptr ? SafeDivide(scale, parent->lossyScale(), fallback) : scale;
}

}  // namespace

// Members not listed here take their in-class defaults, so a copy starts dirty and computes its
// own world values on the first read.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

void Transform::SetLocalPosition(Vector3 position) {
  localPosition_ = position;
  MarkChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  // mat4_cast expects a unit quaternion; any other length would distort the local matrix.
  localRotation_ = glm::normalize(rotation);
  MarkChanged();
}

void Transform::SetLocalScale(Vector3 scale) {
  localScale_ = scale;
  MarkChanged();
}

void Transform::MarkChanged() {
  // The recursion below draws a new number for each node, so descendants end up with larger
  // versions than this one.
  const std::uint64_t version = NextVersion();
  // Walk the whole subtree even when this node is already dirty: every descendant's
  // world placement moved, and each must show a new version.
  dirty_ = true;
  hasChanged_ = true;
  version_ = version;
  for (Transform* child : children_) child->MarkChanged();
}

void Transform::UpdateWorld() const {
  // A clean node implies clean ancestors: MarkChanged dirties downwards, and the code below
  // refreshes the parent before clearing its own flag. That is why this test need not look up the
  // chain.
  if (!dirty_) return;
  const Matrix4x4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
  if (parent_ != nullptr) {
    parent_->UpdateWorld();
    localToWorld_ = parent_->localToWorld_ * local;
    // Rotation is tracked apart from the matrix, whose columns also carry scale. Normalizing stops
    // rounding errors from growing along a deep chain.
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

Vector3 Transform::position() const {
  UpdateWorld();
  return Vector3(localToWorld_[3]);
}

void Transform::SetPosition(Vector3 position) {
  SetLocalPosition(PositionIn(parent_, position));
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
  SetLocalRotation(RotationIn(parent_, rotation));
}

Vector3 Transform::lossyScale() const {
  UpdateWorld();
  return worldScale_;
}

void Transform::SetLossyScale(Vector3 scale) {
  SetLocalScale(ScaleIn(parent_, scale, localScale_));
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  localPosition_ = PositionIn(parent_, position);
  localRotation_ = RotationIn(parent_, rotation);
  // Both conversions depend on the parent alone, so one walk over the subtree covers the two
  // writes.
  MarkChanged();
}

Transform* Transform::GetChild(int index) const {
  assert(index >= 0 && index < childCount());
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    // Without a slash, substr takes the whole rest, so the last name needs no special case.
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : node->children_) {
      // Among siblings of the same name, the first in order wins.
      if (child->name() == name) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  // An empty path walks nowhere and yields null, not this transform.
  return node == this ? nullptr : const_cast<Transform*>(node);
}

Transform& Transform::root() {
  Transform* node = this;
  while (node->parent_ != nullptr) node = node->parent_;
  return *node;
}

// Returns the live list that holds this node. The choice depends on parent_, so fetch it again
// after changing the parent.
std::vector<Transform*>& Transform::Siblings() const {
  return parent_ != nullptr ? parent_->children_ : gameObject().scene().roots_;
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = Siblings();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = Siblings();
  auto it = std::find(siblings.begin(), siblings.end(), this);
  assert(it != siblings.end());
  siblings.erase(it);
  // Clamping follows the erase, so the size counts the other siblings only: among three siblings,
  // index 5 becomes 2, the last place.
  const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* node = this; node != nullptr; node = node->parent_) {
    if (node == &ancestor) return true;
  }
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf also accepts the node itself, so parenting to oneself is refused too. A cycle would
  // make walks along parent_ endless.
  if (parent != nullptr && parent->IsChildOf(*this)) {
    Debug::LogError("SetParent: cannot move '" + name() + "' under its own descendant '" + parent->name() + "'");
    return;
  }
  // DestroyGameObject frees a list gathered before its hooks run. An object moved away by a hook
  // would still be freed, yet stay listed under its new parent.
  if (gameObject().destroying_) {
    Debug::LogError("SetParent: '" + name() + "' is being destroyed and cannot move");
    return;
  }
  if (parent != nullptr && parent->gameObject().destroying_) {
    Debug::LogError("SetParent: '" + parent->name() + "' is being destroyed; '" + name() + "' stays where it is");
    return;
  }
  // Read before parent_ changes; a stale cache would otherwise be rebuilt against the new parent.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();

  auto& oldSiblings = Siblings();
  oldSiblings.erase(std::find(oldSiblings.begin(), oldSiblings.end(), this));
  parent_ = parent;
  Scene& scene = parent != nullptr ? parent->gameObject().scene() : gameObject().scene();
  // parent_ is already set, so this resolves to the new list, while oldSiblings was bound to the
  // previous one.
  Siblings().push_back(this);
  if (&scene != &gameObject().scene()) {
    std::vector<GameObject*> subtree;
    World::CollectSubtree(gameObject(), subtree);
    for (GameObject* object : subtree) object->scene_ = &scene;
  }

  if (worldPositionStays) {
    localPosition_ = PositionIn(parent, worldPosition);
    localRotation_ = RotationIn(parent, worldRotation);
    // Where the parent's world scale is zero on an axis, that axis keeps its current local scale.
    localScale_ = ScaleIn(parent, worldScale, localScale_);
  }
  MarkChanged();
  // Comes last because it can run behaviour hooks, which should find links, scene and placement
  // already settled.
  Engine::Current().world().UpdateActivation(gameObject());
}

Vector3 Transform::TransformPoint(Vector3 point) const {
  return Vector3(localToWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
  return Vector3(worldToLocalMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
  return glm::inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(Vector3 vector) const {
  return Vector3(localToWorldMatrix() * Vector4(vector, 0.0f));
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
  return Vector3(worldToLocalMatrix() * Vector4(vector, 0.0f));
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

// Inverted on each call, not cached. A zero scale anywhere up the chain leaves the matrix without
// an inverse.
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::Translate(Vector3 delta, Space relativeTo) {
  // TransformDirection ignores scale, so a Self delta of length 1 moves the object one world unit
  // even when it is scaled by 2.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Turn(Quaternion turn, Space relativeTo) {
  if (relativeTo == Space::Self) {
    // A turn multiplied on the right acts in the object's own axes; on the left, as below, it acts
    // in world axes.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) { Turn(Euler(eulerDegrees), relativeTo); }

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) { Turn(AngleAxis(degrees, axis), relativeTo); }

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  const Quaternion turn = AngleAxis(degrees, axis);
  SetPositionAndRotation(point + turn * (position() - point), turn * rotation());
}

}  // namespace fm
