/*
 * Turns queued pointer and key events into the per-frame state that the static Input calls read.
 * Enqueue only stores an event; once a frame the hook runs Tick, which drops the last frame's down
 * and up flags, lets the sources queue their events, applies the queue in order and then
 * dispatches pointer events. A single InputSystem serves the whole process, and Sync clears it on
 * binding to a new engine, so nothing held or queued passes from one engine to the next.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cassert>
#include <vector>

#include "engine/core/engine_bound_hook.h"
#include "engine/input/pointer_events.h"

namespace fm {

namespace {

// Events a frame usually brings; the queue grows past it only in a flood of events.
constexpr std::size_t kQueueReserve = 256;

// `down` and `up` last for one frame and may both be true in it; `held` lasts until a release.
struct ButtonState {
  bool held = false;
  bool down = false;
  bool up = false;
};

// The input of the running engine: queued events, this frame's state, the sources.
class InputSystem {
 public:
  static InputSystem& Get() {
    static InputSystem system;
    return system;
  }

  // Binds to the running engine, if any; a new engine starts with nothing held.
  void Sync() {
    if (Engine::TryCurrent() != nullptr && hook_.Bind()) Clear();
  }

  void Enqueue(const InputEvent& event) {
    assert(Engine::TryCurrent() != nullptr && "input needs a running engine");
    Sync();
    // A flood of motion within one frame only needs its last position.
    if (event.type == InputEvent::Type::PointerMove && !queue_.empty() &&
        queue_.back().type == InputEvent::Type::PointerMove) {
      // Only neighbours in the queue merge: move, press, move stays three events, so the order
      // around a press is kept.
      queue_.back() = event;
      return;
    }
    queue_.push_back(event);
  }

  void AddSource(InputSource& source) {
    assert(Engine::TryCurrent() != nullptr && "an input source needs a running engine");
    Sync();
    // Stores a bare pointer without owning it; the source's destructor takes it out again.
    sources_.push_back(&source);
  }

  void RemoveSource(InputSource& source) { std::erase(sources_, &source); }

  // Leaves `sources_` alone, since a source stays registered for its own lifetime, whatever
  // happens to the input state.
  void Clear() {
    queue_.clear();
    pointer_ = Vector2(0.0f);
    buttons_ = {};
    keysHeld_.reset();
    keysDown_.reset();
    keysUp_.reset();
    detail::ResetPointerEvents();
  }

  const Vector2& pointer() const { return pointer_; }
  const ButtonState& button(int index) const {
    assert(index >= 0 && index < kPointerButtonCount);
    return buttons_[static_cast<std::size_t>(index)];
  }
  const std::bitset<kKeyCodeCount>& keysHeld() const { return keysHeld_; }
  const std::bitset<kKeyCodeCount>& keysDown() const { return keysDown_; }
  const std::bitset<kKeyCodeCount>& keysUp() const { return keysUp_; }

 private:
  InputSystem() : hook_(FrameStage::Input, [this] { Tick(); }) { queue_.reserve(kQueueReserve); }

  void Tick() {
    // Done before any event is applied, so that flags set below survive until the next Tick.
    for (ButtonState& b : buttons_) b.down = b.up = false;
    keysDown_.reset();
    keysUp_.reset();
    // An index stays valid if PumpFrame creates another source and the vector grows; an iterator
    // would not.
    for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->PumpFrame();
    for (const InputEvent& event : queue_) Apply(event);
    queue_.clear();
    // Runs after the queue is cleared, so handlers see the finished state and an event they queue
    // waits for the next frame instead of being wiped.
    detail::DispatchPointerEvents();
  }

  void Apply(const InputEvent& event) {
    switch (event.type) {
      case InputEvent::Type::PointerDown: {
        pointer_ = event.position;
        ButtonState& b = buttons_[ButtonIndex(event.button)];
        if (!b.held) b.held = b.down = true;
        break;
      }
      case InputEvent::Type::PointerMove:
        pointer_ = event.position;
        break;
      case InputEvent::Type::PointerUp: {
        pointer_ = event.position;
        ButtonState& b = buttons_[ButtonIndex(event.button)];
        // A release whose press was never seen, such as one after Reset, raises no `up`. A press
        // and release in one frame end with down and up true and held false.
        if (b.held) {
          b.held = false;
          b.up = true;
        }
        break;
      }
      case InputEvent::Type::KeyDown: {
        const auto k = KeyIndex(event.key);
        // Further KeyDown events for a held key, such as keyboard auto-repeat, do not raise down
        // again.
        if (!keysHeld_[k]) keysHeld_[k] = keysDown_[k] = true;
        break;
      }
      case InputEvent::Type::KeyUp: {
        const auto k = KeyIndex(event.key);
        if (keysHeld_[k]) {
          keysHeld_[k] = false;
          keysUp_[k] = true;
        }
        break;
      }
      case InputEvent::Type::ReleaseAll:
        for (ButtonState& b : buttons_) {
          // Keeps an `up` set earlier in the frame: that button is no longer held, so assigning
          // `held` alone would erase its release.
          b.up = b.up || b.held;
          b.held = false;
        }
        // Must precede the reset, which wipes the record of which keys were held.
        keysUp_ |= keysHeld_;
        keysHeld_.reset();
        break;
    }
  }

  static std::size_t ButtonIndex(int button) {
    assert(button >= 0 && button < kPointerButtonCount);
    return static_cast<std::size_t>(button);
  }
  static std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }

  std::vector<InputEvent> queue_;
  std::vector<InputSource*> sources_;
  Vector2 pointer_{0.0f};
  std::array<ButtonState, kPointerButtonCount> buttons_{};
  std::bitset<kKeyCodeCount> keysHeld_;
  std::bitset<kKeyCodeCount> keysDown_;
  std::bitset<kKeyCodeCount> keysUp_;
  // Declared last, so it is destroyed first, before the state that its callback uses.
  EngineBoundHook hook_;
};

// The state of the running engine's input.
InputSystem& Current() {
  InputSystem& system = InputSystem::Get();
  // Syncing on every read means that the first read under a new engine finds cleared state, even
  // before its first Tick.
  system.Sync();
  return system;
}

}  // namespace

Vector3 Input::mousePosition() { return Vector3(Current().pointer(), 0.0f); }

bool Input::GetMouseButton(int button) { return Current().button(button).held; }

bool Input::GetMouseButtonDown(int button) { return Current().button(button).down; }

bool Input::GetMouseButtonUp(int button) { return Current().button(button).up; }

bool Input::GetKey(KeyCode key) { return Current().keysHeld()[static_cast<std::size_t>(key)]; }

bool Input::GetKeyDown(KeyCode key) { return Current().keysDown()[static_cast<std::size_t>(key)]; }

bool Input::GetKeyUp(KeyCode key) { return Current().keysUp()[static_cast<std::size_t>(key)]; }

bool Input::anyKeyDown() { return Current().keysDown().any(); }

void Input::Enqueue(const InputEvent& event) { InputSystem::Get().Enqueue(event); }

void Input::Reset() { InputSystem::Get().Clear(); }

InputSource::InputSource() { InputSystem::Get().AddSource(*this); }

// Unlike registering, this asserts no running engine, so a source may be destroyed after its
// engine.
InputSource::~InputSource() { InputSystem::Get().RemoveSource(*this); }

}  // namespace fm
