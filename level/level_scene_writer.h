// Writing an object tree as a level scene file (assets/levels/FORMAT.md): every object with all
// its keys, every component that has a registered name with all its declared fields, references
// as paths from the root. Reading the result builds the same tree again.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "kit/result.h"

namespace fm {

/// The name a level file gives a loaded asset of type `type`; an empty name leaves the field out.
using AssetNamer = std::function<kit::Result<std::string>(const std::any& asset, const std::type_info& type)>;

/// The level scene file of level `name` whose tree is `root`, keys in the file's order. Fails for
/// a component type without a registered name, a layer without a name, a reference to an object
/// outside the tree or by an ambiguous path, and an asset that `nameAsset` cannot name.
kit::Result<nlohmann::ordered_json> WriteLevelScene(const GameObject& root, std::string_view name,
                                                    const AssetNamer& nameAsset = {});

}  // namespace fm
