// The master scene: everything that lives for the whole run (the game controller,
// the liquid, the camera, the renderers and every screen) is created here in code.
#pragma once

namespace fm {

class Scene;

/// Fills `scene` with the objects of the master scene.
void BuildMasterScene(Scene& scene);

}  // namespace fm
