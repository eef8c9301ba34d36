// The project's physics layers that the liquid and the level files name.
#pragma once

#include <string_view>

namespace fm {

/// Layer of solid walls that push particles out.
inline constexpr std::string_view kCollidersLayerName = "Colliders";
/// Layer of coins, keys and crystals.
inline constexpr std::string_view kCollectablesLayerName = "Collectables";
/// Index given to the "Colliders" layer.
inline constexpr int kCollidersLayer = 8;
/// Index given to the "Collectables" layer.
inline constexpr int kCollectablesLayer = 9;

/// Names the project's layers: "Colliders" (8) and "Collectables" (9) beside "Default" (0).
void NameFluidLayers();

}  // namespace fm
