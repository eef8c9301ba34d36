/*
 * Binds the two fixed layer indices to their names in LayerMask.
 */
#include "fluid/fluid_layers.h"

#include "engine/physics2d/layer_mask.h"

namespace fm {

void NameFluidLayers() {
  LayerMask::SetLayerName(kCollidersLayer, kCollidersLayerName);
  LayerMask::SetLayerName(kCollectablesLayer, kCollectablesLayerName);
}

}  // namespace fm
