// Scenes for the solver's tests and benchmarks: liquid parameters at the game's scale, ground
// textures (boxes, mazes, discs) and blocks of particles, all generated deterministically.
#pragma once

#include <cstdint>
#include <vector>

#include "fluid/solver/fluid_records.h"

namespace fluid_solver::scene {

/// Red value of a solid pixel and of a free one.
inline constexpr float kSolidRed = 0.0f;
inline constexpr float kFreeRed = 1.0f;
/// Threshold (0 to 255 scale) that separates them.
inline constexpr float kThreshold = 100.0f;

/// A calm, slightly viscous liquid with h = 10, particle radius 1 and the given capacity.
FluidSimulationPars LiquidPars(int32_t capacity);

/// A w x h texture, free everywhere.
std::vector<FluidColor> FreeTexture(int32_t width, int32_t height);
/// Makes the pixels of the rectangle [x0, x1) x [y0, y1) solid.
void FillSolid(std::vector<FluidColor>& pixels, int32_t width, int32_t x0, int32_t y0, int32_t x1,
               int32_t y1);
/// A w x h texture with a solid frame of the given thickness around a free inside.
std::vector<FluidColor> BoxTexture(int32_t width, int32_t height, int32_t wall);
/// A maze of corridors `cell` pixels wide between walls `wall` pixels thick, carved by a seeded
/// depth-first search.
std::vector<FluidColor> MazeTexture(int32_t width, int32_t height, int32_t cell, int32_t wall,
                                    uint32_t seed);

/// A particle at rest at p with the given array position.
FluidParticle ParticleAt(FluidVector2 p, int32_t index);
/// count particles at rest on a square lattice of the given spacing, `columns` wide, rows
/// growing upward from origin.
std::vector<FluidParticle> Block(int32_t count, FluidVector2 origin, int32_t columns,
                                 float spacing);
/// count particles scattered uniformly in [x0, x1) x [y0, y1) by a seeded generator.
std::vector<FluidParticle> Cloud(int32_t count, float x0, float y0, float x1, float y1,
                                 uint32_t seed);

/// A liquid in a box built from a ground texture, mapped one texture cell per world unit with
/// world (0, 0) at the texture's corner.
struct BoxScene {
  FluidSimulationPars pars;
  std::vector<FluidParticle> particles;
  std::vector<FluidPair> pairs;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<FluidColor> pixels;
};

/// A dam break: count particles stacked in the left part of a box sized for them, at the
/// resting spacing, with room to flow to the right.
BoxScene DamBreak(int32_t count);
/// Calls FluidInit and FluidInitGround for a scene.
void InitSolver(BoxScene& scene);
/// One frame as the driver runs it without colliders: a search, then two half steps of dt / 2.
void RunFrame(BoxScene& scene, float dt);

/// FNV-1a hash of a byte range, for comparing whole states.
uint64_t HashBytes(const void* data, size_t size);

}  // namespace fluid_solver::scene
