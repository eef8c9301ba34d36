#include "app/master_scene.h"

#include "engine/core/scene.h"

namespace fm {

void BuildMasterScene(Scene& scene) {
  // The game's objects join here as their parts are built.
  (void)scene;
}

}  // namespace fm
