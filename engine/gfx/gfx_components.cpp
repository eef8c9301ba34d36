/*
 * Ties three component types to string keys in the registry; changing a string breaks scene files
 * that use the old name.
 */
#include "engine/gfx/gfx_components.h"

#include "engine/core/component_registry.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/particle_effect.h"
#include "engine/gfx/sprite_renderer.h"

namespace fm {

void RegisterGfxComponents() {
  RegisterComponent<SpriteRenderer>("SpriteRenderer");
  RegisterComponent<Camera>("Camera");
  RegisterComponent<ParticleEffect>("ParticleEffect");
}

}  // namespace fm
