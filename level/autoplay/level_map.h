// LevelMap: what the bot knows of a level before play, read from the level's scene file and its
// channel-graph sidecar (assets/levels/<name>.json and <name>.graph.json, as tools/levelgen
// writes them). Everything is in level space (the space of the root collider's paths) unless a
// field says otherwise.
//
// LoadLevelMap is the loading boundary: a file that cannot be read, is not the expected format
// or lacks what a level must hold is refused with a message naming the file and the place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "kit/result.h"
#include "level/autoplay/channel_graph.h"
#include "level/autoplay/level_pose.h"

namespace fm::autoplay {

/// How the camera frames a level (the level object's camera type).
enum class CameraType { Fixed = 0, ScaleToFit = 1, MoveToFitFluid = 2 };

/// A closed outline.
using Path = std::vector<Vector2>;

/// A collectible: where it lies and how far its trigger reaches.
struct LevelItem {
  Vector2 position{0.0f};  ///< Local position under the root (level space).
  float radius = 0.0f;     ///< Trigger radius in world units.
};

/// A solid piece of the level that moves: a rotor turning on its own, or a paddle gliding
/// through world waypoints.
struct LevelPiece {
  std::string name;                 ///< Object name.
  Vector2 position{0.0f};           ///< Local position under the root (level space).
  float rotation = 0.0f;            ///< Local turn in degrees.
  std::vector<Path> paths;          ///< Collider paths in the piece's own space.
  float spinSpeed = 0.0f;           ///< Degrees per second about z (a constant spin).
  std::vector<Vector3> waypoints;   ///< World positions to glide through (none for a rotor).
  std::vector<Vector3> orients;     ///< Euler angles in degrees, one per waypoint.
  float accuracy = 0.1f;            ///< Squared distance at which a waypoint counts as reached.
};

/// A level as the bot sees it.
struct LevelMap {
  std::string name;                       ///< Scene name.
  CameraType cameraType = CameraType::Fixed;
  LevelPose rest;                         ///< The root's authored world pose.
  std::vector<Path> paths;                ///< Root collider: path 0 the slab, then channel outlines.
  std::vector<Path> emitter;              ///< Where the liquid starts (its collider as outlines).
  int emitAsStart = 600;                  ///< Emission amount per 300 particles of capacity.
  std::vector<LevelItem> crystals;        ///< Quest crystals in quest order.
  std::vector<LevelItem> coins;           ///< Hand-placed coins.
  std::vector<LevelItem> hiddenCoins;     ///< Hand-placed hidden coins.
  std::optional<LevelItem> key;           ///< The key, when the level has one.
  std::vector<LevelPiece> pieces;         ///< Moving solid pieces.
  ChannelGraph graph;                     ///< Corridors, level space.
  int startNode = 0;                      ///< Graph node where the liquid starts.
};

/// Reads `<folder>/<name>.json` and `<folder>/<name>.graph.json`.
kit::Result<LevelMap> LoadLevelMap(const std::filesystem::path& folder, std::string_view name);

/// Names of the levels in a folder: every `<name>.json` with a `<name>.graph.json` beside it,
/// sorted by name.
std::vector<std::string> ListLevels(const std::filesystem::path& folder);

}  // namespace fm::autoplay
