// The master scene: everything that lives for the whole run (the game controller, the liquid,
// the camera with its controller, drag area and blooms, the coin and crystal templates, and the
// HUD with every screen) is created here in code.
#pragma once

#include "engine/core/status.h"
#include "fluid/fluid.h"

namespace fm {

class Scene;

/// The liquid of the game at its scale (interaction radius 10, particle radius 1, 200
/// particles): stiff enough to hold together as one glowing body without lonely particles,
/// soft enough to slosh and run down a channel within a second or two of turning the maze.
inline constexpr FluidSimulationPars kGameFluidPars = [] {
  FluidSimulationPars pars = kDefaultFluidSimulationPars;
  pars.k = 10.0f;
  pars.knear = 30.0f;       // keeps particles apart inside the pool
  pars.restDensity = 10.0f; // above the density of a loose spray: the liquid pulls itself together
  pars.viscocityA = 0.3f;   // damps the jitter of a resting pool
  pars.viscocityB = 0.05f;  // and the splash of a fast one
  return pars;
}();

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
