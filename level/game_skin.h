// The part of a skin that the game controller puts into effect. The full skin record, with its
// materials, sprites and per-particle colour options, and the skin catalogue arrive with the
// liquid's renderers; until then the game wears kDefaultSkin and only the interaction radius of
// a skin has an effect.
#pragma once

#include <cstdint>

namespace fm {

/// How a skin looks, as far as the game controller applies it.
struct Skin {
  /// Which renderer draws the liquid.
  enum class FluidRenderType : std::int32_t {
    Quad = 0,     ///< The full-screen liquid quad over the distance field.
    Sprites = 1,  ///< One textured quad per particle.
    Both = 2,     ///< The quad and the sprites at once.
  };

  /// Which renderer draws the liquid.
  FluidRenderType renderType = FluidRenderType::Quad;
  /// Interaction radius of the simulation while worn, in world units; 0 or below means 10.
  float fluidH = 0.0f;
  /// Sprite skins: one palette colour for all particles, drawn anew after each level load.
  bool useOneRandomColor = false;
};

/// Interaction radius of a skin that names none.
inline constexpr float kDefaultFluidH = 10.0f;

/// The skin worn before the catalogue exists: the liquid quad, radius 10.
inline constexpr Skin kDefaultSkin{};

}  // namespace fm
