// AutoplayStrategy: how the bot decides, frame by frame, which way to turn the maze.
//
// The liquid always falls along world −y and the maze turns with the liquid in it, so with the
// level at angle θ gravity runs along the level-space direction (−sin θ, −cos θ).
// The bot steers the largest blob of liquid:
//   1. it keeps its own copy of the checkpoint grid, struck out from the particle positions;
//   2. it picks a target: the collectible or unreached checkpoint cell nearest to the liquid
//      along the channels (keeping its current target unless another is clearly nearer);
//   3. it plans the route along the channel graph and looks a little way ahead along it;
//   4. it turns the level toward the angle that makes the way from the liquid to that point
//      point straight down, at a capped speed so that the liquid has time to flow.
// When nothing has been gained for a while it sets the target aside for some time, shakes the
// maze, and tries the next one. Everything is deterministic: the same observations give the
// same actions.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "level/autoplay/channel_graph.h"
#include "level/autoplay/check_point_grid.h"
#include "level/autoplay/level_map.h"
#include "level/autoplay/liquid_body.h"
#include "level/autoplay/maze_geometry.h"

namespace fm::autoplay {

/// The game's own record of the checkpoint cells still to reach, when it offers one.
class CellRecord {
 public:
  virtual ~CellRecord() = default;
  /// Whether the cell still holds checkpoints not reached.
  virtual bool IsUndone(CheckPointGrid::CellPos cell) const = 0;
};

/// A collectible the bot still wants, where it is now.
struct WantedItem {
  Vector2 world{0.0f};  ///< World position.
};

/// What the bot sees of the game in one frame.
struct Observation {
  LevelPose level;                      ///< The level root's current world pose.
  std::span<const Vector2> particles;   ///< Live particle positions, world.
  std::span<const WantedItem> items;    ///< Collectibles still wanted (crystal on show, coins, key).
  bool itemsOnly = false;               ///< The level completes through its items alone (a quest).
  const CellRecord* cells = nullptr;    ///< The game's cells; without them the bot keeps its own.
};

/// A checkpoint cell as the bot plans with it.
struct TargetCell {
  CheckPointGrid::CellPos pos;  ///< Cell coordinates.
  Vector2 point{0.0f};          ///< A channel point beside its checkpoints, level space.
  GraphPosition place;          ///< Where that point lies on the channel graph.
  bool done = false;            ///< Reached.
};

/// What the bot does in one frame.
struct Action {
  float rotation = 0.0f;  ///< Desired turn of the level this frame, degrees, counter-clockwise.
};

/// Tuning of the strategy.
struct StrategySettings {
  float maxTurnPerFrame = 4.0f;   ///< Fastest turn, degrees per frame.
  float turnGain = 0.3f;          ///< Share of the remaining angle turned each frame.
  float lookAhead = 35.0f;        ///< How far along the route the bot aims, world units.
  float keepTargetMargin = 40.0f; ///< A new target must be this much nearer (world units) to win.
  int stallFrames = 240;          ///< Frames without gain before the target is set aside.
  int setAsideFrames = 900;       ///< Frames a stalled target stays set aside.
  int shakeFrames = 90;           ///< Length of the shake after a stall.
  float shakeAmplitude = 35.0f;   ///< Degrees of the shake's swing.
};

/// The bot's decisions for one level.
class AutoplayStrategy {
 public:
  /// A strategy for the level of `map` (which must outlive it).
  explicit AutoplayStrategy(const LevelMap& map, StrategySettings settings = {});

  /// The turn for this frame, from what is seen now.
  Action Decide(const Observation& observation);

  /// The level angle (degrees) that makes a level-space direction point straight down.
  static float AngleToPointDown(Vector2 levelDirection);
  /// `degrees` brought into (−180, 180].
  static float WrapDegrees(float degrees);

  /// The bot's copy of the checkpoint grid (struck out only when the game keeps no record).
  const CheckPointGrid& grid() const { return grid_; }
  /// Every checkpoint cell of the level, by key, with whether it has been reached.
  const std::map<std::int32_t, TargetCell>& cells() const { return cells_; }
  /// Number of cells not reached yet.
  int undoneCells() const { return undoneCells_; }
  /// The liquid as last seen.
  const LiquidBody& liquid() const { return liquid_; }
  /// Level angle the bot is turning toward.
  float targetAngle() const { return targetAngle_; }
  /// Where the bot is sending the liquid now, level space.
  Vector2 targetPoint() const { return targetPoint_; }
  /// Number of stalls met so far.
  int stalls() const { return stalls_; }

 private:
  // A place the liquid should reach: an unreached cell (key) or a wanted item (index).
  struct Target {
    bool item = false;
    std::int32_t id = 0;
    Vector2 point{0.0f};
    GraphPosition position;
    bool operator==(const Target& other) const { return item == other.item && id == other.id; }
  };

  void GatherTargets(const Observation& observation);
  bool ChooseTarget(const GraphPosition& from, float scale);
  Vector2 AimPoint(const GraphPosition& from, float scale);
  bool SetAside(const Target& target) const;
  void NoteGain(const Observation& observation);
  void UpdateCells(const Observation& observation);

  // A point in the channel beside a wall point, and where it lies on the graph.
  Vector2 ProbeBeside(Vector2 wallPoint) const;
  // Where the liquid is on the graph: its largest blob's centre, or the blob's particle nearest
  // to it when the centre lies in a wall (a blob round a corner).
  GraphPosition LocateLiquid() const;

  const LevelMap& map_;
  StrategySettings settings_;
  MazeGeometry maze_;
  CheckPointGrid grid_;
  LiquidBody liquid_;
  std::map<std::int32_t, TargetCell> cells_;
  int undoneCells_ = 0;
  std::vector<Target> targets_;
  std::vector<float> nodeDistances_;
  std::vector<Vector2> route_;
  std::map<std::int32_t, int> setAsideCells_;          // cell key -> frame it may return
  std::map<std::int32_t, int> setAsideItems_;          // item index -> frame it may return
  Target current_;
  bool haveCurrent_ = false;
  int frame_ = 0;
  int lastGainFrame_ = 0;
  int undoneSeen_ = -1;  // cells
  std::size_t itemsSeen_ = 0;
  int shakeUntil_ = -1;
  int stalls_ = 0;
  float targetAngle_ = 0.0f;
  Vector2 targetPoint_{0.0f};
};

}  // namespace fm::autoplay
