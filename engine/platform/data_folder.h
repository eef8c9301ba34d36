// The persistent data folder: where the save file and other player data live.
// By default the platform's per-user folder for the game (on Linux
// ~/.local/share/fluidmaze); a folder given on the command line replaces it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/status.h"

namespace fm {

/// Name of the game's folder inside the platform's per-user data folder.
inline constexpr const char* kDataFolderName = "fluidmaze";

/// Chooses the data folder and creates it if missing: `overrideFolder` when not empty,
/// else the platform default. Fails with a message naming the folder.
Status InitPersistentDataPath(std::string_view overrideFolder = {});
/// The data folder without a trailing separator (a file path is this + "/name").
/// Chosen with the platform default on first use if InitPersistentDataPath was not called.
const std::string& PersistentDataPath();

}  // namespace fm
