// Fluid: the behaviour that owns the liquid and drives the native solver once a frame.
//
// At creation it sizes the particle, pair and spring arrays for the capacity that the physics
// quality implies and never resizes or moves them: the solver, renderers, checkpoints and
// collectibles all hold on to these arrays. Once a frame (Update) it
//   1. synchronises the 2D physics world with the transforms moved since the last frame,
//   2. copies simulationPars into the parameter buffer the solver reads this frame,
//   3. advances the liquid by fluidStep: a neighbour search, then two half steps (or one whole
//      step), each a before-collisions step, the collider pass and an after-collisions step.
// The collider pass queries the default physics world around every particle: solid colliders
// push it out (MoveParticleOutsideCollider), trigger colliders registered with the controller's
// SpecialColliders are told which particle touched them.
//
// Seams with the game controller, which lives above fluid/:
//   - Fluid::SetPhysicsQualitySource(&Game::GetPhysicsQuality) before the master scene makes the
//     Fluid (without it the liquid takes PhysicsQuality::Low, the game's own answer);
//   - fluid.SetController(game) so that the collider pass reports to the game's registry of
//     special colliders (without one, only walls on the "Colliders" layer are met).
//
// Sections of the class: fields in their authored order; seams; frame step; collider pass;
// particle operations; ground field.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/color.h"
#include "fluid/physics_quality.h"
#include "fluid/solver/fluid_records.h"

namespace fm {

class Collider2D;
class SpecialColliders;
class Texture2D;
class Transform;

/// The solver parameters of a fresh Fluid: a calm, slightly viscous liquid at the game's scale
/// (world units; particle radius 1, interaction radius h 10, which the applied skin may change).
inline constexpr FluidSimulationPars kDefaultFluidSimulationPars{
    .capacity = 200,
    .h = 10.0f,
    .maxDisplacement = 2.0f,
    .viscocityA = 0.1f,
    .viscocityB = 0.01f,
    .k = 4.0f,
    .knear = 8.0f,
    .restDensity = 4.0f,
    .yieldRatio = 0.0f,
    .plasticity = 0.0f,
    .kspring = 0.0f,
    .r = 1.0f,
    .velocityLimit = 40.0f,
    .impossibleV = 0.0f,
    .gravity = {0.0f, -2.0f},
    .springK = 1.0f,
};

/// The liquid: particle arrays, solver driver, collider pass and particle operations.
class Fluid final : public Behaviour {
 public:
  /// Most colliders one particle's query reports.
  static constexpr std::size_t kMaxHits = 10;
  /// Squared length below which a point counts as on the collider (the f32 epsilon).
  static constexpr float kOnColliderSqrDistance = 1.1920929e-07f;
  /// Distance below which KeepParticleInsideCollider keeps a position (the smallest f32).
  static constexpr float kKeepInsideDistance = 1.401298e-45f;

  Fluid();
  Fluid(const Fluid&) = delete;
  Fluid& operator=(const Fluid&) = delete;
  ~Fluid() override;

  // --- Fields, in their authored order ------------------------------------------------------

  /// Every particle record; the first particlesCount are live. Fixed for the Fluid's life.
  std::span<FluidParticle> particles;
  /// Palette indexed by a particle's colour id.
  std::vector<Color> knownColors{{1.0f, 0.0f, 0.0f, 1.0f}};
  /// Number of live particles.
  std::int32_t particlesCount = 0;
  /// The current level's root, set by the game controller; the driver does not read it.
  Ref<Transform> groundCollisionObject;
  /// Euler angles in degrees of the level at its start; z turns the ground field.
  Vector3 groundCollisionsRotation{0.0f, 0.0f, 0.0f};
  /// Neighbour pairs of the searches, capacity × (capacity + 1) / 2 records.
  std::span<FluidPair> allPairs;
  /// Pairs found by the last search.
  std::int32_t pairsCount = 0;
  /// Springs, as many records as allPairs.
  std::span<FluidSpring> springs;
  /// Live springs.
  std::int32_t springsCount = 0;
  /// Solver parameters; capacity is fixed at creation from the physics quality.
  FluidSimulationPars simulationPars = kDefaultFluidSimulationPars;
  /// Solver time advanced per frame, whatever the frame's real duration.
  float fluidStep = 0.15f;
  /// Radius of each particle's overlap query.
  float _findCollisionR = 2.0f;
  /// Distance from a solid collider's surface to which particles are pushed out.
  float _realCollisionR = 1.0f;
  /// With two half steps, whether to search again before the second (set from the quality).
  bool _updateNeighboursEachIteration = true;
  /// Split each frame into two half steps (set to true at creation).
  bool _use2Iterations = true;
  /// Pixel threshold (0 to 255) of the ground field.
  float groundTextureThreshold = 100.0f;
  /// Wall padding of the ground field.
  float groundTexturePadding = 1.0f;
  /// Number of frozen particles, kept by the freeze operations.
  std::int32_t freezedCount = 0;
  /// The camera whose view FreezeParticlesOutsideScreen uses: the main camera at creation, or
  /// at start when there was none yet.
  Ref<Camera> _camera;

  // --- Seams with the game controller -------------------------------------------------------

  /// The class-level physics quality function of the game controller.
  using PhysicsQualitySource = PhysicsQuality (*)();
  /// Sets where new Fluids ask for the physics quality (null: PhysicsQuality::Low).
  static void SetPhysicsQualitySource(PhysicsQualitySource source);
  /// The registry the collider pass reports to and takes its layers from (null: none). An
  /// engine object given here is dropped automatically once destroyed.
  void SetController(SpecialColliders* controller);
  /// The registry set by SetController, or null.
  SpecialColliders* controller() const;

