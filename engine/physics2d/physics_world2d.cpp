/*
 * Keeps colliders in reusable slots and answers overlap queries over them. An id pairs a slot
 * index with a generation, so a reused slot can be told from its former owner. A new pose is only
 * staged: queries work from the frame and bounds, which SyncTransforms derives from it. Changes
 * mark the broadphase dirty, and the next world query rebuilds it before running exact shape tests
 * on what it returns. Hits go into one shared buffer, so each query must copy its ids out before
 * the next begins.
 */
#include "engine/physics2d/physics_world2d.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace fm {

// --- Creation and handles ------------------------------------------------------------------

ColliderId PhysicsWorld2D::CreateCircleCollider(Vector2 offset, float radius, const ColliderDef& def) {
    return Create(ColliderShape::Circle(offset, radius), def);
}

ColliderId PhysicsWorld2D::CreateBoxCollider(Vector2 offset, Vector2 size, const ColliderDef& def) {
    return Create(ColliderShape::Box(offset, size), def);
}

ColliderId PhysicsWorld2D::CreatePolygonCollider(std::span<const std::vector<Vector2>> paths,
                                                 Vector2 offset, const ColliderDef& def) {
    return Create(ColliderShape::Polygon(paths, offset), def);
}

// Takes the most recently freed slot if there is one, else appends a record. The pose in def takes
// effect at once, without a SyncTransforms, because frame and bounds are computed here.
ColliderId PhysicsWorld2D::Create(ColliderShape shape, const ColliderDef& def) {
    assert(def.layer >= 0 && def.layer < LayerMask::kLayerCount);
    std::uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_records.size());
        _records.emplace_back();
    }
    Record& record = _records[index];
    record.shape = std::move(shape);
    record.pose = def.pose;
    record.frame = ShapeFrame::FromPose(def.pose);
    record.bounds = record.shape.Bounds(record.frame);
    // Slots are recycled, so the index says nothing about age; this counter is what world queries
    // sort by.
    record.order = _nextOrder++;
    record.userData = def.userData;
    record.layer = def.layer;
    record.alive = true;
    record.isTrigger = def.isTrigger;
    record.enabled = def.enabled;
    // A reused slot may still be listed in _pendingPoses from its former owner; with the flag
    // cleared, SyncTransforms passes over that stale entry.
    record.posePending = false;
    ++_liveCount;
    _broadphaseDirty = true;
    // Queries and synchronisation never hold more entries than there are records, so growing
    // these here keeps the per-frame paths free of allocation.
    if (_hits.size() < _records.size()) _hits.resize(_records.size());
    _pendingPoses.reserve(_records.size());
    _broadphaseBoxes.reserve(_records.size());
    return {index, record.generation};
}

// Frees the slot for reuse. Raising the generation means ids handed out earlier no longer match
// the record, even once a new collider occupies the same index. The emptied shape releases the old
// geometry now rather than at reuse.
void PhysicsWorld2D::DestroyCollider(ColliderId id) {
    Record& record = MutableRecordOf(id);
    record.alive = false;
    record.shape = ColliderShape{};
    record.userData = nullptr;
    ++record.generation;
    GeometryChanged();
    _freeSlots.push_back(id.index);
    --_liveCount;
    _broadphaseDirty = true;
}

// --- Pose and synchronisation ------------------------------------------------------------

void PhysicsWorld2D::SetPose(ColliderId id, const Pose2D& pose) {
    Record& record = MutableRecordOf(id);
    record.pose = pose;
    if (!record.posePending) {
        record.posePending = true;
        _pendingPoses.push_back(id.index);
    }
}

const Pose2D& PhysicsWorld2D::GetPose(ColliderId id) const { return RecordOf(id).pose; }

void PhysicsWorld2D::SyncTransforms() {
    // The callback runs before the loop, so poses it stages are applied in this same call.
    if (_beforeSync != nullptr) _beforeSync(*this);
    for (std::uint32_t index : _pendingPoses) {
        Record& record = _records[index];
        // Skips slots destroyed since staging, and repeated entries: if a slot is staged,
        // destroyed, reused and staged again, it is listed twice, and the first visit clears the
        // flag for the second.
        if (!record.alive || !record.posePending) continue;
        record.posePending = false;
        // The frame comes first, since the bounds are computed from it.
        record.frame = ShapeFrame::FromPose(record.pose);
        record.bounds = record.shape.Bounds(record.frame);
        _broadphaseDirty = true;
        GeometryChanged();
    }
    _pendingPoses.clear();
}

