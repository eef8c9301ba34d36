// Which colliders a world query may report: by layer and by whether triggers count.
#pragma once

#include "engine/physics2d/layer_mask.h"

namespace fm {

/// Filter for world queries. The default takes every layer and leaves triggers out.
struct ContactFilter2D {
    bool useTriggers = false;   ///< Report trigger colliders too.
    bool useLayerMask = false;  ///< Report only colliders on layers of `layerMask`.
    LayerMask layerMask;        ///< Layers reported when `useLayerMask` is set.

    /// A filter that reports everything: all layers, triggers included.
    static ContactFilter2D NoFilter() {
        ContactFilter2D filter;
        filter.useTriggers = true;
        return filter;
    }

    /// Restricts the filter to the layers of the mask.
    void SetLayerMask(LayerMask mask) {
        layerMask = mask;
        useLayerMask = true;
    }
    /// Lifts the layer restriction.
    void ClearLayerMask() {
        layerMask = {};
        useLayerMask = false;
    }

    /// Whether a collider on the layer, a trigger or not, passes the filter.
    bool Accepts(int layer, bool isTrigger) const {
        return (useTriggers || !isTrigger) && (!useLayerMask || layerMask.Contains(layer));
    }
};

}  // namespace fm
