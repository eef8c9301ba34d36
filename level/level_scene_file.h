// Level scene files (assets/levels/FORMAT.md): reading one and building its object tree in a
// scene. Reading is the loading boundary for level files: the text is parsed and every key, type,
// field, layer, reference and asset is checked before the first object is made, and a file that
// fails anywhere is refused as a whole with a message naming the file, the object path and the
// field, for example
//   vatu06.json: vatu06/Crystal2: Crystal.collectProgress: no object at "Crystal1/Ring"
// and nothing of it is left in the scene.
//
// Components come from the ComponentRegistry by type name (any letter case) and their fields from
// the component field tables (component_fields.h). Asset fields (a sprite's picture) hold a
// string in the file; the caller's AssetResolver turns it into the field's value.
//
// The tree is built with its root inactive and switched to its authored active flag only once
// every field and reference is set, so no behaviour wakes up to a half-filled tree.
#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <string_view>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "kit/result.h"

namespace fm {

/// What an asset field of a level file asks for.
struct AssetRequest {
  std::string_view name;                ///< The string in the file ("vatu06.png", "builtin:coin").
  const std::type_info& type;           ///< The field's value type; the result must hold one.
  const std::filesystem::path& folder;  ///< The level file's folder, where relative names start.
};

/// Loads the asset a level file names; on failure the reason (the reader adds the place).
using AssetResolver = std::function<kit::Result<std::any>(const AssetRequest& request)>;

/// Reads the level scene file `file` and builds its tree at the root of `scene`; the root object.
kit::Result<GameObject*> ReadLevelSceneFile(const std::filesystem::path& file, Scene& scene,
                                            const AssetResolver& resolveAsset = {});
/// As ReadLevelSceneFile for a text already read; `file` names it in messages, gives the name the
/// level must have (the base name) and the folder assets start from.
kit::Result<GameObject*> ReadLevelSceneText(std::string_view text, const std::filesystem::path& file, Scene& scene,
                                            const AssetResolver& resolveAsset = {});

/// The file an asset name relative to `folder` stands for; refuses absolute names and names that
/// climb out of the folder ("../x"), so a level file can only reach the files beside it.
kit::Result<std::filesystem::path> LevelAssetPath(const std::filesystem::path& folder, std::string_view name);

}  // namespace fm