// --- Properties and geometry ---------------------------------------------------------------

// Layer, trigger flag and enabled flag are filed with the broadphase's boxes.

void PhysicsWorld2D::SetLayer(ColliderId id, int layer) {
    assert(layer >= 0 && layer < LayerMask::kLayerCount);
    MutableRecordOf(id).layer = layer;
    _broadphaseDirty = true;
}

void PhysicsWorld2D::SetTrigger(ColliderId id, bool isTrigger) {
    MutableRecordOf(id).isTrigger = isTrigger;
    _broadphaseDirty = true;
}

void PhysicsWorld2D::SetEnabled(ColliderId id, bool enabled) {
    MutableRecordOf(id).enabled = enabled;
    _broadphaseDirty = true;
}

// Every shape setter must end here, or the broadphase would go on culling with the old bounds. The
// current frame is used, so a pose still staged stays unapplied.
void PhysicsWorld2D::ShapeChanged(Record& record) {
    record.bounds = record.shape.Bounds(record.frame);
    _broadphaseDirty = true;
    GeometryChanged();
}

void PhysicsWorld2D::SetOffset(ColliderId id, Vector2 offset) {
    Record& record = MutableRecordOf(id);
    record.shape.SetOffset(offset);
    ShapeChanged(record);
}

void PhysicsWorld2D::SetCircleRadius(ColliderId id, float radius) {
    Record& record = MutableRecordOf(id);
    record.shape.SetRadius(radius);
    ShapeChanged(record);
}

void PhysicsWorld2D::SetBoxSize(ColliderId id, Vector2 size) {
    Record& record = MutableRecordOf(id);
    record.shape.SetSize(size);
    ShapeChanged(record);
}

void PhysicsWorld2D::SetPolygonPaths(ColliderId id, std::span<const std::vector<Vector2>> paths) {
    Record& record = MutableRecordOf(id);
    record.shape.polygon().SetPaths(paths);
    ShapeChanged(record);
}

void PhysicsWorld2D::SetPolygonPathCount(ColliderId id, int count) {
    Record& record = MutableRecordOf(id);
    record.shape.polygon().SetPathCount(count);
    ShapeChanged(record);
}

void PhysicsWorld2D::SetPolygonPath(ColliderId id, int index, std::span<const Vector2> points) {
    Record& record = MutableRecordOf(id);
    record.shape.polygon().SetPath(index, points);
    ShapeChanged(record);
}

// --- Queries on one collider ---------------------------------------------------------------

bool PhysicsWorld2D::OverlapPoint(ColliderId id, Vector2 point) const {
    const Record& record = RecordOf(id);
    return record.shape.OverlapPoint(record.frame, point);
}

Vector2 PhysicsWorld2D::ComputeClosestPoint(ColliderId id, Vector2 point) const {
    const Record& record = RecordOf(id);
    return record.shape.ClosestPoint(record.frame, point);
}

// --- World queries -------------------------------------------------------------------------

namespace {

// Broadphase boxes are grown by a hair so that rounding in the box of a turned shape never culls a
// disc that the exact test would find touching it.
Bounds2D WithRoundingMargin(const Bounds2D& box) {
    // The margin scales with the largest coordinate, as float rounding does: a box reaching 200
    // grows by 0.002 on each side. The floor of 1 keeps the margin at 1e-5 or more near the
    // origin.
    const float magnitude = std::max({std::abs(box.min.x), std::abs(box.min.y),
                                      std::abs(box.max.x), std::abs(box.max.y), 1.0f});
    const float margin = magnitude * 1e-5f;
    return {box.min - Vector2{margin, margin}, box.max + Vector2{margin, margin}};
}

}  // namespace

