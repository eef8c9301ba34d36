/*
 * Advances the clock and runs the work of a frame in a fixed order, with outside systems joining
 * in through stage callbacks. Step drives the routines, scenes and world that the engine owns, and
 * RunStage calls the hooks in between. A FrameHook holds just an engine serial and a callback id,
 * so it may outlive its engine. Removal only marks a callback; CompactHooks erases it at the end
 * of Step, when that frame's stages are over.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/random.h"

namespace fm {

namespace {

Engine*& CurrentEngine() {
  static Engine* current = nullptr;
  return current;
}

// Serials start at 1, which leaves 0 for a FrameHook that is attached to nothing.
std::uint64_t NextEngineSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

}  // namespace

FrameHook::FrameHook(FrameHook&& other) noexcept
    : engine_(std::exchange(other.engine_, 0)), id_(std::exchange(other.id_, 0)) {}

FrameHook& FrameHook::operator=(FrameHook&& other) noexcept {
  if (this != &other) {
    // The callback held so far must go before its ids are overwritten, or it would stay registered
    // with no owner.
    Remove();
    engine_ = std::exchange(other.engine_, 0);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void FrameHook::Remove() {
  Engine* engine = Engine::TryCurrent();
  // Serials are compared because each engine numbers its hooks from 1 again: id 3 from an earlier
  // engine would otherwise remove hook 3 of the current one.
  if (engine != nullptr && engine->serial_ == engine_) engine->RemoveHook(id_);
  engine_ = 0;
  id_ = 0;
}

// Routines are built on the clock, the world on the routines and the scenes on the world, so the
// members must stay declared in that order.
Engine::Engine(EngineConfig config)
    : config_(config), serial_(NextEngineSerial()), routines_(time_), world_(routines_), scenes_(world_) {
  assert(CurrentEngine() == nullptr && "only one Engine may exist at a time");
  assert(config_.frameTime > 0.0);
  CurrentEngine() = this;
  Random::InitState(config_.seed);
}

Engine::~Engine() {
  // Routines first (their frames may refer to objects), then every object with its
  // OnDisable and OnDestroy, then anything those hooks started.
  routines_.StopEverything();
  scenes_.DestroyAll();
  world_.DestroyAll();
  routines_.StopEverything();
  for (auto& stage : hooks_) stage.clear();
  CurrentEngine() = nullptr;
}

Engine& Engine::Current() {
  assert(CurrentEngine() != nullptr && "no Engine is running");
  return *CurrentEngine();
}

Engine* Engine::TryCurrent() { return CurrentEngine(); }

void Engine::Step(double seconds) {
  assert(seconds >= 0.0);
  time_.frameCount += 1;
  time_.unscaledDeltaTime = static_cast<float>(seconds);
  // Scaling touches only deltaTime and time. At timeScale 0.5 a step of 1/60 s advances time by
  // 1/120 s and unscaledTime by the full 1/60 s.
  time_.deltaTime = static_cast<float>(seconds * time_.timeScale);
  time_.unscaledTime += seconds;
  time_.time += seconds * time_.timeScale;

  RunStage(FrameStage::Input);
  scenes_.RunOperations();
  world_.RunStarts();
  world_.RunUpdates();
  routines_.ResumeFrameWaits();
  RunStage(FrameStage::Tweens);
  world_.RunLateUpdates();
  RunStage(FrameStage::Render);
  RunStage(FrameStage::UI);
  routines_.ResumeEndOfFrameWaits();
  world_.RunDestroys(time_.time);
  CompactHooks();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void Engine::Quit() {
  if (quitRequested_) return;
  // Set before the hooks run, so a hook that calls Quit again returns at once.
  quitRequested_ = true;
  world_.SendApplicationQuit();
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  world_.SendApplicationPause(paused);
}

FrameHook Engine::AddFrameStage(FrameStage stage, std::function<void()> callback) {
  assert(callback);
  const std::uint64_t id = nextHookId_++;
  auto hook = std::make_unique<Hook>();
  hook->id = id;
  hook->callback = std::move(callback);
  hooks_[static_cast<std::size_t>(stage)].push_back(std::move(hook));
  return FrameHook(serial_, id);
}

void Engine::RunStage(FrameStage stage) {
  auto& list = hooks_[static_cast<std::size_t>(stage)];
  // Callbacks added during the stage run from the next frame on.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The Hook sits behind a unique_ptr, so this reference stays valid when a callback adds hooks
    // and the vector reallocates.
    Hook& hook = *list[i];
    if (!hook.removed) hook.callback();
  }
}

void Engine::RemoveHook(std::uint64_t id) {
  for (auto& list : hooks_) {
    for (auto& hook : list) {
      if (hook->id == id) {
        hook->removed = true;
        hooksRemoved_ = true;
        return;
      }
    }
  }
}

void Engine::CompactHooks() {
  if (!hooksRemoved_) return;
  hooksRemoved_ = false;
  for (auto& list : hooks_) std::erase_if(list, [](const auto& hook) { return hook->removed; });
}

CoroutineHandle Engine::StartCoroutine(Coroutine routine) { return routines_.Start(std::move(routine), nullptr); }

void Engine::SendPreRender(Camera& camera, GameObject& cameraObject) {
  world_.SendRenderEvent(camera, cameraObject, true);
}

void Engine::SendPostRender(Camera& camera, GameObject& cameraObject) {
  world_.SendRenderEvent(camera, cameraObject, false);
}

}  // namespace fm
