// Conversions between the solver's plain vectors and the engine's.
#pragma once

#include "engine/core/math.h"
#include "fluid/solver/fluid_records.h"

namespace fm {

/// The engine vector of a solver vector.
inline Vector2 ToVector(FluidVector2 v) { return {v.x, v.y}; }
/// The solver vector of an engine vector.
inline FluidVector2 ToFluid(Vector2 v) { return {v.x, v.y}; }

}  // namespace fm
