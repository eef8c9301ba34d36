/*
 * Hands the object's starting Euler angles to the fluid once; without a game or fluid, nothing
 * happens.
 */
#include "level/rotate_object.h"

#include "engine/core/transform.h"
#include "fluid/fluid.h"
#include "level/game.h"

namespace fm {

void RotateObject::Start() {
  Game* game = Game::Instance();
  if (game == nullptr || !game->fluid) return;
  game->fluid->groundCollisionsRotation = transform().eulerAngles();
}

}  // namespace fm
