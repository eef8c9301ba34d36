/*
 * Hands out a scene's root objects, which are stored as Transforms, as GameObjects.
 * GetRootGameObjects returns a snapshot, so the caller can walk it while roots are added or
 * removed.
 */
#include "engine/core/scene.h"

#include <cassert>

#include "engine/core/game_object.h"

namespace fm {

Scene::Scene(EngineKey, std::string name) : Object(std::move(name)) {}

GameObject& Scene::GetRoot(int index) const {
  assert(index >= 0 && index < rootCount());
  return roots_[static_cast<std::size_t>(index)]->gameObject();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (Transform* root : roots_) roots.push_back(&root->gameObject());
  return roots;
}

}  // namespace fm
