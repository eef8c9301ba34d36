/*
 * Searches one small table in either direction, by exact name or by index. A miss gives an empty
 * result, which the caller has to check.
 */
#include "level/level_layers.h"

#include <array>
#include <utility>

namespace fm {

namespace {

constexpr std::array<std::pair<std::string_view, int>, 3> kLayers = {{
    {"Default", kDefaultLayer},
    {"Colliders", kCollidersLayer},
    {"Collectables", kCollectablesLayer},
}};

}  // namespace

std::optional<int> LevelLayerFromName(std::string_view name) {
  for (const auto& [layerName, layer] : kLayers) {
    if (layerName == name) return layer;
  }
  return std::nullopt;
}

std::string_view LevelLayerName(int layer) {
  for (const auto& [layerName, index] : kLayers) {
    if (index == layer) return layerName;
  }
  return {};
}

// Spelled out separately from kLayers, so a change to the table must be repeated here.
std::string_view LevelLayerNames() { return "Default, Colliders, Collectables"; }

}  // namespace fm
