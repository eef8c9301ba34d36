// Game's skin operations: putting a skin into effect and refreshing it after each level load.
// The liquid's renderers and the skin catalogue are still to come: for now a skin sets the
// interaction radius of the simulation, and the renderer switches are marked where they go.
#include "fluid/fluid.h"
#include "level/game.h"

namespace fm {

const Skin& Game::CurrentSkin() const { return _currentSkin; }

void Game::ApplySkin(const Skin& skin) {
  // Renderer switches (the liquid quad for Quad and Both, the particle sprites for Sprites and
  // Both, with the skin's materials) go here once those renderers exist.
  if (fluid) fluid->simulationPars.h = skin.fluidH > 0.0f ? skin.fluidH : kDefaultFluidH;
  ModifySkinIfNeeded(skin);
}

void Game::ModifySkinIfNeeded(const Skin& skin) {
  // Sprite skins draw a new random palette colour per level through the particle-sprite
  // renderer, once it exists; the other render types keep their look.
  (void)skin;
}

}  // namespace fm