void PhysicsWorld2D::RebuildBroadphase() {
    _broadphaseDirty = false;
    _broadphaseBoxes.clear();
    for (std::uint32_t i = 0; i < _records.size(); ++i) {
        const Record& record = _records[i];
        // Disabled colliders and empty shapes get no box, so world queries cannot find them.
        if (!record.alive || !record.enabled || record.shape.empty()) continue;
        _broadphaseBoxes.push_back({WithRoundingMargin(record.bounds), i,
                                    static_cast<std::uint32_t>(LayerMask::LayerBit(record.layer)), record.isTrigger});
    }
    _broadphase.Build(_broadphaseBoxes);
}

// Runs the exact test on each record the broadphase returns for the box and filter, leaves the
// hits in _hits sorted by creation order, and returns their number.
template <class Test>
std::size_t PhysicsWorld2D::Collect(const Bounds2D& box, const ContactFilter2D& filter, Test&& test) {
    RebuildBroadphaseIfNeeded();
    // Sized for every record at creation, so hits are written by index.
    Hit* const hits = _hits.data();
    std::size_t found = 0;
    _broadphase.Query(box, BroadphaseFilter(filter), [&](std::uint32_t index) {
        const Record& record = _records[index];
        if (test(record, index)) hits[found++] = {record.order, index};
    });
    // Creation order; a handful of hits at most, so insertion sort.
    for (std::size_t i = 1; i < found; ++i) {
        // Slots 0, 1, 2 hold orders 0, 1, 2; if slot 0 is destroyed and reused, it gets order 3,
        // and the sorted hits read slots 1, 2, 0.
        const Hit hit = hits[i];
        std::size_t j = i;
        for (; j > 0 && hits[j - 1].order > hit.order; --j) hits[j] = hits[j - 1];
        hits[j] = hit;
    }
    return found;
}

// Copies ids out of _hits, which must still hold the latest Collect. With 5 hits and room for 3,
// the three oldest colliders are written and 3 is returned, not 5.
int PhysicsWorld2D::WriteIds(std::size_t found, std::span<ColliderId> results) const {
    const std::size_t count = std::min(found, results.size());
    for (std::size_t i = 0; i < count; ++i) results[i] = {_hits[i].index, _records[_hits[i].index].generation};
    return static_cast<int>(count);
}

// Collects the colliders meeting the circle and, as a by-product, remembers the closest points the
// exact tests yield, together with the point and geometry version they belong to.
std::size_t PhysicsWorld2D::CollectCircle(Vector2 point, float radius, const ContactFilter2D& filter) {
    assert(radius >= 0.0f);
    const Bounds2D box = Bounds2D::FromCenterExtents(point, {radius, radius});
    _rememberedVersion = _geometryVersion;
    _rememberedPoint = point;
    std::size_t remembered = 0;
    const std::size_t found = Collect(box, filter, [&](const Record& record, std::uint32_t index) {
        // Once the remembered slots are full, further colliders are still tested, but with null in
        // place of a closest point to fill.
        RememberedClosestPoint* slot = remembered < kRememberedClosestPoints ? &_remembered[remembered] : nullptr;
        if (!record.shape.OverlapCircle(record.frame, point, radius, slot != nullptr ? &slot->closest : nullptr)) {
            return false;
        }
        if (slot != nullptr) {
            // The slot is claimed only on a hit; after a miss the next collider tested reuses it.
            // Entries therefore follow the broadphase's visiting order, not creation order.
            slot->id = {index, record.generation};
            ++remembered;
        }
        return true;
    });
    _rememberedCount = remembered;
    return found;
}

int PhysicsWorld2D::OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter,
                                  std::span<ColliderId> results) {
    return WriteIds(CollectCircle(point, radius, filter), results);
}

int PhysicsWorld2D::OverlapPoint(Vector2 point, const ContactFilter2D& filter,
                                 std::span<ColliderId> results) {
    // A box of zero size serves as the broadphase query. The remembered closest points are left
    // untouched.
    return WriteIds(Collect({point, point}, filter, [&](const Record& record, std::uint32_t) {
        return record.shape.OverlapPoint(record.frame, point);
    }), results);
}

}  // namespace fm
