/*
 * Keeps a process-wide list of enabled cameras and converts points between screen, viewport and
 * world space. The enable and disable hooks maintain the list that main() and allCameras() read.
 * Each point conversion depends on pixelRect(), directly or through aspect(), so a change of
 * target, rectangle or resolution shows in the next call. World conversions use the transform's
 * position and rotation but no scale.
 */
#include "engine/gfx/camera.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/gfx/screen.h"

namespace fm {

namespace {

// Every enabled camera, in the order they were enabled.
std::vector<Camera*>& Enabled() {
  // Built on first use, so it does not depend on static initialisation order. The pointers do not
  // own their cameras.
  static std::vector<Camera*> cameras;
  return cameras;
}

bool CreatedEarlier(const Camera* a, const Camera* b) { return a->GetInstanceID() < b->GetInstanceID(); }

}  // namespace

Camera* Camera::main() {
  Camera* found = nullptr;
  // The list is in enable order, so the whole of it is scanned: an older camera enabled again sits
  // at the back but must still win.
  for (Camera* camera : Enabled()) {
    if (camera->isMainCamera() && (found == nullptr || CreatedEarlier(camera, found))) found = camera;
  }
  return found;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> cameras = Enabled();
  std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    // std::sort is not stable, so equal depths need the id to give a fixed order.
    return a->depth() != b->depth() ? a->depth() < b->depth() : CreatedEarlier(a, b);
  });
  return cameras;
}

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() { std::erase(Enabled(), this); }

void Camera::SetOrthographicSize(float size) {
  assert(size > 0.0f);
  orthographicSize_ = size;
}

Rect Camera::pixelRect() const {
  const float width = target_ != nullptr ? static_cast<float>(target_->width()) : static_cast<float>(Screen::width());
  const float height =
      target_ != nullptr ? static_cast<float>(target_->height()) : static_cast<float>(Screen::height());
  return Rect{rect_.x * width, rect_.y * height, rect_.width * width, rect_.height * height};
}

int Camera::pixelWidth() const { return RoundToInt(pixelRect().width); }

int Camera::pixelHeight() const { return RoundToInt(pixelRect().height); }

float Camera::aspect() const {
  const Rect pixels = pixelRect();
  // An empty rectangle gives 1 instead of dividing by zero.
  return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const float halfHeight = orthographicSize_;
  const float halfWidth = orthographicSize_ * aspect();
  // Maps 0..1 to -1..1, then scales by the half extents. With size 5 and aspect 2, viewport (0.75,
  // 0.5, 10) becomes local (5, 0, -10).
  const Vector3 local((viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight, -viewport.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = transform();
  // Undoes ViewportToWorldPoint in reverse order: the position comes off first, then the rotation.
  const Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
  const float halfHeight = orthographicSize_;
  const float halfWidth = orthographicSize_ * aspect();
  return Vector3(local.x / halfWidth * 0.5f + 0.5f, local.y / halfHeight * 0.5f + 0.5f, -local.z);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect pixels = pixelRect();
  return Vector3((screen.x - pixels.x) / pixels.width, (screen.y - pixels.y) / pixels.height, screen.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect pixels = pixelRect();
  return Vector3(pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The rotation applies first and the translation second, matching the point conversions.
  const Matrix4x4 cameraToWorld = glm::translate(Matrix4x4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
  const float halfHeight = orthographicSize_;
  const float halfWidth = orthographicSize_ * aspect();
  return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, near_, far_);
}

}  // namespace fm
