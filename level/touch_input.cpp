/*
 * Turns pointer drags into level rotations. Awake registers a hit test on the object's collider,
 * and Start stores the world position of the screen centre, about which the direction is judged. A
 * press sets the smoothed pointer and the drag start; each drag event eases the pointer, converts
 * it to world units and, past the threshold, passes the signed travel to the game.
 */
#include "level/touch_input.h"

#include "engine/core/game_object.h"
#include "engine/gfx/camera.h"
#include "engine/physics2d/collider2d.h"
#include "level/game.h"

namespace fm {

// From (10, 0) to (10, 5) about the origin the cross product is 10 * 5 - 0 * 10 = 50, hence +1.
float TouchInput::RotationDirection(Vector2 from, Vector2 to, Vector2 center) {
  const Vector2 a = from - center;
  const Vector2 b = to - center;
  // The sign of the angle from a to b; parallel vectors count as counter-clockwise.
  return a.x * b.y - a.y * b.x < 0.0f ? -1.0f : 1.0f;
}

void TouchInput::Awake() {
  _collider = GetComponent<Collider2D>();
  _pointer = PointerEvents::Register(*this, *this, [this](Vector2 screen) { return HitTest(screen); });
}

void TouchInput::Start() {
  if (const Camera* camera = ScreenCamera()) {
    _centerOfScreen = Vector2(camera->ViewportToWorldPoint(Vector3(0.5f, 0.5f, 0.0f)));
  }
}

Camera* TouchInput::ScreenCamera() const {
  if (const Game* game = Game::Instance(); game != nullptr && game->MainCamera) return game->MainCamera;
  return Camera::main();
}

Vector2 TouchInput::ScreenToWorld(Vector3 screen) const {
  const Camera* camera = ScreenCamera();
  return camera != nullptr ? Vector2(camera->ScreenToWorldPoint(screen)) : Vector2(screen);
}

bool TouchInput::HitTest(Vector2 screen) const {
  return _collider && _collider->OverlapPoint(ScreenToWorld(Vector3(screen, 0.0f)));
}

void TouchInput::OnPointerDown(const PointerEventData& event) {
  _lastProcessedMousePos = Vector3(event.position, 0.0f);
  _dragStartPos = ScreenToWorld(_lastProcessedMousePos);
}

void TouchInput::OnPointerDrag(const PointerEventData& event) {
  // A pointer held 100 pixels away is approached by 30, then 21, then 14.7 pixels.
  _lastProcessedMousePos += (Vector3(event.position, 0.0f) - _lastProcessedMousePos) * kSmoothing;
  const Vector2 w = ScreenToWorld(_lastProcessedMousePos);
  const float travel = glm::length(w - _dragStartPos);
  // Small motions wait: the start stays put until the smoothed pointer has gone far enough.
  if (!(travel > kMinDragDistance)) return;
  const float direction = RotationDirection(_dragStartPos, w, _centerOfScreen);
  if (Game* game = Game::Instance()) game->RotateLevel(direction * travel, false);
  // Moved only after a rotation, so shorter motions keep adding to the travel.
  _dragStartPos = w;
}

}  // namespace fm
