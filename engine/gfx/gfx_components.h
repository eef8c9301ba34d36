// Registration of the graphics components under the names scene files use.
#pragma once

namespace fm {

/// Registers "SpriteRenderer", "Camera" and "ParticleEffect" with the component registry
/// (calling it again does nothing more).
void RegisterGfxComponents();

}  // namespace fm
