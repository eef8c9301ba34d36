/*
 * Owns the game objects and runs the life cycle of their behaviours. Objects, components and
 * behaviours sit in flat lists and remember their own index; destruction only nulls a slot, so
 * loops in progress keep their place until Compact closes the gaps. Refresh is where Awake,
 * OnEnable and OnDisable are sent, whenever an object's activity, parent or destruction state may
 * have changed. Start is queued there and sent by RunStarts, and updates reach only started
 * behaviours. Destroy requests wait in a queue for RunDestroys.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine_scheduler.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace fm {

namespace {

// Lets a destroy due "now" survive the rounding of accumulated frame times.
constexpr double kTimeTolerance = 1e-6;

// Removes the null entries of `list`, telling each survivor its new index.
template <class T, class SetIndex>
void RemoveNulls(std::vector<T>& list, SetIndex setIndex) {
  // Closes gaps in place and keeps the order: [A, null, B] becomes [A, B], and B is told index 1.
  // The final resize cuts off the leftovers.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    if (kept != i) list[kept] = std::move(list[i]);
    setIndex(*list[kept], kept);
    ++kept;
  }
  list.resize(kept);
}

}  // namespace

World::World(CoroutineScheduler& routines) : routines_(routines) {}

// Goes through DestroyAll so that OnDisable and OnDestroy run while the world's lists still exist.
World::~World() { DestroyAll(); }

GameObject& World::CreateGameObject(std::string name, Transform* parent, Scene& scene,
                                    std::unique_ptr<Transform> transform, detail::CloneFunction clone) {
  if (parent != nullptr && parent->gameObject().destroying_) {
    Debug::LogError("'" + name + "' cannot be created under '" + parent->name() +
                    "', which is being destroyed; it goes to the scene root");
    parent = nullptr;
  }
  auto owned = std::make_unique<GameObject>(EngineKey{}, std::move(name), std::move(transform), clone);
  GameObject& object = *owned;
  object.scene_ = &scene;
  // The size before the push is the slot the object is about to take; destruction uses it to find
  // the slot without a search.
  object.listIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  Register(*object.transform_);

  Transform& node = *object.transform_;
  node.parent_ = parent;
  (parent != nullptr ? parent->children_ : scene.roots_).push_back(&node);
  node.MarkChanged();
  // Only the flag is computed and no hook runs: behaviours get theirs from Attach or a later
  // Refresh.
  object.activeInHierarchy_ = object.activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
  return object;
}

Component& World::Attach(GameObject& object, std::unique_ptr<Component> component, detail::CloneFunction clone,
                         bool runLifecycle) {
  Component& attached = *component;
  // The owner has to be set before Refresh, which reads it and may call Awake.
  attached.gameObject_ = &object;
  attached.clone_ = clone;
  object.components_.push_back(std::move(component));
  Register(attached);
  if (runLifecycle) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(&attached)) Refresh(*behaviour);
  }
  return attached;
}

void World::Register(Component& component) {
  component.listIndex_ = components_.size();
  components_.push_back(&component);
  // Behaviours get a second list so that the per-frame passes need neither a cast nor a visit to
  // plain components.
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    behaviour->behaviourIndex_ = behaviours_.size();
    behaviours_.push_back(behaviour);
  }
}

void World::Unregister(Component& component) {
  assert(components_[component.listIndex_] == &component);
  // Nulling keeps the other entries in place. Erasing would shift them under a running index loop,
  // which would then skip one.
  components_[component.listIndex_] = nullptr;
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    assert(behaviours_[behaviour->behaviourIndex_] == behaviour);
    behaviours_[behaviour->behaviourIndex_] = nullptr;
  }
  needsCompaction_ = true;
}

// Writes the object's own flag only. activeInHierarchy_ and the hooks lag behind until
// UpdateActivation runs.
void World::SetActiveSelfQuietly(GameObject& object, bool active) { object.activeSelf_ = active; }

// Depth first, each parent before its children. DestroyGameObject relies on this order for its
// hooks and walks it backwards to free the objects.
void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

// enabled_ is left out on purpose of the rule: a disabled behaviour on an active object keeps its
// routines.
bool World::CanRunRoutines(const Behaviour& behaviour) {
  const GameObject& object = behaviour.gameObject();
  return object.activeInHierarchy_ && !object.destroying_ && !behaviour.destroying_;
}

// Brings a behaviour in line with its current state and sends the hooks that this takes. When
// nothing changed it sends none, so callers may repeat it freely.
void World::Refresh(Behaviour& behaviour) {
  GameObject& object = behaviour.gameObject();
  auto live = [&] { return CanRunRoutines(behaviour) && object.scene_->isLoaded(); };

  if (!behaviour.awoken_ && live()) {
    // The flags here are set before their hooks, so a hook that leads back into Refresh does not
    // trigger itself again.
    behaviour.awoken_ = true;
    behaviour.Awake();
  }
  // Asked again after Awake, which may have deactivated the object or begun its destruction. Awake
  // itself does not depend on enabled_.
  const bool wanted = live() && behaviour.enabled_;
  if (wanted && !behaviour.live_) {
    behaviour.live_ = true;
    // startQueued_ prevents a double entry when a behaviour is disabled and enabled again before
    // its first Start.
    if (!behaviour.started_ && !behaviour.startQueued_) {
      behaviour.startQueued_ = true;
      pendingStarts_.emplace_back(behaviour);
    }
    behaviour.OnEnable();
  } else if (!wanted && behaviour.live_) {
    behaviour.live_ = false;
    behaviour.OnDisable();
  }
  // Routines stop with their object's deactivation, not with the behaviour's disabling.
  if (behaviour.routineCount_ > 0 && !CanRunRoutines(behaviour)) routines_.StopAll(behaviour);
}

void World::SetHierarchyFlags(GameObject& object, bool parentActive) {
  object.activeInHierarchy_ = parentActive && object.activeSelf_;
  for (Transform* child : object.transform().children()) {
    SetHierarchyFlags(child->gameObject(), object.activeInHierarchy_);
  }
}

void World::UpdateActivation(GameObject& root) {
  const Transform* parent = root.transform().parent();
  // Flags for the whole subtree are set before any hook runs, so a hook that looks at a descendant
  // finds its new state. The recursion below computes them again per child and so picks up changes
  // made by earlier hooks.
  SetHierarchyFlags(root, parent == nullptr || parent->gameObject().activeInHierarchy_);
  // Hooks may change the hierarchy; index loops see what is there when they get to it.
  for (std::size_t i = 0; i < root.components_.size(); ++i) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(root.components_[i].get())) Refresh(*behaviour);
  }
  const auto& children = root.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) UpdateActivation(children[i]->gameObject());
}

void World::DestroyLater(Object& object, double dueTime) {
  pendingDestroys_.push_back({Ref<Object>(&object), dueTime});
}

void World::DestroyNow(Object& object) {
  if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
    // A Transform is a Component too, so its branch has to come before the general component one.
    DestroyGameObject(*gameObject);
  } else if (dynamic_cast<Transform*>(&object) != nullptr) {
    Debug::LogError("Destroy: the Transform of '" + object.name() + "' cannot be removed; destroy its GameObject");
  } else if (auto* component = dynamic_cast<Component*>(&object)) {
    DestroyComponent(*component);
  } else {
    Debug::LogError("Destroy: '" + object.name() + "' is neither a GameObject nor a component");
  }
}

void World::SendDestroyHooks(Component& component) {
  auto* behaviour = dynamic_cast<Behaviour*>(&component);
  // OnDestroy is paired with Awake: a behaviour that never woke gets neither. destroyed_ limits it
  // to one call.
  if (behaviour == nullptr || !behaviour->awoken_ || behaviour->destroyed_) return;
  behaviour->destroyed_ = true;
  behaviour->OnDestroy();
}

void World::DestroyComponent(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  // With destroying_ set, Refresh finds the behaviour no longer wanted, sends OnDisable if it was
  // live and stops its routines.
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) Refresh(*behaviour);
  SendDestroyHooks(component);
  Unregister(component);
  auto& list = component.gameObject().components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& owned) { return owned.get() == &component; });
  assert(it != list.end());
  // Ownership moves out of the list first, so the component is freed at the end of the function,
  // when the list no longer mentions it.
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
}

void World::DestroyGameObject(GameObject& root) {
  if (root.destroying_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  // All flags are set before any hook runs. SetParent and CreateGameObject check them, which keeps
  // hooks from moving objects out of this subtree or adding children to it.
  for (GameObject* object : subtree) {
    object->destroying_ = true;
    for (auto& component : object->components_) component->destroying_ = true;
  }
  // Every OnDisable first, then every OnDestroy, parents before children.
  for (GameObject* object : subtree) {
    // Indexed because a hook may attach a component and make the vector reallocate.
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(object->components_[i].get())) Refresh(*behaviour);
    }
  }
  for (GameObject* object : subtree) {
    for (std::size_t i = 0; i < object->components_.size(); ++i) SendDestroyHooks(*object->components_[i]);
  }

  auto& siblings = root.transform().Siblings();
  // Only the root needs unlinking; the links below it vanish with the subtree.
  siblings.erase(std::find(siblings.begin(), siblings.end(), &root.transform()));
  // Backwards, so children go before their parents: [root, A, A1, B] is freed as B, A1, A, root.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* object = *it;
    for (auto& component : object->components_) Unregister(*component);
    assert(objects_[object->listIndex_].get() == object);
    objects_[object->listIndex_].reset();
  }
  needsCompaction_ = true;
}

void World::DestroyScene(Scene& scene) {
  while (!scene.roots_.empty()) DestroyGameObject(scene.roots_.back()->gameObject());
}

void World::DestroyAll() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    // The size is read again each round, so objects created by hooks are reached too. Children are
    // passed over here because they are destroyed with their root.
    GameObject* object = objects_[i].get();
    if (object != nullptr && object->transform().parent() == nullptr) DestroyGameObject(*object);
  }
  Compact();
}

void World::RunStarts() {
  // Behaviours made live by a Start start in the same step.
  while (!pendingStarts_.empty()) {
    // The swap gives this loop a fixed batch while Start calls add to pendingStarts_. Clearing it
    // afterwards keeps the memory for the next round.
    startBatch_.swap(pendingStarts_);
    for (std::size_t i = 0; i < startBatch_.size(); ++i) {
      Behaviour* behaviour = startBatch_[i].get();
      // The behaviour was destroyed while it waited in the queue.
      if (behaviour == nullptr) continue;
      behaviour->startQueued_ = false;
      // A behaviour disabled since it was queued is queued again by its next OnEnable.
      if (behaviour->started_ || !behaviour->live_) continue;
      behaviour->started_ = true;
      behaviour->Start();
    }
    startBatch_.clear();
  }
}

template <class Hook>
void World::ForEachLiveBehaviour(Hook hook) {
  // Behaviours added during the pass wait for the next frame.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour != nullptr && behaviour->live_) hook(*behaviour);
  }
}

void World::RunUpdates() {
  ForEachLiveBehaviour([](Behaviour& behaviour) {
    // A behaviour enabled after RunStarts is live but has not started; it gets no Update until its
    // Start has run.
    if (behaviour.started_) behaviour.Update();
  });
}

void World::RunLateUpdates() {
  ForEachLiveBehaviour([](Behaviour& behaviour) {
    if (behaviour.started_) behaviour.LateUpdate();
  });
}

void World::SendApplicationPause(bool paused) {
  ForEachLiveBehaviour([paused](Behaviour& behaviour) { behaviour.OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
  ForEachLiveBehaviour([](Behaviour& behaviour) { behaviour.OnApplicationQuit(); });
}

void World::SendRenderEvent(Camera& camera, GameObject& cameraObject, bool before) {
  for (std::size_t i = 0; i < cameraObject.components_.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(cameraObject.components_[i].get());
    if (behaviour == nullptr || !behaviour->live_) continue;
    if (before) {
      behaviour->OnPreRender(camera);
    } else {
      behaviour->OnPostRender(camera);
    }
  }
}

void World::RunDestroys(double time) {
  // OnDestroy may destroy more objects; those due now go in the same step.
  for (;;) {
    dueDestroys_.clear();
    // With a due time of 2.0, a clock at 1.9999995 already counts, as the gap is below the
    // tolerance.
    auto due = [&](const PendingDestroy& entry) { return entry.dueTime <= time + kTimeTolerance; };
    for (const PendingDestroy& entry : pendingDestroys_) {
      // Due objects are copied out first, because hooks run by DestroyNow may append to
      // pendingDestroys_ and would upset a loop over it.
      if (entry.object && due(entry)) dueDestroys_.push_back(entry.object);
    }
    // Also drops requests whose object has already gone by another route.
    std::erase_if(pendingDestroys_, [&](const PendingDestroy& entry) { return !entry.object || due(entry); });
    if (dueDestroys_.empty()) break;
    for (const Ref<Object>& object : dueDestroys_) {
      // Looked up again at each step: an earlier entry may have been this object's parent, or the
      // same object requested twice.
      if (Object* target = object.get()) DestroyNow(*target);
    }
  }
  dueDestroys_.clear();
  Compact();
}

void World::Compact() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  // Survivors keep their relative order, so behaviours go on updating in the order they were
  // attached.
  RemoveNulls(objects_, [](GameObject& object, std::size_t index) { object.listIndex_ = index; });
  RemoveNulls(components_, [](Component& component, std::size_t index) { component.listIndex_ = index; });
  RemoveNulls(behaviours_, [](Behaviour& behaviour, std::size_t index) { behaviour.behaviourIndex_ = index; });
}

void Destroy(Object* object, float delaySeconds) {
  Engine* engine = Engine::TryCurrent();
  if (object == nullptr || engine == nullptr) return;
  // Even with no delay the object lives on until RunDestroys. A negative delay counts as zero; at
  // time 10, a delay of 2 is due at 12.
  engine->world().DestroyLater(*object, engine->time().time + std::max(0.0f, delaySeconds));
}

void DestroyImmediate(Object* object) {
  Engine* engine = Engine::TryCurrent();
  if (object == nullptr || engine == nullptr) return;
  // The hooks run and the object is freed before this returns, so pointers to a destroyed object
  // must not be used afterwards.
  engine->world().DestroyNow(*object);
}

}  // namespace fm
