// Renderer: what every drawn component shares: an enabled flag, a material, a sorting
// order, a property block and its bounds. Sprite renderers derive from it, and so will
// mesh renderers.
//
// Materials: sharedMaterial() is the material the renderer draws with, often an asset
// shared by many renderers. material() gives the renderer its own instance: on first
// access it copies the shared material, draws with the copy from then on (so
// sharedMaterial() returns the copy too), and hands out the same copy afterwards.
// Changing the instance changes this renderer only; changing the shared asset changes
// every renderer that still uses it.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/gfx/material.h"
#include "engine/gfx/material_property_block.h"

namespace fm {

/// Base of the components that draw.
class Renderer : public Component {
 public:
  /// True when the renderer draws.
  bool enabled() const { return enabled_; }
  /// Turns drawing on or off.
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  /// The material drawn with (null: the backend's default for this kind of renderer).
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  /// Draws with `material`, shared with whoever else uses it.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  /// This renderer's own material instance, made from the shared material on first access.
  const std::shared_ptr<Material>& material();
  /// Draws with `material` as this renderer's own instance (no copy is made).
  void SetMaterial(std::shared_ptr<Material> material);

  /// Drawing order among renderers of the same queue (higher draws later, on top).
  int sortingOrder() const { return sortingOrder_; }
  /// Sets the drawing order.
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  /// Replaces the renderer's property values with `block`'s (an empty block clears them).
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  /// Copies the renderer's property values into `block`.
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
  /// True when the renderer has property values.
  bool HasPropertyBlock() const { return !block_.isEmpty(); }
  /// The renderer's property values (for the backend).
  const MaterialPropertyBlock& propertyBlock() const { return block_; }

  /// The drawn box in the object's local units.
  virtual Bounds localBounds() const = 0;
  /// The drawn box in world units: the axis-aligned box around the transformed local box.
  Bounds bounds() const;

 protected:
  Renderer() = default;
  /// A copy draws with the same shared material and has no instance of its own yet.
  Renderer(const Renderer& other);
  /// Shader of the material that material() makes when no material is set.
  virtual std::string_view defaultShaderName() const = 0;

 private:
  std::shared_ptr<Material> material_;
  MaterialPropertyBlock block_;
  int sortingOrder_ = 0;
  bool enabled_ = true;
  bool ownsMaterial_ = false;  // material_ is this renderer's instance
};

}  // namespace fm
