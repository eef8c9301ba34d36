// A world of 2D colliders that answers queries; nothing here moves or simulates anything.
//
// Colliders are records behind weak handles (ColliderId), kept with their creation order so
// that every world query reports in that order. Each record has a pose (position, rotation
// about z, scale) that SetPose stages and SyncTransforms applies, a layer, a trigger flag, an
// enabled flag and an opaque user pointer for the component that owns it. A layer that owns
// colliders (the collider components) registers a before-sync hook, so that every
// SyncTransforms first stages the poses of whatever that layer has seen move.
//
// Sections: creation and handles; pose and synchronisation; properties; geometry; queries on
// one collider; world queries.
#pragma once

#include "engine/physics2d/collider_id.h"
#include "engine/physics2d/collider_shape.h"
#include "engine/physics2d/contact_filter2d.h"
#include "engine/physics2d/shape_grid.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fm {

/// Settings of a new collider.
struct ColliderDef {
    Pose2D pose;                          ///< Initial pose, in effect at once.
    int layer = LayerMask::kDefaultLayer;  ///< Physics layer, in [0, LayerMask::kLayerCount).
    bool isTrigger = false;               ///< Triggers are reported only to filters that ask.
    bool enabled = true;                  ///< Disabled colliders are never reported.
    void* userData = nullptr;             ///< Owner's pointer, handed back untouched.
};

/// The set of colliders and their queries. Single-threaded; queries reuse internal buffers.
class PhysicsWorld2D {
public:
    PhysicsWorld2D() = default;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // --- Creation and handles -------------------------------------------------------------

    /// Creates a circle collider of the radius around the offset (local space).
    ColliderId CreateCircleCollider(Vector2 offset, float radius, const ColliderDef& def = {});
    /// Creates a box collider of the size centred on the offset (local space).
    ColliderId CreateBoxCollider(Vector2 offset, Vector2 size, const ColliderDef& def = {});
    /// Creates a polygon collider from its paths (local space, filled even-odd).
    ColliderId CreatePolygonCollider(std::span<const std::vector<Vector2>> paths,
                                     Vector2 offset = {0.0f, 0.0f}, const ColliderDef& def = {});
    /// Removes a collider; its handle and every copy of it become invalid.
    void DestroyCollider(ColliderId id);
    /// Whether the handle names a live collider of this world.
    bool IsValid(ColliderId id) const {
        return id.index < _records.size() && _records[id.index].alive && _records[id.index].generation == id.generation;
    }
    /// Number of live colliders.
    int colliderCount() const { return _liveCount; }

    // --- Pose and synchronisation ---------------------------------------------------------

    /// Stages a new pose; queries see it after the next SyncTransforms.
    void SetPose(ColliderId id, const Pose2D& pose);
    /// The latest pose set, staged or applied.
    const Pose2D& GetPose(ColliderId id) const;
    /// Runs the before-sync hook, then applies every staged pose, so that queries see the
    /// colliders where they now are.
    void SyncTransforms();

    /// Called first by every SyncTransforms with this world, to stage moved poses.
    using BeforeSyncHook = void (*)(PhysicsWorld2D& world);
    /// Sets the one before-sync hook of this world (null for none).
    void SetBeforeSyncHook(BeforeSyncHook hook) { _beforeSync = hook; }

    // --- Properties -----------------------------------------------------------------------

    /// Kind of geometry.
    ColliderType GetType(ColliderId id) const { return RecordOf(id).shape.type(); }
    /// Physics layer.
    int GetLayer(ColliderId id) const { return RecordOf(id).layer; }
    /// Moves the collider to a layer in [0, LayerMask::kLayerCount).
    void SetLayer(ColliderId id, int layer);
    /// Whether the collider is a trigger.
    bool IsTrigger(ColliderId id) const { return RecordOf(id).isTrigger; }
    /// Makes the collider a trigger or a solid.
    void SetTrigger(ColliderId id, bool isTrigger);
    /// Whether world queries may report the collider.
    bool IsEnabled(ColliderId id) const { return RecordOf(id).enabled; }
    /// Enables or disables the collider for world queries.
    void SetEnabled(ColliderId id, bool enabled);
    /// The owner's pointer given at creation or by SetUserData.
    void* GetUserData(ColliderId id) const { return RecordOf(id).userData; }
    /// Sets the owner's pointer.
    void SetUserData(ColliderId id, void* userData) { MutableRecordOf(id).userData = userData; }

    // --- Geometry (changes take effect at once) -------------------------------------------

    /// Local geometry: offset, radius, size or polygon paths.
    const ColliderShape& GetShape(ColliderId id) const { return RecordOf(id).shape; }
    /// Moves a circle's or box's centre, or a polygon's paths.
    void SetOffset(ColliderId id, Vector2 offset);
    /// Sets a circle's radius.
    void SetCircleRadius(ColliderId id, float radius);
    /// Sets a box's size.
    void SetBoxSize(ColliderId id, Vector2 size);
    /// Replaces all paths of a polygon (one rebuild; prefer it to path-by-path edits).
    void SetPolygonPaths(ColliderId id, std::span<const std::vector<Vector2>> paths);
    /// Sets the number of a polygon's paths.
    void SetPolygonPathCount(ColliderId id, int count);
    /// Replaces one path of a polygon.
    void SetPolygonPath(ColliderId id, int index, std::span<const Vector2> points);

