/*
 * Generates repeatable liquid setups and drives the solver over them. Textures are row-major pixel
 * arrays painted solid or free in half-open rectangles, and particles carry their array position
 * as index. DamBreak joins these parts into a BoxScene whose texture, particles and pair buffer
 * are sized from one count. InitSolver must run before the first RunFrame, because the solver
 * keeps its state outside the scene.
 */
#include "fluid/solver/liquid_scene.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "fluid/solver/fluid_solver.h"

namespace fluid_solver::scene {
namespace {

constexpr FluidColor kSolid{kSolidRed, kSolidRed, kSolidRed, 1.0f};
constexpr FluidColor kFree{kFreeRed, kFreeRed, kFreeRed, 1.0f};
// Lattice spacing of a block at rest, and the box margin around the liquid.
constexpr float kRestSpacing = 4.0f;
constexpr int32_t kBoxWall = 8;
constexpr float kWallPadding = 1.0f;

}  // namespace

FluidSimulationPars LiquidPars(int32_t capacity) {
  FluidSimulationPars pars{};
  pars.capacity = capacity;
  // At the resting spacing of 4, this radius gives a particle inside a block 20 neighbours: the
  // lattice offsets whose squared length is below (10 / 4)^2 = 6.25.
  pars.h = 10.0f;
  pars.maxDisplacement = 2.0f;
  pars.viscocityA = 0.1f;
  pars.viscocityB = 0.01f;
  pars.k = 4.0f;
  pars.knear = 8.0f;
  pars.restDensity = 4.0f;
  pars.r = 1.0f;
  pars.velocityLimit = 40.0f;
  pars.gravity = FluidVector2{0.0f, -2.0f};
  pars.springK = 1.0f;
  return pars;
}

std::vector<FluidColor> FreeTexture(int32_t width, int32_t height) {
  return std::vector<FluidColor>(static_cast<size_t>(width) * static_cast<size_t>(height), kFree);
}

// Nothing is clipped, so the rectangle must lie inside the texture; an empty range paints nothing.
void FillSolid(std::vector<FluidColor>& pixels, int32_t width, int32_t x0, int32_t y0, int32_t x1,
               int32_t y1) {
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) pixels[static_cast<size_t>(y) * width + x] = kSolid;
  }
}

std::vector<FluidColor> BoxTexture(int32_t width, int32_t height, int32_t wall) {
  std::vector<FluidColor> pixels = FreeTexture(width, height);
  FillSolid(pixels, width, 0, 0, width, wall);
  FillSolid(pixels, width, 0, height - wall, width, height);
  FillSolid(pixels, width, 0, 0, wall, height);
  FillSolid(pixels, width, width - wall, 0, width, height);
  return pixels;
}

// Cuts cells and passages out of solid pixels, so whatever the grid does not cover stays solid.
// With width 50, cell 8 and wall 2 the pitch is 10 and 48 / 10 gives 4 columns, starting at x = 2,
// 12, 22 and 32; pixels from 40 on stay solid. Width and height must each reach cell + 2 * wall,
// or there is no cell 0 to start from.
std::vector<FluidColor> MazeTexture(int32_t width, int32_t height, int32_t cell, int32_t wall,
                                    uint32_t seed) {
  std::vector<FluidColor> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), kSolid);
  const int32_t pitch = cell + wall;
  const int32_t columns = (width - wall) / pitch;
  const int32_t rows = (height - wall) / pitch;
  auto carve = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      for (int32_t x = x0; x < x1; ++x) pixels[static_cast<size_t>(y) * width + x] = kFree;
    }
  };
  std::vector<uint8_t> seen(static_cast<size_t>(columns) * rows, 0);
  std::vector<int32_t> stack{0};
  seen[0] = 1;
  std::mt19937 random(seed);
  while (!stack.empty()) {
    const int32_t at = stack.back();
    const int32_t cx = at % columns;
    const int32_t cy = at / columns;
    carve(wall + cx * pitch, wall + cy * pitch, wall + cx * pitch + cell, wall + cy * pitch + cell);
    int32_t options[4];
    int32_t optionCount = 0;
    // The column tests stop a step from wrapping: at - 1 in column 0 would be the last cell of the
    // previous row.
    if (cx > 0 && !seen[at - 1]) options[optionCount++] = at - 1;
    if (cx + 1 < columns && !seen[at + 1]) options[optionCount++] = at + 1;
    if (cy > 0 && !seen[at - columns]) options[optionCount++] = at - columns;
    if (cy + 1 < rows && !seen[at + columns]) options[optionCount++] = at + columns;
    if (optionCount == 0) {
      stack.pop_back();
      continue;
    }
    // The standard fixes the output sequence of mt19937, and the remainder is plain arithmetic, so
    // a seed gives the same maze with any standard library.
    const int32_t next = options[random() % static_cast<uint32_t>(optionCount)];
    const int32_t nx = next % columns;
    const int32_t ny = next / columns;
    // Open the wall between the two cells.
    carve(wall + std::min(cx, nx) * pitch, wall + std::min(cy, ny) * pitch,
          wall + std::max(cx, nx) * pitch + cell, wall + std::max(cy, ny) * pitch + cell);
    // Marked when pushed, so no cell enters the stack twice and the passages form a tree without
    // loops.
    seen[static_cast<size_t>(next)] = 1;
    stack.push_back(next);
  }
  return pixels;
}

