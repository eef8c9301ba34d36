// TouchInput: the one gesture of play. A press on its collider (which covers the play area)
// starts a drag; every frame while the pointer stays down the pointer is smoothed, and its travel
// in world units since the last applied rotation turns the level by as many degrees, counter-
// clockwise when the pointer moves counter-clockwise around the screen centre.
//
// Because the smoothed point keeps moving toward a pointer that has stopped, the level goes on
// turning for a few frames after the finger stops.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_events.h"

namespace fm {

class Camera;
class Collider2D;

/// Turns drags on its collider into rotations of the level.
class TouchInput final : public Behaviour, public IPointerHandler {
 public:
  /// Share of the remaining way the smoothed pointer moves each frame.
  static constexpr float kSmoothing = 0.3f;
  /// World travel of the smoothed pointer needed before a rotation is applied.
  static constexpr float kMinDragDistance = 0.1f;

  TouchInput() = default;
  TouchInput(const TouchInput& other) = default;

  /// World position of the pointer at the press, then of the smoothed pointer at the last rotation.
  Vector2 dragStartPos() const { return _dragStartPos; }
  /// World position of the screen centre, taken before the first frame.
  Vector2 centerOfScreen() const { return _centerOfScreen; }
  /// The smoothed pointer in screen pixels.
  Vector3 lastProcessedMousePos() const { return _lastProcessedMousePos; }

  /// +1 or -1: the sense of the turn from `from` to `to` around `center` (+1 when parallel).
  static float RotationDirection(Vector2 from, Vector2 to, Vector2 center);

  /// Starts a drag at the press position.
  void OnPointerDown(const PointerEventData& event) override;
  /// Smooths the pointer and turns the level by its travel.
  void OnPointerDrag(const PointerEventData& event) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  Camera* ScreenCamera() const;
  Vector2 ScreenToWorld(Vector3 screen) const;
  bool HitTest(Vector2 screen) const;

  Vector2 _dragStartPos{0.0f};
  Vector2 _centerOfScreen{0.0f};
  Vector3 _lastProcessedMousePos{0.0f};
  Ref<Collider2D> _collider;
  PointerRegistration _pointer;
};

}  // namespace fm
