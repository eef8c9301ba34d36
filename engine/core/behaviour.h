// Behaviour: a component with an enabled flag and the hooks the engine calls.
//
// Hooks run only while the object is active in the hierarchy, its scene is loaded
// and (except Awake) the behaviour is enabled:
//   Awake        once, when the object is first active (even if the behaviour is disabled)
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first Update (in the frame's start step)
//   Update / LateUpdate   once a frame, in creation order
//   OnPreRender / OnPostRender   around the drawing of a camera on the same object
//   OnDisable    each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy    once, when destroyed, if Awake ran
//   OnApplicationPause(paused) / OnApplicationQuit   application events
//
// Routines started with StartCoroutine belong to the behaviour: they stop when its
// object is deactivated or destroyed (they are not resumed on reactivation), and
// keep running while the behaviour is merely disabled. Starting one on an inactive
// object does nothing and returns an empty handle.
#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"

namespace fm {

class Camera;

/// A component with an enabled flag and lifecycle hooks.
class Behaviour : public Component {
 public:
  /// True when the behaviour wants its hooks called.
  bool enabled() const { return enabled_; }
  /// Enables or disables the behaviour; calls OnEnable/OnDisable when that changes its state.
  void SetEnabled(bool enabled);
  /// True when enabled and its object is active in the hierarchy of a loaded scene.
  bool isActiveAndEnabled() const { return live_; }

  /// Starts `routine` now; it runs until its first wait. Empty handle if the object is inactive.
  CoroutineHandle StartCoroutine(Coroutine routine);
  /// Stops a routine started by this behaviour (ended or foreign handles are ignored).
  void StopCoroutine(CoroutineHandle routine);
  /// Stops every routine started by this behaviour.
  void StopAllCoroutines();

 protected:
  Behaviour() = default;
  /// A copy keeps the enabled flag and starts its lifecycle afresh.
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

  /// Once, when the object is first active.
  virtual void Awake() {}
  /// Whenever the behaviour becomes active and enabled.
  virtual void OnEnable() {}
  /// Once, before the first Update.
  virtual void Start() {}
  /// Once a frame.
  virtual void Update() {}
  /// Once a frame, after every Update, routine and tween.
  virtual void LateUpdate() {}
  /// Before `camera`, on the same object, draws.
  virtual void OnPreRender(Camera& camera) { (void)camera; }
  /// After `camera`, on the same object, has drawn.
  virtual void OnPostRender(Camera& camera) { (void)camera; }
  /// Whenever the behaviour stops being active and enabled.
  virtual void OnDisable() {}
  /// Once, when the behaviour or its object is destroyed (if Awake ran).
  virtual void OnDestroy() {}
  /// When the application goes to the background (true) or returns (false).
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  /// When the application is about to quit.
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class CoroutineScheduler;
  friend class Engine;

  bool enabled_ = true;
  bool awoken_ = false;       // Awake has run
  bool live_ = false;         // OnEnable has run and OnDisable not since
  bool started_ = false;      // Start has run
  bool startQueued_ = false;  // waiting for the next start step
  bool destroyed_ = false;    // OnDestroy has run
  std::size_t behaviourIndex_ = 0;
  int routineCount_ = 0;
};

}  // namespace fm