// Equal pos and prevPos mean no movement so far. The index is cut to 16 bits, so it must stay
// below 65536.
FluidParticle ParticleAt(FluidVector2 p, int32_t index) {
  FluidParticle particle{};
  particle.pos = particle.prevPos = p;
  particle.index = static_cast<uint16_t>(index);
  return particle;
}

std::vector<FluidParticle> Block(int32_t count, FluidVector2 origin, int32_t columns,
                                 float spacing) {
  std::vector<FluidParticle> particles;
  particles.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const FluidVector2 p{origin.x + spacing * static_cast<float>(i % columns),
                         origin.y + spacing * static_cast<float>(i / columns)};
    particles.push_back(ParticleAt(p, i));
  }
  return particles;
}

std::vector<FluidParticle> Cloud(int32_t count, float x0, float y0, float x1, float y1,
                                 uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> xs(x0, x1);
  std::uniform_real_distribution<float> ys(y0, y1);
  std::vector<FluidParticle> particles;
  particles.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const float x = xs(random);
    particles.push_back(ParticleAt(FluidVector2{x, ys(random)}, i));
  }
  return particles;
}

// For count = 100 the block is 10 by 10 particles and 40 units wide and high, so the box becomes 2
// * 40 + 16 + 16 = 112 by 40 + 20 + 16 + 16 = 92. count must be at least 1, because the row
// computation divides by columns.
BoxScene DamBreak(int32_t count) {
  BoxScene scene;
  scene.pars = LiquidPars(count);
  // A square block of liquid in the left half of a box twice as wide as the block.
  const auto columns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(count))));
  const int32_t rows = (count + columns - 1) / columns;
  const auto blockWidth = static_cast<int32_t>(static_cast<float>(columns) * kRestSpacing);
  const auto blockHeight = static_cast<int32_t>(static_cast<float>(rows) * kRestSpacing);
  scene.width = 2 * blockWidth + 2 * kBoxWall + 16;
  scene.height = blockHeight + blockHeight / 2 + 2 * kBoxWall + 16;
  scene.pixels = BoxTexture(scene.width, scene.height, kBoxWall);
  const float inside = static_cast<float>(kBoxWall) + 4.0f;
  scene.particles = Block(count, FluidVector2{inside, inside}, columns, kRestSpacing);
  // 100 particles form at most 100 * 99 / 2 = 4950 pairs and get 5050 slots, so the search never
  // runs out of room.
  scene.pairs.resize(static_cast<size_t>(count) * static_cast<size_t>(count + 1) / 2);
  return scene;
}

void InitSolver(BoxScene& scene) {
  FluidInit(scene.pars.capacity, &scene.pars);
  FluidInitGround(scene.width, scene.height, scene.pixels.data(), scene.pars.r,
                  FluidVector2{0.0f, 0.0f}, FluidVector2{0.0f, 0.0f}, 1.0f, kWallPadding,
                  kThreshold);
}

void RunFrame(BoxScene& scene, float dt) {
  const auto count = static_cast<int32_t>(scene.particles.size());
  FluidUpdateNeighbours(scene.particles.data(), count, scene.pairs.data(),
                        static_cast<int32_t>(scene.pairs.size()), &scene.pars);
  const float half = dt * 0.5f;
  for (int iteration = 0; iteration < 2; ++iteration) {
    FluidStepBeforeCollisions(scene.particles.data(), count, &scene.pars, nullptr, 0, half);
    FluidStepAfterCollisions(scene.particles.data(), count, &scene.pars, half, 0.0f);
  }
}

// Hashes raw bytes, so padding inside records must match too. An empty range returns the starting
// value.
uint64_t HashBytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint64_t hash = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace fluid_solver::scene
