/*
 * Holds the material ownership rules and the world box of a renderer. ownsMaterial_ decides
 * whether material() copies first or returns what is already there.
 */
#include "engine/gfx/renderer.h"

#include <utility>

#include "engine/core/transform.h"

namespace fm {

// ownsMaterial_ keeps its false default, so the copy's first material() call cannot hand out the
// original's instance.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      material_(other.material_),
      block_(other.block_),
      sortingOrder_(other.sortingOrder_),
      enabled_(other.enabled_) {}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownsMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
  if (!ownsMaterial_) {
    if (material_ != nullptr) {
      const std::string name = material_->name() + " (Instance)";
      material_ = std::make_shared<Material>(*material_);
      material_->SetName(name);
    } else {
      material_ = std::make_shared<Material>(Shader::Find(defaultShaderName()));
    }
    ownsMaterial_ = true;
  }
  return material_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  // Null counts as not owned, so the next material() call builds one from the default shader.
  ownsMaterial_ = material_ != nullptr;
}

Bounds Renderer::bounds() const {
  const Bounds local = localBounds();
  const Matrix4x4& toWorld = transform().localToWorldMatrix();
  const Vector3 lo = local.min();
  const Vector3 hi = local.max();
  Bounds world(Vector3(toWorld * Vector4(lo, 1.0f)), Vector3(0.0f));
  for (int corner = 1; corner < 8; ++corner) {
    // Each bit of corner picks hi or lo on one axis: 5 (binary 101) gives hi.x, lo.y, hi.z.
    const Vector3 p((corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y, (corner & 4) != 0 ? hi.z : lo.z);
    world.Encapsulate(Vector3(toWorld * Vector4(p, 1.0f)));
  }
  return world;
}

}  // namespace fm
