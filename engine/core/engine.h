// Engine: owns the world, the scenes, the routines and the clock, and runs frames.
//
// One frame, in this order:
//   1. input            (FrameStage::Input hooks)
//   2. scene step       (queued scene loads and unloads, scene_manager.h)
//   3. Start            of behaviours that became active since the last frame
//   4. Update           in creation order
//   5. routines         waiting for the next frame, for seconds or for a condition
//   6. tweens           and delayed calls (FrameStage::Tweens hooks)
//   7. LateUpdate       in creation order
//   8. cameras          (FrameStage::Render hooks: each camera sends OnPreRender, draws,
//                        sends OnPostRender through SendPreRender/SendPostRender)
//   9. UI               (FrameStage::UI hooks)
//  10. routines         waiting for the end of the frame
//  11. deferred destroys
// Exactly one Engine exists at a time; the static APIs (Time, SceneManager, Destroy,
// GameObject::Create, ...) act on it. Headless runs step a fixed 1/60 s per frame.
// Everything here runs on the main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/coroutine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace fm {

class Camera;
class GameObject;

/// The frame steps that other systems can hook into.
enum class FrameStage { Input, Tweens, Render, UI };

/// Registration of a frame-stage callback; removes it when destroyed.
class [[nodiscard]] FrameHook {
 public:
  FrameHook() = default;
  FrameHook(FrameHook&& other) noexcept;
  FrameHook& operator=(FrameHook&& other) noexcept;
  FrameHook(const FrameHook&) = delete;
  FrameHook& operator=(const FrameHook&) = delete;
  ~FrameHook() { Remove(); }

  /// Unregisters the callback now (also safe during the frame step that runs it).
  void Remove();

 private:
  friend class Engine;
  FrameHook(std::uint64_t engine, std::uint64_t id) : engine_(engine), id_(id) {}
  std::uint64_t engine_ = 0;
  std::uint64_t id_ = 0;
};

/// Start-up settings of an engine.
struct EngineConfig {
  std::uint32_t seed = 0;               // seed of the random generator
  double frameTime = 1.0 / 60.0;        // seconds per frame of Step()
};

/// The running engine.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine (one must exist).
  static Engine& Current();
  /// The running engine, or null.
  static Engine* TryCurrent();

  /// Runs one frame of the fixed frame time.
  void Step() { Step(config_.frameTime); }
  /// Runs one frame lasting `seconds` (before time scaling).
  void Step(double seconds);
  /// Runs `frames` frames of the fixed frame time.
  void RunFrames(int frames);

  /// Sends OnApplicationQuit and asks the application loop to stop.
  void Quit();
  /// True once Quit was called.
  bool quitRequested() const { return quitRequested_; }
  /// Sends OnApplicationPause(paused) when the pause state changes.
  void SetApplicationPaused(bool paused);

  /// Registers `callback` to run at `stage` of every frame, after earlier registrations.
  FrameHook AddFrameStage(FrameStage stage, std::function<void()> callback);
  /// Starts a routine owned by the engine itself (it ends only by finishing or Stop).
  CoroutineHandle StartCoroutine(Coroutine routine);
  /// Stops any routine.
  void StopCoroutine(CoroutineHandle routine) { routines_.Stop(routine); }
  /// True while a routine has neither finished nor been stopped.
  bool IsCoroutineRunning(CoroutineHandle routine) const { return routines_.IsRunning(routine); }

  /// Sends OnPreRender to the live behaviours on the camera's object.
  void SendPreRender(Camera& camera, GameObject& cameraObject);
  /// Sends OnPostRender to the live behaviours on the camera's object.
  void SendPostRender(Camera& camera, GameObject& cameraObject);

  /// The objects and their lifecycle.
  World& world() { return world_; }
  /// The scenes.
  SceneList& scenes() { return scenes_; }
  /// The routines.
  CoroutineScheduler& routines() { return routines_; }
  /// The clock.
  TimeState& time() { return time_; }
  /// The start-up settings.
  const EngineConfig& config() const { return config_; }

 private:
  friend class FrameHook;
  struct Hook {
    std::uint64_t id = 0;
    std::function<void()> callback;
    bool removed = false;  // erased after the frame, never while a stage may be running it
  };
  static constexpr int kStageCount = 4;

  void RunStage(FrameStage stage);
  void RemoveHook(std::uint64_t id);
  void CompactHooks();

  EngineConfig config_;
  std::uint64_t serial_;
  TimeState time_;
  CoroutineScheduler routines_;
  World world_;
  SceneList scenes_;
  std::array<std::vector<std::unique_ptr<Hook>>, kStageCount> hooks_;  // stable addresses while running
  std::uint64_t nextHookId_ = 1;
  bool hooksRemoved_ = false;
  bool quitRequested_ = false;
  bool paused_ = false;
};

}  // namespace fm
