// ShaderProperties: named values handed to shaders (floats, integers, colours,
// vectors, matrices, textures, vector arrays), the common store of Material and
// MaterialPropertyBlock. Names map to ids through Shader::PropertyToID; both forms are
// accepted. Setting an existing property allocates nothing (vector arrays reuse their
// storage once large enough). Reading a property that was never set gives zero (an
// identity matrix, a null texture, an empty array).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/gfx/color.h"
#include "engine/gfx/shader.h"

namespace fm {

class Texture;

/// Kind of a shader property value.
enum class ShaderPropertyType : std::uint8_t { Float, Int, Color, Vector, Matrix, Texture, VectorArray };

/// One named value.
struct ShaderProperty {
  int id = 0;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 value{0.0f};  // float and int (as a float) in x; colour and vector in all four
  Matrix4x4 matrix{1.0f};
  std::shared_ptr<Texture> texture;
  std::vector<Vector4> array;
};

/// A set of named shader values.
class ShaderProperties {
 public:
  ShaderProperties() = default;
  ShaderProperties(const ShaderProperties&) = default;
  /// Takes `other`'s values; version() still rises, so a backend sees the change.
  ShaderProperties& operator=(const ShaderProperties& other);

  /// Sets a float.
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  /// A float (0 when unset).
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  /// Sets an integer (kept exactly up to 2^24 in magnitude).
  void SetInt(int id, int value);
  void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
  /// An integer (0 when unset).
  int GetInt(int id) const;
  int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
  /// Sets a colour.
  void SetColor(int id, Color value);
  void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
  /// A colour ((0, 0, 0, 0) when unset).
  Color GetColor(int id) const;
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  /// Sets a vector.
  void SetVector(int id, Vector4 value);
  void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
  /// A vector (zero when unset).
  Vector4 GetVector(int id) const;
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  /// Sets a matrix.
  void SetMatrix(int id, const Matrix4x4& value);
  void SetMatrix(std::string_view name, const Matrix4x4& value) { SetMatrix(Shader::PropertyToID(name), value); }
  /// A matrix (identity when unset).
  Matrix4x4 GetMatrix(int id) const;
  Matrix4x4 GetMatrix(std::string_view name) const { return GetMatrix(Shader::PropertyToID(name)); }
  /// Sets a texture (null allowed).
  void SetTexture(int id, std::shared_ptr<Texture> value);
  void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    SetTexture(Shader::PropertyToID(name), std::move(value));
  }
  /// A texture (null when unset).
  std::shared_ptr<Texture> GetTexture(int id) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
  /// Sets an array of vectors (copied).
  void SetVectorArray(int id, std::span<const Vector4> values);
  void SetVectorArray(std::string_view name, std::span<const Vector4> values) {
    SetVectorArray(Shader::PropertyToID(name), values);
  }
  /// An array of vectors (empty when unset).
  std::span<const Vector4> GetVectorArray(int id) const;
  std::span<const Vector4> GetVectorArray(std::string_view name) const {
    return GetVectorArray(Shader::PropertyToID(name));
  }

  /// True when a value is set under `id`.
  bool HasProperty(int id) const { return Find(id) != nullptr; }
  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
  /// Removes every value.
  void Clear();
  /// True when no value is set.
  bool isEmpty() const { return properties_.empty(); }
  /// Every value, in the order first set (for the graphics backend).
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  /// Rises with every change.
  std::uint64_t version() const { return version_; }

 protected:
  /// Notes a change made outside the values (for example a material's keywords).
  void MarkChanged() { ++version_; }

 private:
  ShaderProperty& Slot(int id, ShaderPropertyType type);
  const ShaderProperty* Find(int id) const;

  std::vector<ShaderProperty> properties_;
  std::uint64_t version_ = 1;
};

}  // namespace fm