    // --- Queries on one collider (applied pose; enabled or not) ---------------------------

    /// World-space bounding box.
    Bounds2D GetBounds(ColliderId id) const { return RecordOf(id).bounds; }
    /// Whether the world point lies in the collider's solid area.
    bool OverlapPoint(ColliderId id, Vector2 point) const;
    /// Nearest point of the solid area to the world point; the point itself when inside.
    /// Free for the colliders that the last OverlapCircle at the same point reported.
    Vector2 ClosestPoint(ColliderId id, Vector2 point) const {
        // Inline: the liquid asks right after the disc query, for each solid collider it found.
        if (_rememberedVersion == _geometryVersion && point == _rememberedPoint) {
            for (std::size_t i = 0; i < _rememberedCount; ++i) {
                if (_remembered[i].id == id) return _remembered[i].closest;
            }
        }
        return ComputeClosestPoint(id, point);
    }

    // --- World queries ------------------------------------------------------------------

    /// Colliders passing the filter whose solid area meets the closed disc, in creation order,
    /// at most results.size() of them; returns how many were written.
    int OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter,
                      std::span<ColliderId> results);
    /// OverlapCircle giving the user pointers, as Owner*, of the colliders it would report (at
    /// most results.size() of them), leaving out those without one; returns how many were
    /// written. Inline, so that a caller's loop over many discs pays no call for the copy.
    template <class Owner>
    int OverlapCircleUserData(Vector2 point, float radius, const ContactFilter2D& filter,
                              std::span<Owner*> results) {
        const std::size_t count = std::min(CollectCircle(point, radius, filter), results.size());
        std::size_t written = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (void* userData = _records[_hits[i].index].userData) results[written++] = static_cast<Owner*>(userData);
        }
        return static_cast<int>(written);
    }
    /// Colliders passing the filter whose solid area holds the point, as OverlapCircle.
    int OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::span<ColliderId> results);

private:
    struct Record {
        ColliderShape shape;
        ShapeFrame frame;  // applied pose
        Pose2D pose;       // latest pose set
        Bounds2D bounds;   // world bounds in the applied pose
        std::uint64_t order = 0;
        void* userData = nullptr;
        std::uint32_t generation = 0;
        int layer = LayerMask::kDefaultLayer;
        bool alive = false;
        bool isTrigger = false;
        bool enabled = true;
        bool posePending = false;
    };
    struct Hit {
        std::uint64_t order;
        std::uint32_t index;
    };
    // The liquid asks for the colliders around a particle and then for the nearest point of
    // each; the circle test finds that point on the way, and it is kept for the asking.
    struct RememberedClosestPoint {
        ColliderId id;  // a stale handle never matches: its generation has moved on
        Vector2 closest;
    };
    static constexpr std::size_t kRememberedClosestPoints = 8;

    ColliderId Create(ColliderShape shape, const ColliderDef& def);
    void GeometryChanged() { ++_geometryVersion; }
    // Inline: every property read goes through them.
    const Record& RecordOf(ColliderId id) const {
        assert(IsValid(id));
        return _records[id.index];
    }
    Record& MutableRecordOf(ColliderId id) {
        assert(IsValid(id));
        return _records[id.index];
    }
    void ShapeChanged(Record& record);
    void RebuildBroadphaseIfNeeded() {
        if (_broadphaseDirty) RebuildBroadphase();
    }
    void RebuildBroadphase();
    // Hits passing `test` among the broadphase's candidates for the box, left in _hits in
    // creation order; returns how many.
    template <class Test>
    std::size_t Collect(const Bounds2D& box, const ContactFilter2D& filter, Test&& test);
    // Collect for a disc, remembering the nearest points found on the way.
    std::size_t CollectCircle(Vector2 point, float radius, const ContactFilter2D& filter);
    // ClosestPoint from the geometry.
    Vector2 ComputeClosestPoint(ColliderId id, Vector2 point) const;
    // Writes the handles of the first hits; returns how many.
    int WriteIds(std::size_t found, std::span<ColliderId> results) const;
    static ShapeGrid::Filter BroadphaseFilter(const ContactFilter2D& filter) {
        return {filter.useLayerMask ? static_cast<std::uint32_t>(filter.layerMask.value) : ~0u, filter.useTriggers};
    }

    std::vector<Record> _records;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<std::uint32_t> _pendingPoses;
    BeforeSyncHook _beforeSync = nullptr;
    std::uint64_t _nextOrder = 0;
    int _liveCount = 0;
    bool _broadphaseDirty = false;
    ShapeGrid _broadphase;
    std::vector<ShapeGrid::Box> _broadphaseBoxes;
    std::vector<Hit> _hits;
    std::uint64_t _geometryVersion = 0;  // bumped whenever any collider's world shape changes
    std::uint64_t _rememberedVersion = ~std::uint64_t{0};
    Vector2 _rememberedPoint{0.0f, 0.0f};
    std::size_t _rememberedCount = 0;
    RememberedClosestPoint _remembered[kRememberedClosestPoints];
};

}  // namespace fm
