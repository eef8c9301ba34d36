// LevelObject: the root behaviour of every level scene, what the game controller sees of a level.
// It puts the level at its fixed place, says how the camera frames it (CameraType), fills coin
// levels with generated coins, removes the key or the quest crystals when the level's role does
// not call for them, runs the quest (crystals collected one after another) and answers queries for
// free positions inside the maze.
//
// A level root carries, beside this behaviour, a SpriteRenderer with the maze picture and a
// PolygonCollider2D whose path 0 is the maze outline and whose later paths are the channel
// outlines (holes of the solid area).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_fields.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace fm {

class Crystal;
class SpriteRenderer;

/// The root behaviour of a level scene.
class LevelObject final : public Behaviour {
 public:
  /// How the camera frames a level.
  enum class CameraType : std::int32_t {
    Fixed = 0,           ///< Camera at its default position, fixed size.
    ScaleToFit = 1,      ///< Camera size times the level's scale; the level keeps its scale at completion.
    MoveToFitFluid = 2,  ///< Camera follows the liquid; the level turns about the liquid's centre.
  };

  /// World position every level root is put at when it is created.
  static constexpr Vector3 kLevelPosition{0.0f, 20.0f, 0.0f};
  /// Contacts each crystal of a quest needs.
  static constexpr std::int32_t kQuestCollectCount = 500;
  /// Seconds between collecting a quest crystal and showing the next one.
  static constexpr float kNextQuestItemDelay = 1.0f;
  /// Grid step factor and wall clearance of generated coins.
  static constexpr int kCoinsSearchStep = 30;
  static constexpr float kCoinsMinDistFromCollider = 1.0f;

  LevelObject() = default;
  LevelObject(const LevelObject& other) = default;

  // --- Fields, in their authored order ------------------------------------------------------

  /// The level's own sprite renderer, taken at creation.
  Ref<SpriteRenderer> _sprite;
  /// How the camera frames this level (authored with the scene).
  CameraType cameraType = CameraType::Fixed;
  /// The quest crystals in child order, captured when the quest starts.
  std::vector<Ref<Crystal>> _questItems;

  // --- Level set-up -------------------------------------------------------------------------

  /// Fills the channels with coins (Stars, or HiddenCoins when use_hidden_coins >= 1).
  void AddCoins();
  /// Destroys the first active Key among the root and its children, if any.
  void RemoveKey();
  /// Destroys every active Crystal among the root and its children.
  void RemoveQuestItems();
  /// Captures the active crystals, hides them all and shows the first; false when there is none.
  bool StartQuest();

  // --- Quest --------------------------------------------------------------------------------

  /// Called by a crystal that has just marked itself collected: shows the next crystal after
  /// kNextQuestItemDelay, or completes the level after the last one.
  void OnQuestItemCollected(Crystal& crystal);
  /// The first quest crystal not yet collected, or null.
  Crystal* GetNextQuestItem() const;
  /// How many quest crystals are collected (0 before the quest starts).
  int GetCollectedQuestItemsCount() const;

  // --- Placement ----------------------------------------------------------------------------

  /// Centre of the world bounds of the collider of the first active FluidEmitter in the level.
  Vector3 GetFluidStartPosition() const;
  /// Adds a crystal from the game's template at the liquid's start, registered as a special
  /// collider and shown with its appearing animation.
  void AddEndLevelCollectable();
  /// Walks the free-position grid with step factor `searchStep` and wall clearance
  /// `minDistFromCollider`, passing every free position (x, y, -1) to `action` in visiting order
  /// (column by column, bottom to top).
  void ForEachNotCollidedPos(int searchStep, float minDistFromCollider,
                             const std::function<void(Vector3)>& action) const;
  /// The free position farthest from `pos` (the first visited wins ties), or
  /// (-3.4028235e38, -3.4028235e38, 0) when there is none.
  Vector3 GetRemoteNotCollidedPos(Vector3 pos) const;
  /// The free position about as far from both points (within 20 units) with the largest sum of
  /// distances, or (-3.4028235e38, -3.4028235e38, 0) when there is none.
  Vector3 GetRemoteNotCollidedPos(Vector3 pos1, Vector3 pos2) const;

  /// The camera type names level files use.
  static std::span<const EnumName<CameraType>> CameraTypeNames();

 protected:
  void Awake() override;
};

/// Asks the game's haptic feedback for a hard pulse, as every collectible does when collected.
void RequestHardHaptic();

}  // namespace fm
