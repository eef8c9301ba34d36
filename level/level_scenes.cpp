/*
 * Finds the level file of a scene by name, ignoring letter case, and plugs that lookup into the
 * scene manager. The loader that RegisterLevelScenes installs owns its folder and resolver, finds
 * the file for the scene it is given, reads the file into that scene, and returns the error of
 * whichever step failed as the status of the load.
 */
#include "level/level_scenes.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/scene_manager.h"
#include "level/level_names.h"

namespace fm {

kit::Result<std::filesystem::path> FindLevelSceneFile(const std::filesystem::path& folder, std::string_view name) {
  using Found = kit::Result<std::filesystem::path>;
  // With an error code the iterator reports a folder that cannot be opened here instead of
  // throwing.
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return Found::Failure("the level folder " + folder.string() + " cannot be read: " + error.message());

  // Every file spelled like the name, so that the choice does not depend on the listing order.
  std::vector<std::filesystem::path> matches;
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::filesystem::path& path = entry.path();
    // The last extension decides, so "vatu15.json.bak" is passed over, and a directory named
    // "vatu02.json" fails the file check.
    if (NamesEqual(path.extension().string(), ".json") && NamesEqual(path.stem().string(), name) &&
        entry.is_regular_file(error)) {
      matches.push_back(path);
    }
  }
  if (matches.empty()) {
    return Found::Failure("no level file for \"" + std::string(name) + "\" in " + folder.string());
  }
  // Sorting makes the fallback repeatable: capitals sort first, so "Vatu06" picks "VATU06.json"
  // over "vatu06.json".
  std::sort(matches.begin(), matches.end());
  const auto exact = std::find_if(matches.begin(), matches.end(),
                                  [&](const std::filesystem::path& path) { return path.stem() == name; });
  return Found::Success(exact != matches.end() ? *exact : matches.front());
}

void RegisterLevelScenes(std::filesystem::path folder, AssetResolver resolveAsset) {
  SceneManager::SetSceneLoader([folder = std::move(folder), resolveAsset = std::move(resolveAsset)](Scene& scene) {
    const kit::Result<std::filesystem::path> file = FindLevelSceneFile(folder, scene.name());
    if (!file.IsOk()) return Status::Error(file.Error());
    const kit::Result<GameObject*> root = ReadLevelSceneFile(file.Value(), scene, resolveAsset);
    return root.IsOk() ? Status::Ok() : Status::Error(root.Error());
  });
}

}  // namespace fm
