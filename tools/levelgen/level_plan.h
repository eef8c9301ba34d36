// What a level should be, decided from its place in the play order: camera type, size,
// maze style and the difficulty knobs the maze designer turns.
#pragma once

#include <cstdint>
#include <string>

#include "tools/levelgen/vec2.h"

namespace levelgen {

/// How the camera frames a level.
enum class CameraType { Fixed, ScaleToFit, MoveToFitFluid };
/// The family of maze layouts.
enum class MazeStyle { Path, Grid, Organic, Diagonal, Polar };

/// Pixels of the maze picture per level-space unit (1024 px for a 300-unit maze).
inline constexpr double kPixelsPerUnit = 1024.0 / 300.0;
/// Pixels per unit of the tall pictures of camera-following levels (kept smaller on disk).
inline constexpr double kTallPixelsPerUnit = 768.0 / 300.0;
/// The narrowest channel the designer draws (world units); the liquid needs 30.
inline constexpr double kNarrowWidth = 31.5;

/// Everything the generator decides about a level before drawing its maze.
struct LevelPlan {
  std::string name;
  int position = 0;  ///< 0-based place in the play order
  uint64_t seed = 0;
  CameraType camera = CameraType::Fixed;
  double scale = 1;  ///< root scale; world size = level-space size × scale
  Vec2 size{300, 300};  ///< maze size in world units
  double pixelsPerUnit = kPixelsPerUnit;  ///< of the maze picture, per level-space unit
  MazeStyle style = MazeStyle::Grid;
  int bends = 0;     ///< Path style: bends of the main channel
  int branches = 0;  ///< Path style: dead-end side branches
  double pitch = 60;  ///< target spacing of maze nodes
  double widthMin = 34, widthMax = 40;  ///< channel widths (world units)
  double narrowShare = 0;  ///< share of corridors drawn at the narrow width
  double fill = 0.8;       ///< share of maze nodes the channels visit
  double loopShare = 0;    ///< extra connections per visited node (loops, islands)
  double newestBias = 0.8; ///< corridor growth: 1 = long winding corridors, 0 = bushy
  int rooms = 0;           ///< chambers beside the start chamber
  bool startRoom = false;  ///< the liquid starts in a chamber
  int rotors = 0;          ///< turning pieces (in chambers)
  bool paddle = false;     ///< a gliding paddle in a central chamber
  double pillarChance = 0; ///< chance that a free chamber gets a pillar (island)
  int coins = 0;           ///< hand-placed coins
  int hiddenSprites = 0;
  int crystals = 0;        ///< quest crystals (quest levels only)
  bool quest = false;
  bool gift = false;
  int palette = 0;
};

/// The plan of the level at this play-order position (0-based).
LevelPlan MakeLevelPlan(int position);
/// The camera type's name as level files spell it.
const char* CameraTypeName(CameraType type);
/// The style's name for reports and sidecars.
const char* MazeStyleName(MazeStyle style);

}  // namespace levelgen
