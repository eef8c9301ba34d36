// The master scene: everything that lives for the whole run (the game controller, the liquid,
// the camera with its controller, drag area and blooms, the coin and crystal templates, and the
// HUD with every screen) is created here in code.
#pragma once

#include "engine/core/status.h"
#include "fluid/solver/fluid_records.h"

namespace fm {

class Scene;

/// The liquid of the game at its scale (interaction radius 10, particle radius 1, 200
/// particles): stiff enough to hold together as one glowing body without lonely particles,
/// soft enough to slosh and run down a channel within a second or two of turning the maze.
inline constexpr FluidSimulationPars kGameFluidPars{
    .capacity = 200,
    .h = 10.0f,
    .maxDisplacement = 2.0f,
    .viscocityA = 0.3f,   // damps the jitter of a resting pool
    .viscocityB = 0.05f,  // and the splash of a fast one
    .k = 10.0f,
    .knear = 30.0f,       // keeps particles apart inside the pool
    .restDensity = 10.0f, // above the density of a loose spray: the liquid pulls itself together
    .yieldRatio = 0.0f,
    .plasticity = 0.0f,
    .kspring = 0.0f,
    .r = 1.0f,
    .velocityLimit = 40.0f,
    .impossibleV = 0.0f,
    .gravity = {0.0f, -2.0f},
    .springK = 1.0f,
};

/// The camera's place at the start of every level: centred on the world origin, ten units in
/// front of the level plane.
inline constexpr float kCameraDistance = 10.0f;
/// Side of the drag area's collider, in world units: larger than any view of the play area.
inline constexpr float kDragAreaSize = 4000.0f;

/// Fills `scene` with the objects of the master scene; fails when the HUD layouts cannot be read.
Status BuildMasterScene(Scene& scene);

/// Fills `scene` with the loading scene: a canvas with the progress bar and the LoadingScene
/// behaviour that hands over to the master scene.
Status BuildLoadingScene(Scene& scene);

}  // namespace fm
