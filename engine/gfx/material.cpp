/*
 * Holds a material's shader, queue and keywords on top of the inherited property values. Changes
 * go through MarkChanged() or the base assignment, which raise the version; keyword calls that
 * alter nothing leave it alone.
 */
#include "engine/gfx/material.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace fm {

Material::Material(std::shared_ptr<Shader> shader, std::string name) : shader_(std::move(shader)) {
  assert(shader_ != nullptr);
  // Reads the member shader_, because the parameter has already been moved from.
  SetName(name.empty() ? shader_->name() : std::move(name));
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
  assert(shader != nullptr);
  shader_ = std::move(shader);
  MarkChanged();
}

// Zero is a valid queue of the material's own; only negative values fall back to the shader.
int Material::renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }

void Material::SetRenderQueue(int queue) {
  renderQueue_ = queue;
  MarkChanged();
}

void Material::EnableKeyword(std::string_view keyword) {
  if (IsKeywordEnabled(keyword)) return;
  keywords_.emplace_back(keyword);
  MarkChanged();
}

void Material::DisableKeyword(std::string_view keyword) {
  const auto removed = std::erase_if(keywords_, [keyword](const std::string& k) { return k == keyword; });
  if (removed > 0) MarkChanged();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  // Assigns only the property base, so name, identity, shader and render queue stay.
  static_cast<ShaderProperties&>(*this) = other;
  keywords_ = other.keywords_;
}

}  // namespace fm
