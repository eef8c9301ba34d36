// Instantiate: copies an object tree with its components. Each component is copied
// with its copy constructor; Ref<T> fields that point into the copied tree are
// pointed at the matching copies, Refs to anything else keep their target. Raw
// pointers are copied as they are, so keep cross references as Ref<T>. A component
// type that cannot be copied is left out of the copy with an error in the log.
// The copies get Awake/OnEnable once the whole tree is built, if active.
#pragma once

#include <cassert>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace fm {

namespace detail {

/// Copies `original` under `parent`; when `find` is a component of the tree, returns its copy in `found`.
GameObject& InstantiateTree(const GameObject& original, Transform* parent, const Component* find,
                            Component** found);

}  // namespace detail

/// A copy of `original` and its subtree under `parent` with the same local placement;
/// without a parent, a root of the active scene at the original's world placement.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
/// As Instantiate, then placed at world `position` and `rotation`.
GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

/// Copies the object of `original` and returns the copy's matching component.
template <class T>
  requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, Transform* parent = nullptr) {
  Component* found = nullptr;
  detail::InstantiateTree(original.gameObject(), parent, &original, &found);
  assert(found != nullptr && "the component's type cannot be copied");
  return static_cast<T&>(*found);
}

}  // namespace fm
