// Physics layers: 32 numbered layers with project-wide names, and masks of them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace fm {

/// A set of physics layers as a bit mask; also the home of the project's layer names.
struct LayerMask {
    /// Number of layers.
    static constexpr int kLayerCount = 32;
    /// Layer every object starts on; named "Default".
    static constexpr int kDefaultLayer = 0;

    std::int32_t value = 0;  ///< Bit n set when layer n is in the mask.

    constexpr LayerMask() = default;
    /// A mask from its bits.
    constexpr LayerMask(std::int32_t bits) : value(bits) {}  // NOLINT: masks read as integers

    /// Layer with the given name, or -1 when no layer has it (the empty name included).
    static int NameToLayer(std::string_view name);
    /// Name of a layer; empty for unnamed or out-of-range layers.
    static std::string_view LayerToName(int layer);
    /// Names a layer (project setup); layer must lie in [0, kLayerCount).
    static void SetLayerName(int layer, std::string_view name);
    /// Restores the initial names: only layer 0 is named, "Default".
    static void ResetLayerNames();
    /// Mask of the named layers; names no layer has are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    /// The bit of a layer; 0 for a layer outside [0, kLayerCount) such as NameToLayer's -1.
    static constexpr std::int32_t LayerBit(int layer) {
        return layer >= 0 && layer < kLayerCount
                   ? static_cast<std::int32_t>(std::uint32_t{1} << static_cast<unsigned>(layer))
                   : 0;
    }

    /// Whether the layer is in the mask.
    constexpr bool Contains(int layer) const { return (value & LayerBit(layer)) != 0; }

    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace fm
