#pragma once

#include "Graphics/ShaderBase.h"

namespace ZIRK::Graphics {

// GLSL of the three built-in programs.
extern const ShaderBase::Sources ColourProgramSources;
extern const ShaderBase::Sources TexturedProgramSources;
extern const ShaderBase::Sources PaletteProgramSources;

} // namespace ZIRK::Graphics
