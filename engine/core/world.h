// World: the engine's store of live game objects and components, in creation
// order, and the lifecycle rules that decide when each behaviour hook runs.
// Game code does not use it directly; GameObject, Destroy and the frame loop do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fm {

class Behaviour;
class Camera;
class CoroutineScheduler;
class GameObject;
class Scene;
class Transform;

/// Owner of every game object; runs the lifecycle hooks.
class World {
 public:
  explicit World(CoroutineScheduler& routines);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// Creates an object with `transform` under `parent` or at the root of `scene`.
  GameObject& CreateGameObject(std::string name, Transform* parent, Scene& scene,
                               std::unique_ptr<Transform> transform, detail::CloneFunction clone);
  /// Attaches `component` to `object`; runs Awake/OnEnable when `runLifecycle` and the object is live.
  Component& Attach(GameObject& object, std::unique_ptr<Component> component, detail::CloneFunction clone,
                    bool runLifecycle);

  /// Recomputes activeInHierarchy below `root` and runs the hooks that changes call for.
  void UpdateActivation(GameObject& root);
  /// True when `behaviour` may own routines: its object is active and neither is being destroyed.
  static bool CanRunRoutines(const Behaviour& behaviour);
  /// Runs the hooks one behaviour's state calls for (Awake, OnEnable, OnDisable).
  void Refresh(Behaviour& behaviour);

  /// Destroys `object` at the end of the frame once `time` >= `dueTime`.
  void DestroyLater(Object& object, double dueTime);
  /// Destroys a game object (with its subtree) or a component now.
  void DestroyNow(Object& object);
  /// Destroys every object of `scene` now.
  void DestroyScene(Scene& scene);
  /// Destroys every object.
  void DestroyAll();

  /// The frame's start step: Start of every behaviour that became live since.
  void RunStarts();
  /// The frame's Update step, in creation order.
  void RunUpdates();
  /// The frame's LateUpdate step, in creation order.
  void RunLateUpdates();
  /// Destroys what Destroy() queued and is due at `time`, then compacts the lists.
  void RunDestroys(double time);
  /// Sends OnPreRender (or OnPostRender) to the live behaviours of `cameraObject`.
  void SendRenderEvent(Camera& camera, GameObject& cameraObject, bool before);
  /// Sends OnApplicationPause to every live behaviour.
  void SendApplicationPause(bool paused);
  /// Sends OnApplicationQuit to every live behaviour.
  void SendApplicationQuit();

  /// The copy function recorded for `component` when it was attached.
  static detail::CloneFunction CloneFunctionOf(const Component& component) { return component.clone_; }
  /// Sets an object's own active flag without running hooks (for Instantiate, before UpdateActivation).
  static void SetActiveSelfQuietly(GameObject& object, bool active);
  /// Appends `root` and its descendants to `out`, depth-first pre-order.
  static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);

  /// Every live component in creation order (entries may be null until the next compaction).
  const std::vector<Component*>& components() const { return components_; }
  /// Every live game object in creation order (entries may be null until the next compaction).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

 private:
  static void SetHierarchyFlags(GameObject& object, bool parentActive);
  void DestroyGameObject(GameObject& root);
  void DestroyComponent(Component& component);
  void SendDestroyHooks(Component& component);
  void Register(Component& component);
  void Unregister(Component& component);
  void Compact();
  template <class Hook>
  void ForEachLiveBehaviour(Hook hook);

  CoroutineScheduler& routines_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  std::vector<Behaviour*> behaviours_;
  std::vector<Ref<Behaviour>> pendingStarts_;
  std::vector<Ref<Behaviour>> startBatch_;
  struct PendingDestroy {
    Ref<Object> object;
    double dueTime = 0.0;
  };
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<Ref<Object>> dueDestroys_;
  bool needsCompaction_ = false;
};

}  // namespace fm
