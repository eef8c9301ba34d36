// The checking half of the level scene reader: JSON text to a LevelSceneDescription, or the first
// problem found, with the file, the object path and the field.
#pragma once

#include <filesystem>
#include <string_view>

#include "kit/result.h"
#include "level/level_scene_description.h"
#include "level/level_scene_file.h"

namespace fm {

/// Objects nested deeper than this are refused (the reader and builder recurse per level).
inline constexpr int kMaxLevelObjectDepth = 64;

/// Parses and checks `text`, the contents of `file`; assets are loaded with `resolveAsset`.
kit::Result<LevelSceneDescription> ParseLevelScene(std::string_view text, const std::filesystem::path& file,
                                                   const AssetResolver& resolveAsset);

}  // namespace fm
