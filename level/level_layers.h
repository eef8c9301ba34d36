// The physics layers that level scene files name. The table must match the 2D physics layer
// names (LayerMask::NameToLayer) so that a layer read from a file is the layer the collider
// queries filter on.
#pragma once

#include <optional>
#include <string_view>

namespace fm {

/// Layer of every object that names none.
inline constexpr int kDefaultLayer = 0;
/// Solid walls: the maze and its moving pieces.
inline constexpr int kCollidersLayer = 8;
/// Coins, keys and crystals.
inline constexpr int kCollectablesLayer = 9;

/// The layer index named `name` ("Default", "Colliders", "Collectables"; exact spelling), or
/// nothing for a name the game does not use.
std::optional<int> LevelLayerFromName(std::string_view name);
/// The name of layer `layer`; empty for a layer with no name.
std::string_view LevelLayerName(int layer);
/// The known layer names, comma-separated, for messages.
std::string_view LevelLayerNames();

}  // namespace fm
