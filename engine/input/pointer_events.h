// Pointer events for behaviours that react to a press on their own area, such as the
// drag area that turns the level. A behaviour registers itself with a hit test; when
// the primary button goes down, the first registered handler (in registration order)
// whose behaviour is active and enabled and whose hit test accepts the press position
// receives OnPointerDown and holds the pointer. In each following frame in which the
// button stays held it receives OnPointerDrag (whether or not the pointer moved), and
// OnPointerUp in the frame the button comes up. All of it runs at the input stage,
// before Update.
//
//   class TouchInput : public Behaviour, public IPointerHandler {
//     void Awake() override {
//       pointer_ = PointerEvents::Register(*this, *this, [this](Vector2 screen) {
//         return collider_->OverlapPoint(Vector2(camera_->ScreenToWorldPoint(Vector3(screen, 0))));
//       });
//     }
//     void OnPointerDown(const PointerEventData& e) override { ... }
//     PointerRegistration pointer_;  // unregisters when the behaviour goes
//   };
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace fm {

/// What a pointer handler is told.
struct PointerEventData {
  Vector2 position{0.0f};       // pointer now, screen pixels (y up)
  Vector2 pressPosition{0.0f};  // where the press began
  Vector2 delta{0.0f};          // movement since the previous event to this handler
};

/// Receives the pointer presses that its hit test accepts.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  /// The primary button went down on the handler's area.
  virtual void OnPointerDown(const PointerEventData& event) { (void)event; }
  /// Once a frame while the button stays held after a press on the area.
  virtual void OnPointerDrag(const PointerEventData& event) { (void)event; }
  /// The button came up after a press on the area.
  virtual void OnPointerUp(const PointerEventData& event) { (void)event; }
};

/// Decides whether a press at a screen position (pixels, y up) falls on a handler's area.
using PointerHitTest = std::function<bool(Vector2 screenPosition)>;

/// A handler's registration; unregisters when destroyed. A copy is not registered, so
/// behaviours holding one can still be copied by Instantiate (the copy registers itself).
class [[nodiscard]] PointerRegistration {
 public:
  PointerRegistration() = default;
  PointerRegistration(const PointerRegistration&) {}
  PointerRegistration& operator=(const PointerRegistration&) = delete;
  PointerRegistration(PointerRegistration&& other) noexcept;
  PointerRegistration& operator=(PointerRegistration&& other) noexcept;
  ~PointerRegistration() { Remove(); }

  /// Unregisters now.
  void Remove();
  /// True while registered.
  bool registered() const { return id_ != 0; }

 private:
  friend class PointerEvents;
  explicit PointerRegistration(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

/// Routing of pointer presses to registered handlers.
class PointerEvents {
 public:
  /// Registers `handler` on behalf of `owner` (often the same object): it receives events
  /// only while `owner` is active and enabled, and never after `owner` is destroyed.
  static PointerRegistration Register(Behaviour& owner, IPointerHandler& handler, PointerHitTest hitTest);
};

namespace detail {

/// Sends this frame's pointer events (the input stage calls it after applying events).
void DispatchPointerEvents();
/// Forgets the held pointer (a new engine started).
void ResetPointerEvents();

}  // namespace detail

}  // namespace fm
