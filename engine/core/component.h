// Component: a piece of behaviour or data attached to a GameObject. The lookups
// forwarded to the game object (GetComponent and friends) are defined in
// game_object.h, which every user of components includes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace fm {

class GameObject;
class Transform;
class Component;

namespace detail {

/// Copies a component of a known type (null when the type cannot be copied).
using CloneFunction = std::unique_ptr<Component> (*)(const Component&);

}  // namespace detail

/// Base of everything attached to a GameObject.
class Component : public Object {
 public:
  /// The object this component is attached to.
  GameObject& gameObject() const { return *gameObject_; }
  /// The transform of that object.
  Transform& transform() const;
  /// The game object's name.
  const std::string& name() const override;
  /// Renames the game object.
  void SetName(std::string name) override;

  /// First component of type T on the same object, or null.
  template <class T>
  T* GetComponent() const;
  /// Every component of type T on the same object, in the order they were added.
  template <class T>
  std::vector<T*> GetComponents() const;
  /// First T on this object or its descendants (depth-first, pre-order).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  /// Every T on this object and its descendants (depth-first, pre-order).
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// First T on this object or its ancestors, nearest first.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

 protected:
  Component() = default;
  /// A copy belongs to no object until Instantiate attaches it.
  Component(const Component& other) : Object(other), clone_(other.clone_) {}
  /// True once the component is attached to a game object.
  bool isAttached() const { return gameObject_ != nullptr; }

 private:
  friend class GameObject;
  friend class World;

  GameObject* gameObject_ = nullptr;
  detail::CloneFunction clone_ = nullptr;
  std::size_t listIndex_ = 0;  // position in the world's creation-order list
  bool destroying_ = false;
};

namespace detail {

/// The clone function of T: copy-constructs it when T allows copies.
template <class T>
std::unique_ptr<Component> CloneComponent(const Component& source) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::make_unique<T>(static_cast<const T&>(source));
  } else {
    return nullptr;
  }
}

}  // namespace detail

}  // namespace fm
