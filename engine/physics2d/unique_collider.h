// Ownership of one collider: destroys it with the owner, as components own their colliders.
#pragma once

#include "engine/physics2d/physics_world2d.h"

#include <utility>

namespace fm {

/// Move-only owner of a collider in a world; destroying the owner destroys the collider.
class UniqueCollider {
public:
    UniqueCollider() = default;
    /// Takes ownership of a live collider of the world.
    UniqueCollider(PhysicsWorld2D& world, ColliderId id) : _world(&world), _id(id) {}
    UniqueCollider(UniqueCollider&& other) noexcept
        : _world(std::exchange(other._world, nullptr)), _id(std::exchange(other._id, {})) {}
    UniqueCollider& operator=(UniqueCollider&& other) noexcept {
        if (this != &other) {
            reset();
            _world = std::exchange(other._world, nullptr);
            _id = std::exchange(other._id, {});
        }
        return *this;
    }
    UniqueCollider(const UniqueCollider&) = delete;
    UniqueCollider& operator=(const UniqueCollider&) = delete;
    ~UniqueCollider() { reset(); }

    /// Destroys the owned collider, if any.
    void reset() {
        if (_world != nullptr && _world->IsValid(_id)) _world->DestroyCollider(_id);
        _world = nullptr;
        _id = {};
    }
    /// Handle of the owned collider (null when none).
    ColliderId id() const { return _id; }
    /// World of the owned collider (null when none).
    PhysicsWorld2D* world() const { return _world; }
    /// Whether a collider is owned.
    explicit operator bool() const { return _world != nullptr; }

private:
    PhysicsWorld2D* _world = nullptr;
    ColliderId _id;
};

}  // namespace fm
