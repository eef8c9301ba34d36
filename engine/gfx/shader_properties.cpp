/*
 * Keeps shader values in a flat list searched by id. Every setter goes through Slot, which finds
 * or adds the entry and raises the version, and then writes the field its type uses. Getters go
 * through Find and return a default when the id is absent; they do not compare the stored type.
 */
#include "engine/gfx/shader_properties.h"

#include <algorithm>
#include <utility>

namespace fm {

ShaderProperties& ShaderProperties::operator=(const ShaderProperties& other) {
  if (this != &other) {
    properties_ = other.properties_;  // reuses this set's storage where it can
    // Ends above both versions: 3 assigned from 7 gives 8, so a reader that remembers either
    // number sees a change.
    version_ = std::max(version_, other.version_) + 1;
  }
  return *this;
}

// The returned reference holds only until another property is added, since growing the vector can
// move its entries.
ShaderProperty& ShaderProperties::Slot(int id, ShaderPropertyType type) {
  ++version_;
  for (ShaderProperty& property : properties_) {
    if (property.id != id) continue;
    // A change of type releases the old texture and empties the array; value and matrix keep their
    // old contents until written.
    if (property.type != type) {
      property.texture.reset();
      property.array.clear();
      property.type = type;
    }
    return property;
  }
  ShaderProperty& added = properties_.emplace_back();
  added.id = id;
  added.type = type;
  return added;
}

const ShaderProperty* ShaderProperties::Find(int id) const {
  for (const ShaderProperty& property : properties_) {
    if (property.id == id) return &property;
  }
  return nullptr;
}

void ShaderProperties::SetFloat(int id, float value) { Slot(id, ShaderPropertyType::Float).value.x = value; }

float ShaderProperties::GetFloat(int id) const {
  const ShaderProperty* p = Find(id);
  return p != nullptr ? p->value.x : 0.0f;
}

void ShaderProperties::SetInt(int id, int value) {
  Slot(id, ShaderPropertyType::Int).value.x = static_cast<float>(value);
}

int ShaderProperties::GetInt(int id) const {
  const ShaderProperty* p = Find(id);
  // The cast drops the fraction, so a property set as the float 2.7 reads as 2.
  return p != nullptr ? static_cast<int>(p->value.x) : 0;
}

void ShaderProperties::SetColor(int id, Color value) { Slot(id, ShaderPropertyType::Color).value = value; }

Color ShaderProperties::GetColor(int id) const {
  const ShaderProperty* p = Find(id);
  return p != nullptr ? p->value : Color(0.0f);
}

void ShaderProperties::SetVector(int id, Vector4 value) { Slot(id, ShaderPropertyType::Vector).value = value; }

Vector4 ShaderProperties::GetVector(int id) const {
  const ShaderProperty* p = Find(id);
  return p != nullptr ? p->value : Vector4(0.0f);
}

void ShaderProperties::SetMatrix(int id, const Matrix4x4& value) {
  Slot(id, ShaderPropertyType::Matrix).matrix = value;
}

Matrix4x4 ShaderProperties::GetMatrix(int id) const {
  const ShaderProperty* p = Find(id);
  return p != nullptr ? p->matrix : Matrix4x4(1.0f);
}

void ShaderProperties::SetTexture(int id, std::shared_ptr<Texture> value) {
  Slot(id, ShaderPropertyType::Texture).texture = std::move(value);
}

std::shared_ptr<Texture> ShaderProperties::GetTexture(int id) const {
  const ShaderProperty* p = Find(id);
  return p != nullptr ? p->texture : nullptr;
}

void ShaderProperties::SetVectorArray(int id, std::span<const Vector4> values) {
  Slot(id, ShaderPropertyType::VectorArray).array.assign(values.begin(), values.end());
}

// The span views the stored array without copying, so it must not be used after that property is
// set again or the set is changed or cleared.
std::span<const Vector4> ShaderProperties::GetVectorArray(int id) const {
  const ShaderProperty* p = Find(id);
  return p != nullptr ? std::span<const Vector4>(p->array) : std::span<const Vector4>();
}

void ShaderProperties::Clear() {
  // Clearing an empty set leaves the version alone, so no change is reported.
  if (properties_.empty()) return;
  properties_.clear();
  ++version_;
}

}  // namespace fm
