/*
 * Carries component state to the world collider along two paths. Setters write through at once if
 * the world collider exists, while pose and layer are compared with the last synced values and
 * staged just before the world synchronises. Awake makes the collider disabled, OnEnable catches
 * up on changes and lists it as live, and OnDisable and OnDestroy take it off that shared list.
 */
#include "engine/physics2d/collider2d.h"

#include <cassert>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/physics2d.h"

namespace fm {

namespace {

// Collider components whose world collider is enabled, in no particular order: the ones whose
// transforms SyncTransforms must watch. Main thread only, like the rest of the engine.
std::vector<Collider2D*>& LiveColliders() {
  static std::vector<Collider2D*> live;
  return live;
}

Pose2D PoseOf(const Transform& transform) {
  const Vector3 position = transform.position();
  const Vector3 scale = transform.lossyScale();
  return Pose2D{{position.x, position.y}, EulerAngleZ(transform.rotation()), {scale.x, scale.y}};
}

}  // namespace

// The world collider, synced values and live index keep their defaults, so a copy never claims the
// original's shape or list place.
Collider2D::Collider2D(const Collider2D& other)
    : Behaviour(other), offset_(other.offset_), isTrigger_(other.isTrigger_) {}

// A pointer left in the live list would dangle at the next sync; removal does nothing if it
// already happened.
Collider2D::~Collider2D() { RemoveFromLive(); }

void Collider2D::SetIsTrigger(bool isTrigger) {
  isTrigger_ = isTrigger;
  if (PhysicsWorld2D* world = shapeWorld()) world->SetTrigger(colliderId(), isTrigger);
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  if (PhysicsWorld2D* world = shapeWorld()) world->SetOffset(colliderId(), offset);
}

Bounds Collider2D::bounds() const {
  const Vector3 position = transform().position();
  PhysicsWorld2D* world = shapeWorld();
  if (world == nullptr) return Bounds(position, Vector3(0.0f));
  const Bounds2D box = world->GetBounds(colliderId());
  const Vector2 center = box.center();
  const Vector2 size = box.size();
  return Bounds({center.x, center.y, position.z}, {size.x, size.y, 0.0f});
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  if (PhysicsWorld2D* world = shapeWorld()) return world->OverlapPoint(colliderId(), point);
  return false;
}

Collider2D* Collider2D::FromColliderId(ColliderId id) {
  PhysicsWorld2D& world = Physics2D::defaultWorld();
  if (!world.IsValid(id)) return nullptr;
  // The cast matches Awake, which stores the pointer as a Collider2D* and not as the derived type.
  return static_cast<Collider2D*>(world.GetUserData(id));
}

void Collider2D::StageMovedColliders([[maybe_unused]] PhysicsWorld2D& world) {
  for (Collider2D* collider : LiveColliders()) {
    assert(collider->shapeWorld() == &world);
    collider->StageIfMoved();
  }
}

void Collider2D::Awake() {
  ColliderDef def;
  def.pose = PoseOf(transform());
  def.layer = gameObject().layer();
  def.isTrigger = isTrigger_;
  def.enabled = false;  // OnEnable turns it on
  def.userData = static_cast<void*>(this);
  PhysicsWorld2D& world = Physics2D::defaultWorld();
  world.SetBeforeSyncHook(&StageMovedColliders);
  shape_ = UniqueCollider(world, CreateShape(world, def));
  // The shape was just made with this pose and layer, so recording them keeps the first
  // StageIfMoved from sending them again.
  syncedVersion_ = transform().version();
  syncedLayer_ = def.layer;
}

void Collider2D::OnEnable() {
  if (!shape_) return;
  StageIfMoved();  // it may have moved while it was off
  shape_.world()->SetEnabled(colliderId(), true);
  AddToLive();
}

void Collider2D::OnDisable() {
  if (!shape_) return;
  shape_.world()->SetEnabled(colliderId(), false);
  RemoveFromLive();
}

void Collider2D::OnDestroy() {
  // Leaves the list before the shape goes, because StageIfMoved dereferences the shape's world for
  // each listed collider.
  RemoveFromLive();
  shape_.reset();
}

void Collider2D::StageIfMoved() {
  PhysicsWorld2D& world = *shape_.world();
  const Transform& placement = transform();
  if (placement.version() != syncedVersion_) {
    syncedVersion_ = placement.version();
    world.SetPose(colliderId(), PoseOf(placement));
  }
  const int layer = gameObject().layer();
  if (layer != syncedLayer_) {
    syncedLayer_ = layer;
    world.SetLayer(colliderId(), layer);
  }
}

void Collider2D::AddToLive() {
  if (liveIndex_ != kNotLive) return;
  std::vector<Collider2D*>& live = LiveColliders();
  liveIndex_ = live.size();
  live.push_back(this);
}

void Collider2D::RemoveFromLive() {
  if (liveIndex_ == kNotLive) return;
  std::vector<Collider2D*>& live = LiveColliders();
  assert(live[liveIndex_] == this);
  // Constant-time removal: the last entry fills the gap and learns its new index. Removing a from
  // [a, b, c] leaves [c, b], with c at 0. If this is the last entry it overwrites itself, so
  // liveIndex_ may be cleared only at the end.
  live[liveIndex_] = live.back();
  live[liveIndex_]->liveIndex_ = liveIndex_;
  live.pop_back();
  liveIndex_ = kNotLive;
}

}  // namespace fm
