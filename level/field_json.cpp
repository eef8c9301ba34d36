/*
 * Converts between JSON and the typed values of component fields, in both directions. One switch
 * over the field's kind sends each value to a helper, and the helpers nest: paths are read as
 * point lists, point lists as vectors, vectors as single floats. Reading checks type, length and
 * range and stops at the first problem, whose message gains its place in the list on the way out.
 * Writing expects a value that already matches the field's kind. Nothing here keeps state, so
 * calls may come in any order.
 */
#include "level/field_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace fm {

namespace {

using nlohmann::json;

template <class T>
kit::Result<T> Problem(std::string message) {
  return kit::Result<T>::Failure(std::move(message));
}

kit::Result<FieldValue> Value(FieldValue value) { return kit::Result<FieldValue>::Success(std::move(value)); }

std::optional<float> ReadFloat(const json& value) {
  if (!value.is_number()) return std::nullopt;
  // Narrowing can overflow: 1e39 is a fine double but infinite as a float, and the check below
  // turns it away.
  const float number = static_cast<float>(value.get<double>());
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

// A float in its shortest decimal form; a whole number as an integer, as people write them.
json FloatToJson(float value) {
  constexpr float kLargestExactInteger = 16777216.0f;  // 2^24
  // Beyond 2^24 a float no longer holds every integer, so larger whole numbers take the decimal
  // route below. Negative zero comes out as plain 0.
  if (value == std::trunc(value) && std::fabs(value) <= kLargestExactInteger) {
    return static_cast<std::int64_t>(value);
  }
  char text[32];
  // to_chars gives the fewest digits that read back as the same float, and parsing them as a
  // double keeps those digits in the file: 0.1f is written as 0.1, whereas a direct cast to double
  // would give 0.10000000149011612.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double shortest = 0.0;
  std::from_chars(text, end, shortest);
  return shortest;
}

// "[x, y]", "[x, y, z]", ... for messages.
std::string VectorShape(int length, const char* names) {
  // names needs at least length characters; extra ones are ignored, so "xyz" with length 2 gives
  // "[x, y]".
  std::string shape = "[";
  for (int i = 0; i < length; ++i) {
    if (i > 0) shape += ", ";
    shape += names[i];
  }
  return shape + "]";
}

template <int N>
std::optional<glm::vec<N, float>> ReadVector(const json& value) {
  // The length must match exactly: [1, 2] is no Vector3, and nothing is filled in or cut off.
  if (!value.is_array() || value.size() != N) return std::nullopt;
  glm::vec<N, float> vector{};
  for (int i = 0; i < N; ++i) {
    const std::optional<float> component = ReadFloat(value[static_cast<std::size_t>(i)]);
    if (!component) return std::nullopt;
    vector[i] = *component;
  }
  return vector;
}

template <int N>
json VectorToJson(glm::vec<N, float> vector) {
  json array = json::array();
  for (int i = 0; i < N; ++i) array.push_back(FloatToJson(vector[i]));
  return array;
}

template <int N>
kit::Result<std::vector<glm::vec<N, float>>> ReadPoints(const json& value) {
  using Points = std::vector<glm::vec<N, float>>;
  const std::string shape = VectorShape(N, "xyz");
  if (!value.is_array()) return Problem<Points>("expected an array of " + shape + " points");
  Points points;
  points.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto point = ReadVector<N>(value[i]);
    // Counted from zero, so a bad third entry in a list of 2D points reads "point 2: expected [x,
    // y]".
    if (!point) return Problem<Points>("point " + std::to_string(i) + ": expected " + shape);
    points.push_back(*point);
  }
  return kit::Result<Points>::Success(std::move(points));
}

template <int N>
json PointsToJson(const std::vector<glm::vec<N, float>>& points) {
  // Starts as an array rather than a default json, which is null: an empty list must be written as
  // [], because ReadPoints refuses null.
  json array = json::array();
  for (const auto& point : points) array.push_back(VectorToJson<N>(point));
  return array;
}

kit::Result<FieldValue> ReadPaths(const json& value) {
  if (!value.is_array()) return Problem<FieldValue>("expected an array of paths, each an array of [x, y] points");
  Paths paths;
  paths.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto path = ReadPoints<2>(value[i]);
    // Puts the path in front of the point's message, as in "path 1: point 0: expected [x, y]".
    if (!path.IsOk()) return Problem<FieldValue>("path " + std::to_string(i) + ": " + path.Error());
    paths.push_back(std::move(path).Value());
  }
  return Value(std::move(paths));
}

kit::Result<FieldValue> ReadInt(const json& value) {
  // Goes by how the number is stored, so 3.0 is refused although it is whole.
  if (!value.is_number_integer()) return Problem<FieldValue>("expected an integer");
  // Unsigned numbers are compared as unsigned: 18446744073709551615 read as a signed 64-bit value
  // would turn into -1 and seem to fit.
  const bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                              value.get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) return Problem<FieldValue>("integer out of the 32-bit range");
  return Value(static_cast<int>(value.get<std::int64_t>()));
}

