// GameObject: a named node of a scene with an active flag, a layer, a Transform and
// components. This header also defines the component lookups.
//
// Conventions of the engine API (all of engine/ follows them):
//   - Types and methods are PascalCase (GetComponent, SetActive, RotateAround).
//   - Properties are methods named in camelCase: `go.activeSelf()`, `transform.position()`;
//     the matching setter is `SetX`: `go.SetActive(b)`, `transform.SetPosition(v)`.
//     Plain records of settings use public camelCase fields.
//   - Objects are created and owned by the engine: `GameObject::Create` and `AddComponent`
//     return references; lookups return pointers (null when absent). Keep references
//     across frames as `Ref<T>` (ref.h), which reads as null once the object is destroyed.
//   - Destroy(obj) takes effect at the end of the frame (object.h).
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace fm {

class Scene;
class World;

/// Number of layers; a layer index lies in [0, kLayerCount).
inline constexpr int kLayerCount = 32;

/// Opens constructors that only the engine may call.
class EngineKey {
  EngineKey() = default;
  friend class World;
  friend class SceneList;
};

/// A node of a scene: name, active flag, layer, Transform and components.
class GameObject final : public Object {
 public:
  /// A new active object at the root of the scene being built (or the active scene).
  static GameObject& Create(std::string name = "GameObject");
  /// A new active object under `parent` (null: at a scene root), at local position zero.
  static GameObject& Create(std::string name, Transform* parent);
  /// A new active object at the root of `scene`.
  static GameObject& Create(std::string name, Scene& scene);
  /// As Create, with a Transform subclass (for example a UI rect transform).
  template <class TTransform>
  static GameObject& CreateWith(std::string name, Transform* parent = nullptr);
  /// First active object named `name` in the loaded scenes, or null.
  static GameObject* Find(std::string_view name);

  GameObject(EngineKey, std::string name, std::unique_ptr<Transform> transform, detail::CloneFunction clone);
  ~GameObject() override;

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// True when this object and all its ancestors are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates the object; its children follow in activeInHierarchy.
  void SetActive(bool active);
  /// Layer index, 0 to 31.
  int layer() const { return layer_; }
  /// Sets the layer index (0 <= layer < 32).
  void SetLayer(int layer);
  /// The object's transform.
  Transform& transform() const { return *transform_; }
  /// The scene the object belongs to.
  Scene& scene() const { return *scene_; }

  /// Adds a new component of type T (constructed from `args`) and returns it.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  /// First component of type T, or null.
  template <class T>
  T* GetComponent() const;
  /// Every component of type T, in the order they were added.
  template <class T>
  std::vector<T*> GetComponents() const;
  /// First T on this object or its descendants, depth-first pre-order; inactive
  /// objects are skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  /// Every T on this object and its descendants, depth-first pre-order.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// Appends every T on this object and its descendants to `out` (no allocation once sized).
  template <class T>
  void GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
  /// First T on this object or its ancestors, nearest first.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  /// Number of components, the Transform included (it comes first).
  int componentCount() const { return static_cast<int>(components_.size()); }
  /// The component at `index` (0 <= index < componentCount()).
  Component& GetComponentAt(int index) const;

 private:
  friend class World;
  friend class Transform;
  friend class SceneList;

  Component& Attach(std::unique_ptr<Component> component, detail::CloneFunction clone);
  static GameObject& CreateIn(std::string name, Transform* parent, Scene* scene,
                              std::unique_ptr<Transform> transform, detail::CloneFunction clone);

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  std::size_t listIndex_ = 0;  // position in the world's creation-order list
};

// ---- templates -------------------------------------------------------------------

template <class TTransform>
GameObject& GameObject::CreateWith(std::string name, Transform* parent) {
  static_assert(std::is_base_of_v<Transform, TTransform>);
  return CreateIn(std::move(name), parent, nullptr, std::make_unique<TTransform>(),
                  &detail::CloneComponent<TTransform>);
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  static_assert(!std::is_base_of_v<Transform, T>, "every GameObject already has its Transform");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *component;
  Attach(std::move(component), &detail::CloneComponent<T>);
  return added;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) return match;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const Transform* child : transform_->children()) {
    if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  GetComponentsInChildren<T>(includeInactive, found);
  return found;
}

template <class T>
void GameObject::GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
  }
  for (const Transform* child : transform_->children()) {
    child->gameObject().GetComponentsInChildren<T>(includeInactive, out);
  }
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* node = transform_; node != nullptr; node = node->parent()) {
    const GameObject& object = node->gameObject();
    if (!includeInactive && !object.activeInHierarchy()) continue;
    if (T* found = object.GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject().GetComponent<T>();
}

template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject().GetComponents<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject().GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject().GetComponentsInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject().GetComponentInParent<T>(includeInactive);
}

}  // namespace fm
