// Scene: a named set of root objects. Scenes are made by the SceneManager; the
// master scene is built in code, level scenes are loaded additively by name.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace fm {

class EngineKey;
class GameObject;
class Transform;

/// A named set of root objects, loaded or being loaded.
class Scene final : public Object {
 public:
  Scene(EngineKey, std::string name);
  ~Scene() override = default;

  /// True once the scene is loaded and its objects are running.
  bool isLoaded() const { return isLoaded_; }
  /// Number of root objects.
  int rootCount() const { return static_cast<int>(roots_.size()); }
  /// The root object at `index` (0 <= index < rootCount()).
  GameObject& GetRoot(int index) const;
  /// The root objects in order.
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class Transform;
  friend class World;
  friend class SceneList;

  std::vector<Transform*> roots_;
  bool isLoaded_ = false;
};

}  // namespace fm
