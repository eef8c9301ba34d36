#include "level/autoplay/drag_planner.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace fm::autoplay {
namespace {

Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }  // a quarter turn counter-clockwise

// Largest share of a step given to drifting back toward the home circle.
constexpr float kMaxRadialShare = 0.5f;
// Where a fresh press goes when the screen centre is off screen: this far back (in view widths)
// from the middle of the screen, against the coming motion, so that the motion crosses the screen.
constexpr float kRegrabBack = 0.35f;

}  // namespace

DragPlanner::DragPlanner(Vector2 centerOfScreen, DragSettings settings)
    : center_(centerOfScreen), settings_(settings) {}

PointerCommand DragPlanner::Press(float sign, const ScreenView& view) {
  const Vector2 middle = view.ScreenToWorld({view.pixelWidth * 0.5f, view.pixelHeight * 0.5f});
  const float radius = settings_.homeRadius * view.worldWidth();
  Vector2 world = center_ + Vector2(radius, 0.0f);
  if (!view.Contains(view.WorldToScreen(world), settings_.screenMargin * view.pixelWidth)) {
    const Vector2 out = middle - center_;
    const float length = glm::length(out);
    const Vector2 tangent = length > 0.0f ? Perpendicular(out / length) * sign : Vector2(0.0f, sign);
    world = middle - tangent * (kRegrabBack * view.worldWidth());
  }
  held_ = true;
  idleFrames_ = 0;
  pointer_ = view.WorldToScreen(world);
  smoothed_ = pointer_;
  dragStart_ = view.ScreenToWorld(pointer_);
  return {PointerCommand::Kind::Press, pointer_};
}

PointerCommand DragPlanner::Lift() {
  held_ = false;
  return {PointerCommand::Kind::Release, pointer_};
}

PointerCommand DragPlanner::Plan(float degrees, const ScreenView& view) {
  const float amount = std::abs(degrees);
  const bool turning = amount > kDeadZone;
  const float sign = degrees < 0.0f ? -1.0f : 1.0f;
  if (!held_) {
    if (!turning) return {};
    return Press(sign, view);
  }
  if (!turning) {
    if (++idleFrames_ > settings_.releaseAfterIdleFrames) return Lift();
  } else {
    idleFrames_ = 0;
  }

  // The next applied point: `amount` world units from the last one, round the centre.
  Vector2 next = dragStart_;
  if (turning) {
    const Vector2 out = dragStart_ - center_;
    const float distance = glm::length(out);
    Vector2 step = distance > 0.0f ? Perpendicular(out / distance) * sign : Vector2(0.0f, sign);
    const float home = settings_.homeRadius * view.worldWidth();
    if (distance > 0.0f && view.Contains(view.WorldToScreen(center_), 0.0f)) {
      const float share = std::clamp((home - distance) / home, -kMaxRadialShare, kMaxRadialShare);
      step = glm::normalize(step + out / distance * share);
    }
    next = dragStart_ + step * amount;
  }
  const Vector2 smoothedNext = view.WorldToScreen(next);
  const Vector2 pointer = smoothed_ + (smoothedNext - smoothed_) / kSmoothing;
  if (!view.Contains(pointer, settings_.screenMargin * view.pixelWidth)) return Lift();
  pointer_ = pointer;

  // What the drag area will do with it.
  smoothed_ = smoothed_ + (pointer_ - smoothed_) * kSmoothing;
  const Vector2 world = view.ScreenToWorld(smoothed_);
  if (glm::length(world - dragStart_) > kDeadZone) dragStart_ = world;
  return {PointerCommand::Kind::Move, pointer_};
}

}  // namespace fm::autoplay
