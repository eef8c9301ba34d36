// Checks a written level scene against what the game and the liquid need: simple closed
// outlines, channels at least 30 wide, a start region inside the channels, every outline
// within reach of the liquid, collectibles in reachable channel spots, pieces that can never
// seal a channel.
#pragma once

#include <string>
#include <vector>

#include "tools/levelgen/json_text.h"

namespace levelgen {

/// What a check measured, for reports and tests.
struct LevelCheckReport {
  std::vector<std::string> problems;  ///< empty when the level passes
  double emitterArea = 0;             ///< world square units
  int vertices = 0;                   ///< points of every collider path
  int checkpoints = 0;
  int crystals = 0;
  int coins = 0;
  int hiddenSprites = 0;
  int pieces = 0;
  bool key = false;
  std::string cameraType;
};

/// Narrowest channel width accepted by the check (world units); the raster it measures on
/// has half-unit cells, so this sits half a unit under the liquid's 30.
inline constexpr double kCheckedMinWidth = 29.5;

/// Checks a scene document; `quest` says whether the level is a quest level.
LevelCheckReport CheckLevelScene(const Json& scene, bool quest);

}  // namespace levelgen
