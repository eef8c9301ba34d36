// Material: a shader with its property values, keywords and render queue. Materials
// are assets held by std::shared_ptr; copying one makes an independent instance (the
// per-renderer instance that Renderer::material() hands out is such a copy).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/gfx/shader.h"
#include "engine/gfx/shader_properties.h"

namespace fm {

/// Name of the main texture property.
inline constexpr std::string_view kMainTexProperty = "_MainTex";
/// Name of the main colour property.
inline constexpr std::string_view kColorProperty = "_Color";

/// A shader with its values.
class Material final : public Object, public ShaderProperties {
 public:
  /// A material of `shader` named `name` (the shader's name when empty).
  explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
  /// An instance: the same shader, values, keywords and queue, with its own identity.
  Material(const Material& other) = default;

  /// The shader.
  const std::shared_ptr<Shader>& shader() const { return shader_; }
  /// Switches the shader (values and keywords stay).
  void SetShader(std::shared_ptr<Shader> shader);
  /// Render queue: the material's own when set, else the shader's.
  int renderQueue() const;
  /// Sets the render queue (-1: use the shader's).
  void SetRenderQueue(int queue);

  /// Turns a shader keyword on.
  void EnableKeyword(std::string_view keyword);
  /// Turns a shader keyword off.
  void DisableKeyword(std::string_view keyword);
  /// True when `keyword` is on.
  bool IsKeywordEnabled(std::string_view keyword) const;
  /// The keywords that are on, in the order they were enabled.
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }

  using ShaderProperties::GetColor;
  using ShaderProperties::SetColor;
  /// The texture under "_MainTex".
  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTexProperty); }
  /// Sets the texture under "_MainTex".
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTexProperty, std::move(texture)); }
  /// The colour under "_Color".
  Color color() const { return GetColor(kColorProperty); }
  /// Sets the colour under "_Color".
  void SetColor(Color color) { SetColor(kColorProperty, color); }

  /// Copies every value and keyword of `other` (the shader stays).
  void CopyPropertiesFromMaterial(const Material& other);

 private:
  std::shared_ptr<Shader> shader_;
  std::vector<std::string> keywords_;
  int renderQueue_ = -1;
};

}  // namespace fm
