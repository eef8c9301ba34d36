// The checked contents of a level scene file: what the parser makes of the JSON text once every
// key, type, field, layer, reference path and asset is known to be good, and what the builder
// turns into game objects. Nothing in here can be malformed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component_fields.h"
#include "engine/core/component_registry.h"
#include "engine/core/math.h"

namespace fm {

/// One field value of a component as the file sets it.
struct FieldSetting {
  const ComponentField* field = nullptr;  ///< The field, from the component type's table.
  FieldValue value;                       ///< The value; for a reference filled in when built.
  std::string referencePath;              ///< A reference: the target's path from the root.
  int referenceTarget = -1;               ///< A reference: the target's object index; -1: none.
};

/// One component of an object.
struct ComponentDescription {
  const ComponentType* type = nullptr;  ///< The registered type.
  std::vector<FieldSetting> fields;     ///< The fields the file sets, in file order.
};

/// One object with its subtree.
struct ObjectDescription {
  std::string name;                 ///< The object's name.
  std::string path;                 ///< Names from the root's down to this one, with '/' between.
  int index = 0;                    ///< Position in a depth-first, pre-order walk (the root is 0).
  bool active = true;               ///< The object's own active flag.
  int layer = 0;                    ///< Layer index.
  Vector3 position{0.0f};           ///< Local position.
  Vector3 rotation{0.0f};           ///< Local Euler angles in degrees.
  Vector3 scale{1.0f};              ///< Local scale.
  std::vector<ComponentDescription> components;  ///< In file order.
  std::vector<ObjectDescription> children;       ///< In file order.
};

/// A whole level scene file.
struct LevelSceneDescription {
  std::string source;       ///< The file, as messages name it.
  std::string name;         ///< The level's name.
  ObjectDescription root;   ///< The object tree.
  int objectCount = 0;      ///< Number of objects in the tree.
};

}  // namespace fm
