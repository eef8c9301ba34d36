// Level scenes by name: the scene loader that lets SceneManager::LoadSceneAsync("VATU06") build
// the scene from the level file "vatu06.json" of the level folder. Scene names ignore letter case.
// A name with no file, or a file that is refused, makes the load fail: the scene manager logs
// "cannot load scene 'VATU06': <the reader's message>" and completes the operation with the error.
#pragma once

#include <filesystem>
#include <string_view>

#include "kit/result.h"
#include "level/level_scene_file.h"

namespace fm {

/// The level file of scene `name` in `folder`: "<name>.json" in any letter case (the exact
/// spelling first when several files differ only in case).
kit::Result<std::filesystem::path> FindLevelSceneFile(const std::filesystem::path& folder, std::string_view name);

/// Makes the current engine load every scene that has no builder of its own from the level files
/// in `folder`, loading their assets with `resolveAsset`.
void RegisterLevelScenes(std::filesystem::path folder, AssetResolver resolveAsset = {});

}  // namespace fm
