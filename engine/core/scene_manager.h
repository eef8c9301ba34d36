// Scenes at run time. The master scene is built in code with CreateScene; other
// scenes are loaded by name, additively or replacing the others, over several
// frames, from a builder registered under that name or from the scene loader
// (which reads level files).
//
// Timeline of a load requested in frame N (operations run one at a time, in order):
//   frame N+1, scene step: the scene appears in the list (not loaded) and is built;
//                          its objects get no hooks yet; progress 0.9
//   frame N+2, scene step: the scene is loaded: its objects Awake and OnEnable,
//                          progress 1, isDone, callbacks; Start comes in the same frame
// An unload requested in frame N runs in the scene step of frame N+1: the scene's
// objects are disabled and destroyed, the scene leaves the list, the operation is done.
// The scene step comes after input and before the start step of each frame.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/status.h"

namespace fm {

class GameObject;
class Scene;
class World;

/// How a loaded scene joins the others.
enum class LoadSceneMode { Single, Additive };

/// Fills a new scene with its objects; returns an error to abandon the load.
using SceneBuilder = std::function<Status(Scene& scene)>;

/// The scenes of the running engine (static access to the current engine's list).
class SceneManager {
 public:
  /// A new, empty, loaded scene named `name`; the first one becomes the active scene.
  static Scene& CreateScene(std::string name);
  /// Starts loading the scene `name`; see the timeline above.
  static AsyncOperation LoadSceneAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Additive);
  /// Starts unloading the scene named `name` (the one with the highest index if several).
  static AsyncOperation UnloadSceneAsync(std::string name);
  /// Number of scenes in the list, loaded or being loaded.
  static int sceneCount();
  /// The scene at `index` (0 <= index < sceneCount()); the master scene is 0.
  static Scene& GetSceneAt(int index);
  /// The first scene named `name`, or null.
  static Scene* GetSceneByName(std::string_view name);
  /// The scene new objects go to (null before any scene exists).
  static Scene* GetActiveScene();
  /// Makes `scene` the scene new objects go to.
  static void SetActiveScene(Scene& scene);
  /// Registers the code that builds the scene `name` (replacing any earlier one).
  static void RegisterScene(std::string name, SceneBuilder builder);
  /// Sets the fallback for names with no registered builder (for example the level file
  /// reader); it finds the scene by `scene.name()` and reports an error if there is none.
  static void SetSceneLoader(SceneBuilder loader);
};

/// The list of scenes and the queue of load and unload operations of one engine.
class SceneList {
 public:
  explicit SceneList(World& world);
  ~SceneList();
  SceneList(const SceneList&) = delete;
  SceneList& operator=(const SceneList&) = delete;

  /// See SceneManager::CreateScene.
  Scene& CreateScene(std::string name);
  /// See SceneManager::LoadSceneAsync.
  AsyncOperation LoadSceneAsync(std::string name, LoadSceneMode mode);
  /// See SceneManager::UnloadSceneAsync.
  AsyncOperation UnloadSceneAsync(std::string name);
  /// Number of scenes in the list.
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  /// The scene at `index`.
  Scene& GetSceneAt(int index) const;
  /// The first scene named `name`, or null.
  Scene* GetSceneByName(std::string_view name) const;
  /// The active scene, or null.
  Scene* activeScene() const { return active_; }
  /// Sets the active scene.
  void SetActiveScene(Scene& scene) { active_ = &scene; }
  /// See SceneManager::RegisterScene.
  void RegisterScene(std::string name, SceneBuilder builder);
  /// See SceneManager::SetSceneLoader.
  void SetSceneLoader(SceneBuilder loader) { loader_ = std::move(loader); }

  /// Where a new object without a parent goes: the scene being built, else the
  /// active scene, else a new scene "Untitled".
  Scene& creationScene();
  /// The frame's scene step: advances the first queued operation by one stage.
  void RunOperations();
  /// Destroys every scene and its objects (engine shutdown).
  void DestroyAll();

 private:
  struct Operation;
  bool Advance(Operation& operation);
  void RemoveScene(Scene& scene);
  const SceneBuilder* FindBuilder(std::string_view name) const;

  World& world_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  std::vector<std::pair<std::string, SceneBuilder>> builders_;
  SceneBuilder loader_;
  std::vector<std::unique_ptr<Operation>> operations_;
};

}  // namespace fm
