// EngineBoundHook: a frame-stage callback for a process-wide facility (tweens, input)
// that must follow whichever Engine is running. Tests create one engine after another;
// Bind() registers the callback with the running engine when it is not registered with
// it yet, and tells the caller so, so that state left over from an earlier engine can
// be dropped.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/engine.h"

namespace fm {

/// A frame-stage callback that re-registers itself with each new running engine.
class EngineBoundHook {
 public:
  /// A hook that will run `callback` at `stage` once bound.
  EngineBoundHook(FrameStage stage, std::function<void()> callback)
      : stage_(stage), callback_(std::move(callback)) {}
  EngineBoundHook(const EngineBoundHook&) = delete;
  EngineBoundHook& operator=(const EngineBoundHook&) = delete;

  /// True while registered with a live engine.
  bool bound() const { return !alive_.expired(); }

  /// Registers with the running engine (one must exist) unless already registered with
  /// it. Returns true when it registered now: the facility starts afresh for this engine.
  bool Bind() {
    if (bound()) return false;
    // The engine destroys its registered callbacks with itself, and the token with them,
    // which is how a later Bind() knows that the old engine is gone.
    auto token = std::make_shared<char>();
    alive_ = token;
    hook_ = Engine::Current().AddFrameStage(stage_, [this, token] { callback_(); });
    return true;
  }

 private:
  FrameStage stage_;
  std::function<void()> callback_;
  FrameHook hook_;
  std::weak_ptr<char> alive_;
};

}  // namespace fm
