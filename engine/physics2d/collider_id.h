// Weak handles to colliders of a PhysicsWorld2D.
#pragma once

#include <cstdint>
#include <functional>

namespace fm {

/// A weak handle to a collider: stays comparable after the collider is gone, and then reads as
/// invalid to its world (the slot's generation has moved on).
struct ColliderId {
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;  ///< Index of the null handle.

    std::uint32_t index = kNoIndex;  ///< Slot in the world.
    std::uint32_t generation = 0;    ///< Generation of the slot when the collider was made.

    /// Whether this is the null handle (never valid in any world).
    constexpr bool IsNull() const { return index == kNoIndex; }

    constexpr bool operator==(const ColliderId&) const = default;
};

}  // namespace fm

/// Hashing so that handles can key maps.
template <>
struct std::hash<fm::ColliderId> {
    std::size_t operator()(const fm::ColliderId& id) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{id.generation} << 32) | id.index);
    }
};
