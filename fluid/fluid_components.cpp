/*
 * Ties the liquid's behaviours to the names that scene data uses for them, after naming the
 * physics layers.
 */
#include "fluid/fluid_components.h"

#include "engine/core/component_fields.h"
#include "fluid/fluid.h"
#include "fluid/fluid_collider.h"
#include "fluid/fluid_emitter.h"
#include "fluid/fluid_layers.h"

namespace fm {

void RegisterFluidComponents() {
  // Calling this from here means that a caller who registers the components need not name the
  // layers separately.
  NameFluidLayers();
  // Each string is the key for its member, so renaming a member must leave the string as it is.
  RegisterComponentFields<Fluid>("Fluid")
      .Field("fluidStep", &Fluid::fluidStep)
      .Field("_findCollisionR", &Fluid::_findCollisionR)
      .Field("_realCollisionR", &Fluid::_realCollisionR)
      .Field("_updateNeighboursEachIteration", &Fluid::_updateNeighboursEachIteration)
      .Field("_use2Iterations", &Fluid::_use2Iterations)
      .Field("groundTextureThreshold", &Fluid::groundTextureThreshold)
      .Field("groundTexturePadding", &Fluid::groundTexturePadding);
  RegisterComponentFields<FluidEmitter>("FluidEmitter").Field("emitAsStart", &FluidEmitter::emitAsStart);
  RegisterComponentFields<FluidCollider>("FluidCollider");
}

}  // namespace fm
