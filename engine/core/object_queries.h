// Queries over the objects of every loaded scene, in creation order.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace fm {

namespace detail {

/// True when `component` lives in a loaded scene and, unless `includeInactive`, is active in the hierarchy.
inline bool IsFindable(const Component& component, bool includeInactive) {
  const GameObject& object = component.gameObject();
  return object.scene().isLoaded() && (includeInactive || object.activeInHierarchy());
}

}  // namespace detail

/// The first component of type T (oldest first) in the loaded scenes, or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Component* component : Engine::Current().world().components()) {
    if (component == nullptr || !detail::IsFindable(*component, includeInactive)) continue;
    if (auto* match = dynamic_cast<T*>(component)) return match;
  }
  return nullptr;
}

/// Every component of type T in the loaded scenes, oldest first.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  for (Component* component : Engine::Current().world().components()) {
    if (component == nullptr || !detail::IsFindable(*component, includeInactive)) continue;
    if (auto* match = dynamic_cast<T*>(component)) found.push_back(match);
  }
  return found;
}

}  // namespace fm
