// Field values as level scene files write them: numbers, strings, true/false, enum names, and
// arrays of numbers for vectors, colours, point lists and paths. References and assets are
// strings that only the scene reader can turn into values, so they are not handled here.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/component_fields.h"
#include "kit/result.h"

namespace fm {

/// Reads `json` as a value of `field` (any kind but Reference and Asset); on failure the problem,
/// without the place (the caller names it).
kit::Result<FieldValue> FieldValueFromJson(const ComponentField& field, const nlohmann::json& json);
/// Writes a value of `field` (any kind but Reference and Asset) as a scene file holds it.
nlohmann::json FieldValueToJson(const ComponentField& field, const FieldValue& value);

/// Reads [x, y, z]; on failure the problem.
kit::Result<Vector3> Vector3FromJson(const nlohmann::json& json);
/// Writes [x, y, z] with each number in its shortest form.
nlohmann::json Vector3ToJson(Vector3 value);

}  // namespace fm
