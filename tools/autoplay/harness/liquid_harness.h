// LiquidHarness: a DEVELOPMENT HARNESS for tuning the bot without the game. It steps the real
// liquid solver with a collider pass over the real 2D collider queries, turns the level and
// the liquid as the game's RotateLevel does, moves rotors and paddles, strikes out checkpoint
// cells, and counts collectible contacts by the game's rules. It stands in for the game only
// while the game is being written; the bot proper plays the game through its drag area.
//
// Simplifications: collectibles do not bob; the generated coins of a coins level lie on a grid
// over the bounds of the maze's outline (the game uses its picture's); everything else follows the game's frame as described for the liquid, the camera and
// the level. The solver keeps process-wide state, so one harness runs at a time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics2d/physics_world2d.h"
#include "fluid/solver/fluid_records.h"
#include "level/autoplay/autoplay_strategy.h"
#include "level/autoplay/check_point_grid.h"
#include "level/autoplay/level_map.h"
#include "level/autoplay/screen_view.h"

namespace fm::autoplay::harness {

/// How a level is set up in the harness.
struct HarnessOptions {
  std::uint32_t seed = 1;               ///< Seed of the emitter's sampling.
  bool quest = true;                    ///< Play crystals as a quest (when the level has any).
  bool keyLevel = true;                 ///< Keep the key in the level.
  bool coinsLevel = false;              ///< A coins level: coins on a grid over the maze, no key.
  float screenWidth = 1080.0f;          ///< Screen size in pixels.
  float screenHeight = 1920.0f;
  Vector2 cameraPosition{0.0f, 0.0f};   ///< The camera's default position.
};

/// One level's liquid, maze and collectibles, stepped frame by frame; it keeps the record of the
/// cells reached, as the game does.
class LiquidHarness final : public CellRecord {
 public:
  /// Sets the level up at rest and fills the emitter region with liquid.
  LiquidHarness(const LevelMap& map, HarnessOptions options = {});
  LiquidHarness(const LiquidHarness&) = delete;
  LiquidHarness& operator=(const LiquidHarness&) = delete;

  /// Turns the level and the liquid about the pivot, as the game does for a drag.
  void RotateLevel(float degrees);
  /// One frame: the liquid step with its collider passes, pieces, camera, checkpoints, items.
  void Step();

  /// Whether a checkpoint cell is still to reach.
  bool IsUndone(CheckPointGrid::CellPos cell) const override { return grid_.HasCell(cell); }
  /// The level root's pose now.
  const LevelPose& pose() const { return pose_; }
  /// Live particle positions, world.
  std::span<const Vector2> particlePositions() const { return positions_; }
  /// Collectibles the bot should go for now (the crystal on show, coins, the key).
  std::span<const WantedItem> wantedItems() const { return wanted_; }
  /// Whether the level completes through its crystals.
  bool questLevel() const { return quest_; }
  /// The camera as the drag area sees it this frame.
  ScreenView view() const { return view_; }
  /// The world point at the screen centre before the first frame.
  Vector2 centerOfScreen() const { return centerOfScreen_; }

  /// Whether the level has completed.
  bool completed() const { return completed_; }
  /// Frames stepped.
  int frames() const { return frames_; }
  /// Progress as the level HUD shows it.
  int progress() const;
  /// Particles outside the maze's outline or inside solid ground now.
  int CountLost();
  /// Coins and hidden coins collected.
  int coinsCollected() const { return Collected(coins_) + Collected(hiddenCoins_); }
  /// Keys collected.
  int keysCollected() const { return Collected(key_); }
  /// Crystals collected.
  int crystalsCollected() const { return Collected(crystals_); }

 private:
  struct Piece {
    ColliderId collider;
    Vector2 position;  // world
    float rotation;    // world, degrees
    std::size_t waypoint = 0;
    Vector2 target{0.0f};      // waypoint being approached
    float targetOrient = 0.0f;  // its orientation, degrees
  };
  struct Item {
    LevelItem item;
    int needed = 0;        // contacts in one pass (or in all, for crystals)
    int contacts = 0;
    bool collected = false;
    bool cumulative = false;
  };

  static int Collected(const std::vector<Item>& items);
  void Emit();
  void AddCoins();
  void HalfStep(float dt);
  void ResolveCollisions();
  void MoveParticleOutsideCollider(FluidParticle& particle, ColliderId collider);
  void CountContacts(std::vector<Item>& items, bool onlyShown);
  void MovePieces();
  void UpdateCamera();
  void UpdateItems();
  void SyncPoses();
  Vector2 AveragePosition() const;

  const LevelMap& map_;
  HarnessOptions options_;
  FluidSimulationPars pars_;
  std::vector<FluidParticle> particles_;
  std::vector<FluidPair> pairs_;
  std::int32_t particlesCount_ = 0;
  std::int32_t pairsCount_ = 0;
  PhysicsWorld2D world_;
  ColliderId level_;
  std::vector<Piece> pieces_;
  std::vector<ColliderId> hits_;
  LevelPose pose_;
  CheckPointGrid grid_;
  std::vector<Item> coins_;
  std::vector<Item> hiddenCoins_;
  std::vector<Item> crystals_;
  std::vector<Item> key_;  // none, or the level's key
  std::size_t shownCrystal_ = 0;
  int crystalShowFrame_ = 0;
  bool quest_ = false;
  bool playing_ = false;
  bool completed_ = false;
  int frames_ = 0;
  ScreenView view_;
  Vector2 centerOfScreen_{0.0f};
  Vector2 lastFluidAverage_{0.0f};
  std::vector<Vector2> positions_;
  std::vector<WantedItem> wanted_;
};

}  // namespace fm::autoplay::harness
