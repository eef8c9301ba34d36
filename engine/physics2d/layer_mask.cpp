/*
 * Keeps one table of layer names for the whole program, indexed by layer number, through which
 * names are looked up, changed and turned into masks.
 */
#include "engine/physics2d/layer_mask.h"

#include <array>
#include <cassert>
#include <string>

namespace fm {

namespace {

std::array<std::string, LayerMask::kLayerCount>& LayerNames() {
    // Built on the first call; entries after index 0 start as empty strings, meaning unnamed.
    static std::array<std::string, LayerMask::kLayerCount> names = {"Default"};
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Otherwise an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    // If two layers share a name, the lowest number wins.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (names[static_cast<std::size_t>(layer)] == name) return layer;
    }
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    // The view points into the table, so renaming this layer or resetting the names can invalidate
    // it.
    return LayerNames()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    assert(layer >= 0 && layer < kLayerCount);
    LayerNames()[static_cast<std::size_t>(layer)] = name;
}

void LayerMask::ResetLayerNames() {
    auto& names = LayerNames();
    names.fill({});
    names[kDefaultLayer] = "Default";
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) mask.value |= LayerBit(NameToLayer(name));
    return mask;
}

}  // namespace fm
