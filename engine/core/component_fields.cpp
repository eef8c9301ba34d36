/*
 * Keeps one field table per component type in a process-wide map keyed by C++ type, and implements
 * the lookups and checked writes on it. Registration reaches a table through Declare and fills it
 * with Add; readers get it from Find and then look up a field by name. A write passes the enum
 * check in Set first, then the type-erased setter, which converts the value. The map has no lock,
 * so registration must not overlap with other use on another thread.
 */
#include "engine/core/component_fields.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace fm {

namespace {

// Compares byte by byte, so "orbit" equals "Orbit" but "Spinning" does not equal "Spin". The cast
// matters because std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  return std::ranges::equal(a, b, {}, lower, lower);
}

// Being a function-local static, the map is built on first use, so registration during static
// initialisation works in any order. Map nodes do not move, so table references stay valid as
// types are added.
std::map<std::type_index, ComponentFieldTable>& Tables() {
  static std::map<std::type_index, ComponentFieldTable> tables;
  return tables;
}

}  // namespace

std::string_view FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Enum: return "enum";
    case FieldKind::Vector2: return "Vector2";
    case FieldKind::Vector3: return "Vector3";
    case FieldKind::Vector4: return "Vector4";
    case FieldKind::Color: return "colour";
    case FieldKind::Vector2Array: return "array of Vector2";
    case FieldKind::Vector3Array: return "array of Vector3";
    case FieldKind::Paths: return "array of paths";
    case FieldKind::Reference: return "reference";
    case FieldKind::Asset: return "asset";
  }
  // Reached only for a value outside the enumerators; without a default label, compilers can warn
  // when a new kind lacks a case.
  return "unknown";
}

ComponentField::ComponentField(std::string name, FieldKind kind, const std::type_info& valueType, Getter get,
                               Setter set, std::vector<std::pair<std::string, int>> enumNames)
    : name_(std::move(name)),
      kind_(kind),
      valueType_(&valueType),
      get_(std::move(get)),
      set_(std::move(set)),
      enumNames_(std::move(enumNames)) {
  assert(!name_.empty());
  assert((kind_ == FieldKind::Enum) == !enumNames_.empty() && "an enum field needs its names, others none");
}

bool ComponentField::Set(Component& component, const FieldValue& value) const {
  // The enum codec casts any int, so unnamed values must be stopped here, before the setter runs.
  if (kind_ == FieldKind::Enum) {
    const int* number = std::get_if<int>(&value);
    if (number == nullptr || FindEnumName(*number).empty()) return false;
  }
  return set_(component, value);
}

std::optional<int> ComponentField::FindEnumValue(std::string_view name) const {
  for (const auto& [entry, value] : enumNames_) {
    if (EqualsIgnoringCase(entry, name)) return value;
  }
  return std::nullopt;
}

// The view points into this field's own names table, so it must not outlive the field. The first
// entry wins when two names share a value.
std::string_view ComponentField::FindEnumName(int value) const {
  for (const auto& [entry, number] : enumNames_) {
    if (number == value) return entry;
  }
  return {};
}

// The pointer aims into the vector; a later Add can reallocate it and leave the pointer dangling.
const ComponentField* ComponentFieldTable::Find(std::string_view name) const {
  for (const ComponentField& field : fields_) {
    if (field.name() == name) return &field;
  }
  return nullptr;
}

void ComponentFieldTable::Add(ComponentField field) {
  for (ComponentField& existing : fields_) {
    if (existing.name() == field.name()) {
      // Assigning in place keeps the field's position, and so the declaration order.
      existing = std::move(field);
      return;
    }
  }
  fields_.push_back(std::move(field));
}

const ComponentFieldTable* ComponentFields::Find(const std::type_info& type) {
  const auto& tables = Tables();
  const auto it = tables.find(std::type_index(type));
  return it != tables.end() ? &it->second : nullptr;
}

ComponentFieldTable& ComponentFields::Declare(const std::type_info& type) {
  // try_emplace builds a table only when the type has none; a repeated call returns the existing
  // one with its fields intact.
  return Tables().try_emplace(std::type_index(type), type).first->second;
}

std::string TypeDisplayName(const std::type_info& type) {
  for (const ComponentType& registered : ComponentRegistry::Instance().types()) {
    if (*registered.type == type) return registered.name;
  }
  int status = 0;
  // The demangler returns a malloc'd buffer, hence std::free as the deleter. On failure the raw
  // type name is returned instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace fm
