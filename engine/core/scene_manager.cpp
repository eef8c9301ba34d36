/*
 * Static SceneManager calls forward to the SceneList of the current engine, which owns the scenes
 * and a queue of operations. Load and unload requests only join the queue; RunOperations later
 * advances the front one through Advance, so a load takes two calls (build, then activate) and an
 * unload takes one. While a builder runs, building_ makes creationScene send new parentless
 * objects to the scene under construction. Unloads, failed builds, single-mode loads and shutdown
 * all take scenes out through RemoveScene, which also keeps active_ valid.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace fm {

namespace {

// Progress reported once a scene is built but its objects are not yet running.
constexpr float kBuiltProgress = 0.9f;

SceneList& Scenes() { return Engine::Current().scenes(); }

}  // namespace

// ---- static access -----------------------------------------------------------------

Scene& SceneManager::CreateScene(std::string name) { return Scenes().CreateScene(std::move(name)); }

AsyncOperation SceneManager::LoadSceneAsync(std::string name, LoadSceneMode mode) {
  return Scenes().LoadSceneAsync(std::move(name), mode);
}

AsyncOperation SceneManager::UnloadSceneAsync(std::string name) { return Scenes().UnloadSceneAsync(std::move(name)); }

int SceneManager::sceneCount() { return Scenes().sceneCount(); }

Scene& SceneManager::GetSceneAt(int index) { return Scenes().GetSceneAt(index); }

Scene* SceneManager::GetSceneByName(std::string_view name) { return Scenes().GetSceneByName(name); }

Scene* SceneManager::GetActiveScene() { return Scenes().activeScene(); }

void SceneManager::SetActiveScene(Scene& scene) { Scenes().SetActiveScene(scene); }

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  Scenes().RegisterScene(std::move(name), std::move(builder));
}

void SceneManager::SetSceneLoader(SceneBuilder loader) { Scenes().SetSceneLoader(std::move(loader)); }

// ---- the list ------------------------------------------------------------------------

struct SceneList::Operation {
  enum class Kind { Load, Unload };
  // Only loads use the stage: Queued means the builder has not run, Built that the objects exist
  // but are not yet activated.
  enum class Stage { Queued, Built };
  Kind kind = Kind::Load;
  Stage stage = Stage::Queued;
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Additive;
  // A weak handle, because the scene may be destroyed in the frame between the two stages.
  Ref<Scene> scene;
  AsyncOperation handle = AsyncOperation::Pending();
};

SceneList::SceneList(World& world) : world_(world) {}

SceneList::~SceneList() = default;

Scene& SceneList::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(EngineKey{}, std::move(name)));
  Scene& scene = *scenes_.back();
  scene.isLoaded_ = true;
  // Only the first scene becomes active by itself; later ones need SetActiveScene or a single-mode
  // load.
  if (active_ == nullptr) active_ = &scene;
  return scene;
}

AsyncOperation SceneList::LoadSceneAsync(std::string name, LoadSceneMode mode) {
  auto operation = std::make_unique<Operation>();
  operation->kind = Operation::Kind::Load;
  operation->name = std::move(name);
  operation->mode = mode;
  // Copied before the operation moves into the queue; the caller follows progress through this
  // copy. The name is not checked here, so an unknown one fails only when its turn comes.
  AsyncOperation handle = operation->handle;
  operations_.push_back(std::move(operation));
  return handle;
}

AsyncOperation SceneList::UnloadSceneAsync(std::string name) {
  auto operation = std::make_unique<Operation>();
  operation->kind = Operation::Kind::Unload;
  operation->name = std::move(name);
  AsyncOperation handle = operation->handle;
  operations_.push_back(std::move(operation));
  return handle;
}

Scene& SceneList::GetSceneAt(int index) const {
  assert(index >= 0 && index < sceneCount());
  return *scenes_[static_cast<std::size_t>(index)];
}

Scene* SceneList::GetSceneByName(std::string_view name) const {
  for (const auto& scene : scenes_) {
    if (scene->name() == name) return scene.get();
  }
  return nullptr;
}

void SceneList::RegisterScene(std::string name, SceneBuilder builder) {
  // Replacing in place keeps one entry per name, so the first match in FindBuilder is the only
  // one.
  for (auto& [registered, existing] : builders_) {
    if (registered == name) {
      existing = std::move(builder);
      return;
    }
  }
  builders_.emplace_back(std::move(name), std::move(builder));
}

// The result points into builders_ or at loader_, so it must not be kept across a registration,
// which may move or replace the builder.
const SceneBuilder* SceneList::FindBuilder(std::string_view name) const {
  for (const auto& [registered, builder] : builders_) {
    if (registered == name) return &builder;
  }
  return loader_ ? &loader_ : nullptr;
}

Scene& SceneList::creationScene() {
  if (building_ != nullptr) return *building_;
  // CreateScene makes the new scene active when there is none, so active_ is not null below.
  if (active_ == nullptr) CreateScene("Untitled");
  return *active_;
}

void SceneList::RunOperations() {
  if (operations_.empty()) return;
  // One operation at a time, one stage per frame; a finished one leaves the queue.
  Operation& front = *operations_.front();
  if (Advance(front)) {
    operations_.erase(operations_.begin());
  }
}

// Returns true when the operation is finished, with success or an error, and false when it needs
// another frame.
bool SceneList::Advance(Operation& operation) {
  if (operation.kind == Operation::Kind::Unload) {
    Scene* target = nullptr;
    for (const auto& scene : scenes_) {
      // There is no early exit, so the last match wins: with scenes A, B, B the one at index 2 is
      // unloaded, whereas GetSceneByName would return index 1.
      if (scene->name() == operation.name) target = scene.get();
    }
    if (target == nullptr) {
      const std::string message = "cannot unload scene '" + operation.name + "': no such scene is loaded";
      Debug::LogError(message);
      operation.handle.Complete(Status::Error(message));
      return true;
    }
    RemoveScene(*target);
    operation.handle.Complete(Status::Ok());
    return true;
  }

  if (operation.stage == Operation::Stage::Queued) {
    const SceneBuilder* builder = FindBuilder(operation.name);
    if (builder == nullptr) {
      const std::string message = "cannot load scene '" + operation.name + "': no scene of that name exists";
      Debug::LogError(message);
      operation.handle.Complete(Status::Error(message));
      return true;
    }
    scenes_.push_back(std::make_unique<Scene>(EngineKey{}, operation.name));
    Scene& scene = *scenes_.back();
    // The previous value is put back after the build, before a failed scene is removed, so
    // building_ does not point at a destroyed scene.
    Scene* outer = std::exchange(building_, &scene);
    const SceneBuilder build = *builder;  // the builder may register others meanwhile
    Status status = build(scene);
    building_ = outer;
    if (!status) {
      Debug::LogError("cannot load scene '" + operation.name + "': " + status.message());
      // Also destroys whatever objects the builder made before it failed. In single mode the other
      // scenes are still untouched at this point.
      RemoveScene(scene);
      operation.handle.Complete(std::move(status));
      return true;
    }
    operation.scene = &scene;
    operation.stage = Operation::Stage::Built;
    operation.handle.SetProgress(kBuiltProgress);
    return false;
  }

  Scene* scene = operation.scene.get();
  if (scene == nullptr) {
    const std::string message = "scene '" + operation.name + "' was unloaded before it finished loading";
    operation.handle.Complete(Status::Error(message));
    return true;
  }
  if (operation.mode == LoadSceneMode::Single) {
    // Going from the back, each erase shifts only entries already visited. The old scenes last
    // until this stage, so they stay up while the new one is built.
    for (std::size_t i = scenes_.size(); i-- > 0;) {
      if (scenes_[i].get() != scene) RemoveScene(*scenes_[i]);
    }
    // Set after the loop, because RemoveScene may have moved active_ to another scene on the way.
    active_ = scene;
  }
  // Set before the roots are activated, so their hooks already see the scene as loaded.
  scene->isLoaded_ = true;
  // Roots can change while their hooks run; walk by index over what is there.
  for (std::size_t i = 0; i < scene->roots_.size(); ++i) world_.UpdateActivation(scene->roots_[i]->gameObject());
  operation.handle.Complete(Status::Ok());
  return true;
}

void SceneList::RemoveScene(Scene& scene) {
  scene.isLoaded_ = false;
  world_.DestroyScene(scene);
  // Looked up only after the objects are destroyed: a hook that adds a scene could invalidate an
  // earlier iterator.
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& owned) { return owned.get() == &scene; });
  assert(it != scenes_.end());
  // Keeps the scene alive until the function returns, so the list and active_ are already updated
  // when its destructor runs.
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  if (active_ == &scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void SceneList::DestroyAll() {
  // Queued operations are dropped without completing their handles. The loop below tests the list
  // afresh each time, so a scene added during teardown is removed too.
  operations_.clear();
  while (!scenes_.empty()) RemoveScene(*scenes_.back());
}

}  // namespace fm
