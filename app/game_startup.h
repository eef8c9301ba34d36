// GameStartup: the game's start-up, shared by the game executable and the autoplay tool. It
// points the progress store at the data folder, starts the engine and the publisher kit,
// registers the game's components and level scenes, opens the loading scene (which hands over
// to the master scene) and watches that hand-over. Frames are the caller's to run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/status.h"

namespace fm {

/// How the game starts.
struct StartupSettings {
  std::optional<std::uint32_t> seed;   ///< Seed of the random generator; none: the local time.
  std::string firstLevel;              ///< Level to open first; empty: the catalogue's choice.
  bool loadingPause = true;            ///< The loading scene's pause at start (tools skip it).
};

/// Chooses the data folder (`dataDir`, or the player's own when empty) for the save file and
/// the kit's files, and the development mode of logging. Fails when the folder cannot be used.
Status PrepareDataFolder(std::string_view dataDir, bool development);

/// The started game: the engine with the kit ticking, the game's scenes registered.
class GameStartup {
 public:
  /// The screen of a headless run: a 1080 × 1920 portrait phone.
  static constexpr int kScreenWidth = 1080;
  /// Its height.
  static constexpr int kScreenHeight = 1920;

  /// Starts the engine and the kit and registers the scenes; PrepareDataFolder comes first.
  explicit GameStartup(const StartupSettings& settings);
  /// Shuts the kit down before the engine goes.
  ~GameStartup();
  GameStartup(const GameStartup&) = delete;
  GameStartup& operator=(const GameStartup&) = delete;

  /// Opens the loading scene; fails when its layout cannot be built.
  Status OpenLoadingScene();

  /// The running engine.
  Engine& engine() { return engine_; }
  /// The seed the random generator was given.
  std::uint32_t seed() const { return seed_; }
  /// Why the loading scene could not hand over to the master scene (the engine was asked to
  /// quit then); success while it has not failed.
  const Status& startStatus() const { return startStatus_; }

 private:
  void WatchHandOver();

  std::uint32_t seed_;
  Engine engine_;
  Status startStatus_ = Status::Ok();
  FrameHook kitTick_;
  FrameHook handOverCheck_;
};

}  // namespace fm
