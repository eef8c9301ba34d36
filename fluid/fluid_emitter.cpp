/*
 * Turns an authored amount into a particle count and scatters that many particles inside a
 * collider. Start finds the collider and the liquid, then hands over to Emit, which draws points
 * in the collider's bounds and passes those that lie inside to Fluid::AddParticle.
 */
#include "fluid/fluid_emitter.h"

#include "engine/core/debug.h"
#include "engine/core/math.h"
#include "engine/core/object_queries.h"
#include "engine/core/random.h"
#include "engine/physics2d/collider2d.h"
#include "fluid/fluid.h"

namespace fm {

namespace {

// emitAsStart is given per this many particles of capacity.
constexpr float kEmissionCapacityUnit = 300.0f;

}  // namespace

std::int32_t FluidEmitter::EmissionCount(std::int32_t emitAsStart, std::int32_t capacity) {
  // The division is done in float, so amounts below 300 still count: 150 for a capacity of 200
  // gives 0.5 × 200 = 100.
  return RoundToInt(static_cast<float>(emitAsStart) / kEmissionCapacityUnit * static_cast<float>(capacity));
}

void FluidEmitter::Start() {
  _collider = GetComponent<Collider2D>();
  Fluid* fluid = FindObjectOfType<Fluid>();
  if (_collider == nullptr || fluid == nullptr) {
    Debug::LogError("FluidEmitter '" + name() + "' needs a 2D collider and a Fluid in the scenes; it emits nothing");
    return;
  }
  Emit(*fluid);
}

void FluidEmitter::Emit(Fluid& fluid) {
  Collider2D* region = _collider.get();
  // Start has not filled _collider when Emit is called directly beforehand.
  if (region == nullptr) region = GetComponent<Collider2D>();
  if (region == nullptr) return;
  // Sample the region where it is now, not where the last physics sync left it.
  Collider2D::SyncTransforms();
  const Bounds box = region->bounds();
  const Vector3 min = box.min();
  const Vector3 max = box.max();
  const std::int32_t count = EmissionCount(emitAsStart, fluid.simulationPars.capacity);
  for (std::int32_t n = 0; n < count; ++n) {
    Vector2 point;
    int draws = 0;
    do {
      // The count restarts for each particle, and reaching the limit ends the whole emission,
      // keeping the particles already added.
      if (draws++ == kMaxDrawsPerParticle) {
        Debug::LogError("FluidEmitter '" + name() + "': no point found inside its collider; emission stopped");
        return;
      }
      point.x = Random::Range(min.x, max.x);
      point.y = Random::Range(min.y, max.y);
    } while (!region->OverlapPoint(point));
    fluid.AddParticle(point, Vector2{0.0f, 0.0f}, 0);
  }
}

}  // namespace fm
