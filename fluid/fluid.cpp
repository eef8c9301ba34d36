// Fluid: creation, seams, the frame step, the collider pass and the ground field. The particle
// operations are in fluid_particles.cpp.
#include "fluid/fluid.h"
#include "fluid/fluid_vectors.h"

#include <cassert>
#include <cmath>
#include <cstddef>

#include "engine/core/transform.h"
#include "engine/gfx/texture_2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_filter2d.h"
#include "engine/physics2d/layer_mask.h"
#include "fluid/fluid_layers.h"
#include "fluid/fluid_vectors.h"
#include "fluid/solver/fluid_plugin.h"
#include "fluid/special_colliders.h"

namespace fm {

namespace {

// Capacity and search policy of each physics quality.
constexpr std::int32_t kBestCapacity = 300;
constexpr std::int32_t kLowCapacity = 200;
// The ground texture's full height spans this many world units (1024 / 3).
constexpr float kGroundTextureWorldHeight = 341.33334f;

// Holds the one source shared by all Fluids. It is read in Awake, so setting it later changes only
// Fluids that wake afterwards.
Fluid::PhysicsQualitySource& QualitySource() {
  static Fluid::PhysicsQualitySource source = nullptr;
  return source;
}

}  // namespace

Fluid::Fluid() = default;

Fluid::~Fluid() = default;

// --- Seams --------------------------------------------------------------------------------

void Fluid::SetPhysicsQualitySource(PhysicsQualitySource source) { QualitySource() = source; }

// Keeps the plain pointer and, when the controller is also an engine object, a Ref that tells when
// it is destroyed. A null controller clears both, as the cast of null gives null.
void Fluid::SetController(SpecialColliders* controller) {
  controller_ = controller;
  auto* object = dynamic_cast<Object*>(controller);
  controllerObject_ = Ref<Object>(object);
  controllerIsObject_ = object != nullptr;
}

SpecialColliders* Fluid::controller() const {
  // The flag separates two cases in which the Ref is empty: a controller that never was an engine
  // object, whose pointer is still returned, and one that was and is now destroyed, which gives
  // null.
  if (controllerIsObject_ && controllerObject_.get() == nullptr) return nullptr;
  return controller_;
}

// --- Creation -----------------------------------------------------------------------------

void Fluid::Awake() {
  _camera = Camera::main();
  _use2Iterations = true;
  // Without a source the quality is Low, so the capacity is 200.
  const PhysicsQualitySource source = QualitySource();
  switch (source != nullptr ? source() : PhysicsQuality::Low) {
    case PhysicsQuality::Best:
      _updateNeighboursEachIteration = true;
      simulationPars.capacity = kBestCapacity;
      break;
    case PhysicsQuality::Low:
      _updateNeighboursEachIteration = false;
      simulationPars.capacity = kLowCapacity;
      break;
    default:  // an unknown quality leaves the authored values
      break;
  }

  const std::int32_t capacity = simulationPars.capacity;
  assert(capacity >= 1 && capacity <= 65536 && "particle ids are 16-bit");
  const auto count = static_cast<std::size_t>(capacity);
  // Room for every pair of particles, each one's pair with itself included: 200 particles give 200
  // * 201 / 2 = 20100 records, and 300 give 45150.
  const std::size_t pairCount = count * (count + 1) / 2;
  _particlesHandle.assign(count, FluidParticle{});
  _pairsHandle.assign(pairCount, FluidPair{});
  _springsHandle.assign(pairCount, FluidSpring{});
  // The addresses and spans point into the vectors' storage, so from here on nothing may resize or
  // reassign those vectors.
  _particlesAddress = _particlesHandle.data();
  _pairsAddress = _pairsHandle.data();
  _springsAddress = _springsHandle.data();
  particles = std::span(_particlesAddress, count);
  allPairs = std::span(_pairsAddress, pairCount);
  springs = std::span(_springsAddress, pairCount);
  // Fills the first buffer so that the solver has valid parameters at initialisation; the first
  // Update then writes the second one.
  _parsHandle[0] = simulationPars;
  _parsAddress = &_parsHandle[0];

  particlesCount = 0;
  FluidPlugin::FluidInit(capacity, _parsAddress);
}

void Fluid::Start() {
  if (_camera == nullptr) _camera = Camera::main();
}

void Fluid::OnDestroy() {
  // The solver's ground field is process-wide; do not leave this liquid's behind.
  if (_haveGroundTexture) FluidPlugin::FluidResetGround();
}

// --- Frame step ---------------------------------------------------------------------------

void Fluid::Update() {
  Collider2D::SyncTransforms();
  CopyParameters();
  if (_use2Iterations) {
    FluidStep2Iterations(fluidStep);
  } else {
    FluidStep1Iteration(fluidStep);
  }
}

void Fluid::CopyParameters() {
  // Picks the buffer that is not in use. A reference from currentPars() therefore keeps its values
  // through the next copy and is overwritten by the one after.
  FluidSimulationPars* next = _parsAddress == &_parsHandle[0] ? &_parsHandle[1] : &_parsHandle[0];
  *next = simulationPars;
  _parsAddress = next;
}

// Writes the pairs found into the pair array, passing its size along, and returns their number,
// which the step methods store in pairsCount.
std::int32_t Fluid::UpdateNeighbours() {
  assert(_parsAddress != nullptr && "the Fluid has not woken");
  return FluidPlugin::FluidUpdateNeighbours(_particlesAddress, particlesCount, _pairsAddress,
                                            static_cast<std::int32_t>(allPairs.size()), _parsAddress);
}

// Joins the layers of the special colliders with the wall layer, so walls are met even without a
// controller.
std::int32_t Fluid::ColliderLayerMask() const {
  const SpecialColliders* special = controller();
  const std::int32_t specialLayers = special != nullptr ? special->SpecialCollidersAllLayersMask : 0;
  return specialLayers | LayerMask::LayerBit(LayerMask::NameToLayer(kCollidersLayerName));
}

// The collider pass must sit between the two solver calls: it corrects the positions that the
// first call leaves, and the second goes on from the corrected ones.
void Fluid::HalfStep(float dt, std::int32_t layerMask) {
  FluidPlugin::FluidStepBeforeCollisions(_particlesAddress, particlesCount, _parsAddress, _springsAddress,
                                         springsCount, dt);
  ResolveCollisions(layerMask);
  // Degrees to radians with the sign turned: a level at z = 90 gives about -1.571.
  const float groundRotation = groundCollisionsRotation.z * -kDeg2Rad;
  FluidPlugin::FluidStepAfterCollisions(_particlesAddress, particlesCount, _parsAddress, dt, groundRotation);
}

void Fluid::FluidStep2Iterations(float fluidDt) {
  const std::int32_t layerMask = ColliderLayerMask();
  pairsCount = UpdateNeighbours();
  const float halfDt = fluidDt * 0.5f;
  HalfStep(halfDt, layerMask);
  // Without this second search, the pairs found at the start of the frame serve both half steps.
  // With the default fluidStep of 0.15, each half step advances 0.075.
  if (_updateNeighboursEachIteration) pairsCount = UpdateNeighbours();
  HalfStep(halfDt, layerMask);
}

void Fluid::FluidStep1Iteration(float fluidDt) {
  const std::int32_t layerMask = ColliderLayerMask();
  pairsCount = UpdateNeighbours();
  HalfStep(fluidDt, layerMask);
}

// --- Collider pass ------------------------------------------------------------------------

void Fluid::ResolveCollisions(std::int32_t layerMask) {
  // Looked up once, so the start call, the reports and the end call of a pass go to the same
  // controller.
  SpecialColliders* special = controller();
  if (special != nullptr) special->OnStartSpecialCollissions();
  ContactFilter2D filter;
  filter.useTriggers = true;
  filter.SetLayerMask(LayerMask(layerMask));
  // Frozen particles are queried too; parked far away, they meet nothing.
  for (std::int32_t i = 0; i < particlesCount; ++i) {
    const Vector2 position = ToVector(particles[static_cast<std::size_t>(i)].pos);
    // The buffer is reused for each particle, so only its first count entries belong to this one.
    const int count = Collider2D::OverlapCircle(position, _findCollisionR, filter, hits);
    for (int h = 0; h < count; ++h) {
      Collider2D* hit = hits[static_cast<std::size_t>(h)];
      if (hit->isTrigger()) {
        if (special != nullptr) special->OnSpecialCollission(i, hit);
      } else {
        // The particle's position is read afresh for each solid, so with several hits each push
        // starts from where the one before left the particle, and the order of the hits can
        // matter.
        MoveParticleOutsideCollider(i, *hit);
      }
    }
  }
  if (special != nullptr) special->OnEndSpecialCollissions();
}

// Works from the nearest surface point. With radius 1 and a wall's surface at x = 0, a particle at
// x = 0.4 has a squared distance of 0.16 and is put at x = 1, while one at x = 1.5 gives 2.25 and
// stays. One that went from x = 0.5 to x = -0.3 is measured from 0.5 instead and also ends at x =
// 1. Only pos changes; prevPos is kept.
void Fluid::MoveParticleOutsideCollider(std::int32_t pid, const Collider2D& hit) {
  assert(pid >= 0 && pid < particlesCount);
  FluidParticle& particle = particles[static_cast<std::size_t>(pid)];
  const Vector2 position = ToVector(particle.pos);
  const float radius = _realCollisionR;
  constexpr float e = kOnColliderSqrDistance;

  Vector2 surface = hit.ClosestPoint(position);
  Vector2 away = position - surface;
  float squared = away.x * away.x + away.y * away.y;
  if (squared < e) {
    // Inside: go back out on the side the particle came from.
    const Vector2 previous = ToVector(particle.prevPos);
    surface = hit.ClosestPoint(previous);
    away = previous - surface;
    if (away.x * away.x + away.y * away.y < e) return;  // it was inside already
    squared = radius * 0.5f;
  }
  if (e < squared && squared < radius * radius) {
    // Measured from away again, because in the inside case squared no longer holds its length;
    // there it only decides whether the push happens.
    const float length = std::sqrt(away.x * away.x + away.y * away.y);
    particle.pos = ToFluid(surface + away / length * radius);
  }
}

// --- Ground field -------------------------------------------------------------------------

void Fluid::InitGround(const Texture2D* groundTex, const Transform* collisionObject) {
  // A null texture needs no collisionObject. Clearing the flag also keeps OnDestroy from resetting
  // the field again.
  if (groundTex == nullptr) {
    _haveGroundTexture = false;
    FluidPlugin::FluidResetGround();
    return;
  }
  assert(collisionObject != nullptr);
  const int width = groundTex->width();
  const int height = groundTex->height();
  _haveGroundTexture = true;

  // Rows from the bottom up, as the solver reads them; made once per level set-up.
  std::vector<FluidColor> colors;
  colors.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color c = groundTex->GetPixel(x, y);
      colors.push_back(FluidColor{c.r, c.g, c.b, c.a});
    }
  }
  const Vector3 origin = collisionObject->position();
  // The centre is found by whole-number division, so an odd size rounds down: 1023 gives 511. The
  // scale is pixels per world unit: a texture 1024 pixels high gives 1024 / 341.33 = 3.
  FluidPlugin::FluidInitGround(width, height, colors.data(), simulationPars.r, FluidVector2{-origin.x, -origin.y},
                               FluidVector2{static_cast<float>(width / 2), static_cast<float>(height / 2)},
                               static_cast<float>(height) / kGroundTextureWorldHeight, groundTexturePadding,
                               groundTextureThreshold);
}

}  // namespace fm
