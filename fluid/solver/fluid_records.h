// Records shared by the liquid driver and the native solver.
//
// The driver owns one array of each record and hands the solver their addresses; renderers,
// checkpoints and collectibles read the same arrays between steps. The layouts are therefore a
// binary interface: field order, widths, offsets and sizes are fixed and checked below, and the
// records are plain C structs so that any language can share them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/// A 2D vector of two f32 values (x, y).
typedef struct FluidVector2 {
  float x;
  float y;
} FluidVector2;

/// A colour of four f32 channels from 0 to 1, as the ground texture's pixels are given.
typedef struct FluidColor {
  float r;
  float g;
  float b;
  float a;
} FluidColor;

/// Scratch written by the density relaxation: a unit direction, q = distance / h and Q = 1 - q.
typedef struct fgCachedValues {
  float rNx;
  float rNy;
  float q;
  float Q;
} fgCachedValues;

/// One liquid particle; its array position is its id and must equal `index`.
typedef struct FluidParticle {
  FluidVector2 pos;
  FluidVector2 velocity;
  FluidVector2 prevPos;
  FluidVector2 force;
  float density;
  uint16_t index;
  uint16_t color;
  int32_t freezed;
  fgCachedValues cachedValues;
  int32_t neighboursCount;
} FluidParticle;

/// One neighbour pair of the last search, with the unit vector from i1 to i2 and q at search time.
typedef struct FluidPair {
  uint16_t i1;
  uint16_t i2;
  fgCachedValues cachedValues;
} FluidPair;

/// A spring between two particles that keeps them near a rest length.
typedef struct FluidSpring {
  float restLen;
  uint16_t i1;
  uint16_t i2;
} FluidSpring;

/// The solver's tuning parameters; fields marked "carried" are kept but never read.
typedef struct FluidSimulationPars {
  int32_t capacity;
  float h;
  float maxDisplacement;
  float viscocityA;
  float viscocityB;
  float k;
  float knear;
  float restDensity;
  float yieldRatio;  // carried
  float plasticity;  // carried
  float kspring;     // carried
  float r;
  float velocityLimit;
  float impossibleV;  // carried
  FluidVector2 gravity;
  float springK;
} FluidSimulationPars;

#ifdef __cplusplus
}  // extern "C"

static_assert(sizeof(FluidVector2) == 8);
static_assert(sizeof(FluidColor) == 16);

static_assert(sizeof(fgCachedValues) == 16);
static_assert(offsetof(fgCachedValues, rNx) == 0);
static_assert(offsetof(fgCachedValues, rNy) == 4);
static_assert(offsetof(fgCachedValues, q) == 8);
static_assert(offsetof(fgCachedValues, Q) == 12);

static_assert(sizeof(FluidParticle) == 64);
static_assert(offsetof(FluidParticle, pos) == 0);
static_assert(offsetof(FluidParticle, velocity) == 8);
static_assert(offsetof(FluidParticle, prevPos) == 16);
static_assert(offsetof(FluidParticle, force) == 24);
static_assert(offsetof(FluidParticle, density) == 32);
static_assert(offsetof(FluidParticle, index) == 36);
static_assert(offsetof(FluidParticle, color) == 38);
static_assert(offsetof(FluidParticle, freezed) == 40);
static_assert(offsetof(FluidParticle, cachedValues) == 44);
static_assert(offsetof(FluidParticle, neighboursCount) == 60);

static_assert(sizeof(FluidPair) == 20);
static_assert(offsetof(FluidPair, i1) == 0);
static_assert(offsetof(FluidPair, i2) == 2);
static_assert(offsetof(FluidPair, cachedValues) == 4);

static_assert(sizeof(FluidSpring) == 8);
static_assert(offsetof(FluidSpring, restLen) == 0);
static_assert(offsetof(FluidSpring, i1) == 4);
static_assert(offsetof(FluidSpring, i2) == 6);

static_assert(sizeof(FluidSimulationPars) == 68);
static_assert(offsetof(FluidSimulationPars, capacity) == 0);
static_assert(offsetof(FluidSimulationPars, h) == 4);
static_assert(offsetof(FluidSimulationPars, maxDisplacement) == 8);
static_assert(offsetof(FluidSimulationPars, viscocityA) == 12);
static_assert(offsetof(FluidSimulationPars, viscocityB) == 16);
static_assert(offsetof(FluidSimulationPars, k) == 20);
static_assert(offsetof(FluidSimulationPars, knear) == 24);
static_assert(offsetof(FluidSimulationPars, restDensity) == 28);
static_assert(offsetof(FluidSimulationPars, yieldRatio) == 32);
static_assert(offsetof(FluidSimulationPars, plasticity) == 36);
static_assert(offsetof(FluidSimulationPars, kspring) == 40);
static_assert(offsetof(FluidSimulationPars, r) == 44);
static_assert(offsetof(FluidSimulationPars, velocityLimit) == 48);
static_assert(offsetof(FluidSimulationPars, impossibleV) == 52);
static_assert(offsetof(FluidSimulationPars, gravity) == 56);
static_assert(offsetof(FluidSimulationPars, springK) == 64);

// The records are exchanged as raw little-endian memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the solver records are little-endian");
#endif
