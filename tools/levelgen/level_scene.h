// The level scene file and the channel-graph sidecar, as JSON text.
#pragma once

#include <string>

#include "tools/levelgen/json_text.h"
#include "tools/levelgen/level.h"

namespace levelgen {

/// World position of the level root.
inline constexpr double kRootX = 0, kRootY = 20;

/// File name of the maze picture.
std::string PictureName(const Level& level);
/// File name of the picture of piece k.
std::string PiecePictureName(const Level& level, size_t k);
/// The scene document (see assets/levels/FORMAT.md).
Json SceneJson(const Level& level);
/// The channel-graph sidecar document (see tools/levelgen/README.md).
Json GraphJson(const Level& level);

}  // namespace levelgen