kit::Result<FieldValue> ReadEnum(const ComponentField& field, const json& value) {
  std::string names;
  // Builds the list "A", "B" for both messages below: the first name gets just an opening quote,
  // later ones a comma before it.
  for (const auto& [name, number] : field.enumNames()) names += (names.empty() ? "\"" : ", \"") + name + "\"";
  if (!value.is_string()) return Problem<FieldValue>("expected one of " + names);
  const std::optional<int> number = field.FindEnumValue(value.get<std::string>());
  if (!number) return Problem<FieldValue>("\"" + value.get<std::string>() + "\" is not one of " + names);
  return Value(*number);
}

template <int N>
kit::Result<FieldValue> ReadVectorValue(const json& value, const char* names) {
  const auto vector = ReadVector<N>(value);
  if (!vector) return Problem<FieldValue>("expected " + VectorShape(N, names));
  return Value(*vector);
}

template <int N>
kit::Result<FieldValue> ReadPointsValue(const json& value) {
  auto points = ReadPoints<N>(value);
  if (!points.IsOk()) return Problem<FieldValue>(points.Error());
  return Value(std::move(points).Value());
}

}  // namespace

kit::Result<FieldValue> FieldValueFromJson(const ComponentField& field, const json& value) {
  switch (field.kind()) {
    case FieldKind::Bool:
      if (!value.is_boolean()) return Problem<FieldValue>("expected true or false");
      return Value(value.get<bool>());
    case FieldKind::Int:
      return ReadInt(value);
    case FieldKind::Float: {
      const std::optional<float> number = ReadFloat(value);
      if (!number) return Problem<FieldValue>(value.is_number() ? "number out of the float range" : "expected a number");
      return Value(*number);
    }
    case FieldKind::String:
      if (!value.is_string()) return Problem<FieldValue>("expected a string");
      return Value(value.get<std::string>());
    case FieldKind::Enum:
      return ReadEnum(field, value);
    case FieldKind::Vector2:
      return ReadVectorValue<2>(value, "xy");
    case FieldKind::Vector3:
      return ReadVectorValue<3>(value, "xyz");
    case FieldKind::Vector4:
      return ReadVectorValue<4>(value, "xyzw");
    case FieldKind::Color:
      return ReadVectorValue<4>(value, "rgba");
    case FieldKind::Vector2Array:
      return ReadPointsValue<2>(value);
    case FieldKind::Vector3Array:
      return ReadPointsValue<3>(value);
    case FieldKind::Paths:
      return ReadPaths(value);
    case FieldKind::Reference:
    case FieldKind::Asset:
      break;
  }
  // With assertions off, a reference or asset field still ends in a failure rather than a value.
  assert(false && "references and assets are read by the scene reader");
  return Problem<FieldValue>("not a plain value");
}

// std::get throws std::bad_variant_access when value does not hold the type of the field's kind,
// so the two must belong together. An enum is held as its int, a colour as a Vector4.
json FieldValueToJson(const ComponentField& field, const FieldValue& value) {
  switch (field.kind()) {
    case FieldKind::Bool: return std::get<bool>(value);
    case FieldKind::Int: return std::get<int>(value);
    case FieldKind::Float: return FloatToJson(std::get<float>(value));
    case FieldKind::String: return std::get<std::string>(value);
    case FieldKind::Enum: return std::string(field.FindEnumName(std::get<int>(value)));
    case FieldKind::Vector2: return VectorToJson<2>(std::get<Vector2>(value));
    case FieldKind::Vector3: return VectorToJson<3>(std::get<Vector3>(value));
    case FieldKind::Vector4:
    case FieldKind::Color: return VectorToJson<4>(std::get<Vector4>(value));
    case FieldKind::Vector2Array: return PointsToJson<2>(std::get<std::vector<Vector2>>(value));
    case FieldKind::Vector3Array: return PointsToJson<3>(std::get<std::vector<Vector3>>(value));
    case FieldKind::Paths: {
      // As in PointsToJson, an empty list must give [] and not null.
      json paths = json::array();
      for (const std::vector<Vector2>& path : std::get<Paths>(value)) paths.push_back(PointsToJson<2>(path));
      return paths;
    }
    case FieldKind::Reference:
    case FieldKind::Asset:
      break;
  }
  assert(false && "references and assets are written by the scene writer");
  return nullptr;
}

kit::Result<Vector3> Vector3FromJson(const json& value) {
  const auto vector = ReadVector<3>(value);
  if (!vector) return Problem<Vector3>("expected [x, y, z]");
  return kit::Result<Vector3>::Success(*vector);
}

json Vector3ToJson(Vector3 value) { return VectorToJson<3>(value); }

}  // namespace fm