  // --- Frame step ---------------------------------------------------------------------------

  /// A search, then two half steps of fluidDt / 2, each with a collider pass.
  void FluidStep2Iterations(float fluidDt);
  /// A search, then one step of fluidDt with one collider pass.
  void FluidStep1Iteration(float fluidDt);
  /// The parameters the solver reads this frame (a copy of simulationPars).
  const FluidSimulationPars& currentPars() const { return *_parsAddress; }

  // --- Collider pass ------------------------------------------------------------------------

  /// Queries the world around every live particle: solids push it out, registered triggers
  /// hear of it, between the controller's start and end calls.
  void ResolveCollisions(std::int32_t layerMask);
  /// Pushes particle `pid` out to _realCollisionR from the surface of solid `hit`.
  void MoveParticleOutsideCollider(std::int32_t pid, const Collider2D& hit);

  // --- Particle operations ------------------------------------------------------------------

  /// Adds a particle with no force or density; returns its index, or particlesCount - 1 when full.
  std::int32_t AddParticle(Vector2 pos, Vector2 velocity, std::uint16_t colorID);
  /// Puts particle idx at pos (prevPos too) with the velocity; clears its force.
  void MoveParticleTo(std::int32_t idx, Vector2 pos, Vector2 velocity);
  /// Puts particle idx at pos (prevPos too), keeping its velocity; clears its force.
  void MoveParticleTo(std::int32_t idx, Vector2 pos);
  /// Moves particles [startIdx, endIdx) to random points of the disc, with the velocity, unfrozen.
  void EmitParticles(std::int32_t startIdx, std::int32_t endIdx, Vector2 center, float radius, Vector2 velocity);
  /// Emits up to maxCount frozen particles as EmitParticles does, in index order.
  void EmitFreezedParticles(std::int32_t maxCount, Vector2 center, float radius, Vector2 velocity);
  /// Freezes particle idx; returns the frozen share of the live particles.
  float FreezeParticle(std::int32_t idx);
  /// Unfreezes particle idx; returns the frozen share of the live particles.
  float UnfreezeParticle(std::int32_t idx);
  /// Freezes every live particle more than 100 units outside _camera's view (none without one).
  void FreezeParticlesOutsideScreen();
  /// Freezes every live particle more than 100 units outside the world box [min, max].
  void FreezeParticlesOutsideRect(Vector2 min, Vector2 max);
  /// Removes every particle and spring (records are kept as they are).
  void RemoveAllParticles();
  /// Puts particle pid back at prevPos unless it lies inside or on `hit`.
  void KeepParticleInsideCollider(std::int32_t pid, const Collider2D& hit);
  /// Puts every live particle that lies outside `collider` back at its prevPos.
  void KeepParticlesInsideCollider(const Collider2D& collider);
  /// Turns every live particle's pos counter-clockwise by `degree` about (anchor.x, anchor.y).
  void RotateAllParticlesAroundPoint(Vector3 anchor, float degree);
  /// Moves every live particle's pos and prevPos by `movement`.
  void MoveAllParticles(Vector2 movement);
  /// Mean position of the live particles (not a number without particles).
  Vector2 GetAveragePosition() const;
  /// The axis-aligned box of the live positions (z = 0, no depth).
  Bounds GetBounds() const;
  /// Sets the colour id of particle pid.
  void SetParticleColor(std::int32_t pid, std::uint16_t colorID);
  /// Recolours every live particle closer than radius to particle pid (pid included).
  void SetParticlesColorInRadius(std::int32_t pid, float radius, std::uint16_t colorID);
  /// Recolours both particles of every pair record (the whole array) that holds pid.
  void SetParticlesNeigbourColor(std::int32_t pid, std::uint16_t colorID);
  /// The colour id most live particles have; ties go to the lowest id; 0 without particles.
  std::uint16_t GetMostPopularColor();
  /// Sets the force on particle pid, consumed by the next step.
  void SetForce(std::int32_t pid, Vector2 force);
  /// Searches, then ties every pair found with a spring at its current length.
  void RememberCurrentFluidShape();

  // --- Ground field -------------------------------------------------------------------------

  /// Builds the solver's ground field from a texture placed on collisionObject (null texture:
  /// removes it).
  void InitGround(const Texture2D* groundTex, const Transform* collisionObject);
  /// Whether InitGround built a ground field.
  bool HaveGroundTexture() const { return _haveGroundTexture; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::int32_t capacity() const { return static_cast<std::int32_t>(particles.size()); }
  std::int32_t UpdateNeighbours();
  void HalfStep(float dt, std::int32_t layerMask);
  std::int32_t ColliderLayerMask() const;
  void CopyParameters();

  // Fixed-address holds. The parameter copy alternates between two buffers made once, so the
  // solver reads this frame's copy at a new address without any allocation per frame.
  std::array<FluidSimulationPars, 2> _parsHandle{};
  std::vector<FluidParticle> _particlesHandle;
  std::vector<FluidPair> _pairsHandle;
  std::vector<FluidSpring> _springsHandle;
  // Addresses handed to the solver.
  FluidSimulationPars* _parsAddress = nullptr;
  FluidParticle* _particlesAddress = nullptr;
  FluidPair* _pairsAddress = nullptr;
  FluidSpring* _springsAddress = nullptr;
  bool _haveGroundTexture = false;
  // Result buffer of each particle's overlap query.
  std::array<Collider2D*, kMaxHits> hits{};

  SpecialColliders* controller_ = nullptr;
  Ref<Object> controllerObject_;      // the controller as an engine object, when it is one
  bool controllerIsObject_ = false;
  std::vector<std::int32_t> colorCounts_;  // scratch of GetMostPopularColor
};

}  // namespace fm
