// Registration of the liquid's components and layers, for scene files and the master scene.
#pragma once

namespace fm {

/// Names the liquid's physics layers (NameFluidLayers) and registers "Fluid", "FluidEmitter" and
/// "FluidCollider" with their authored fields. Safe to call more than once.
void RegisterFluidComponents();

}  // namespace fm
