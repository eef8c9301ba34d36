// Registration of every component type that level scene files name, with its authored fields,
// and the asset resolver that loads the pictures they name.
#pragma once

#include <any>

#include "kit/result.h"
#include "level/level_scene_file.h"

namespace fm {

/// Registers every component type of the level file format (the game's own, the liquid's, the
/// colliders and the sprite renderer) with its fields. Safe to call more than once.
void RegisterGameComponents();

/// Loads the asset a level file names: a picture file relative to the level folder as a sprite
/// (never outside that folder), or one of the game's own sprites, "builtin:NAME".
kit::Result<std::any> ResolveLevelAsset(const AssetRequest& request);

}  // namespace fm
