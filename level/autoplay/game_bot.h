// GameBot: the autoplay bot at the controls of the real game. Once a frame, at the input stage,
// it looks at the game as a player would see it (the level's pose, the liquid, the collectibles
// on show, the progress grid), lets the strategy choose a turn and has the drag planner turn it
// into pointer events for the drag area. It never moves the liquid or the level itself.
//
// A level's play runs from the frame the level waits for its first drag until it completes or
// runs out of time; LevelResult then says how it went.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "kit/result.h"
#include "level/autoplay/autoplay_report.h"
#include "level/autoplay/autoplay_strategy.h"
#include "level/autoplay/drag_planner.h"
#include "level/autoplay/level_map.h"
#include "level/autoplay/maze_geometry.h"

namespace fm {
class Fluid;
class Game;
class Key;
}  // namespace fm

namespace fm::autoplay {

/// Plays levels of the running game through pointer input.
class GameBot final : public InputSource {
 public:
  /// Frames a level is left to settle before the first press, as a player looks first.
  static constexpr int kSettleFrames = 15;
  /// Frames of wanted turns that leave the level unturned before the finger is lifted and
  /// pressed again (a press that the drag area did not take).
  static constexpr int kUnansweredFrames = 20;

  /// A bot that reads level maps from `levelsFolder` and plays each level for at most
  /// `maxFrames` frames. An engine must be running.
  GameBot(std::filesystem::path levelsFolder, int maxFrames);
  ~GameBot() override;

  /// Prepares to play the level `name` (in any letter case) once the game has loaded it (the
  /// caller starts the load).
  kit::Status Expect(const std::string& name);
  /// Whether the expected level has been played: completed, or out of time.
  bool finished() const { return finished_; }
  /// How the last level went (valid once finished).
  const LevelResult& result() const { return result_; }

  /// Plans this frame's pointer events (called by the input stage).
  void PumpFrame() override;

 private:
  class GameCells;

  bool LevelReady(const Game& game) const;
  void StartPlaying(Game& game);
  void Play(Game& game);
  void Finish(Game& game, bool completed);
  void Send(const PointerCommand& command);
  void CopyParticles(const Fluid& fluid);
  void GatherItems(const Game& game);
  int CountLost(const Game& game) const;

  std::filesystem::path levelsFolder_;
  int maxFrames_ = 0;
  std::string expected_;
  std::optional<LevelMap> map_;
  MazeGeometry maze_;
  std::unique_ptr<AutoplayStrategy> strategy_;
  std::unique_ptr<DragPlanner> planner_;
  std::unique_ptr<GameCells> cells_;
  Ref<Key> key_;
  bool playing_ = false;
  bool finished_ = true;
  int frames_ = 0;
  int unanswered_ = 0;
  float lastAngle_ = 0.0f;
  bool askedTurn_ = false;
  LevelResult result_;
  std::vector<Vector2> particles_;
  std::vector<WantedItem> items_;
};

}  // namespace fm::autoplay
