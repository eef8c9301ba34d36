// MaterialPropertyBlock: values that one renderer passes to its shader on top of its
// material's, without making a material instance (keys and crystals set their mask
// rectangle and progress this way every frame).
//
//   renderer.GetPropertyBlock(block);
//   block.SetColor("_MaskUV_Rect", rect);
//   renderer.SetPropertyBlock(block);
#pragma once

#include "engine/gfx/shader_properties.h"

namespace fm {

/// Per-renderer shader values.
class MaterialPropertyBlock : public ShaderProperties {};

}  // namespace fm
