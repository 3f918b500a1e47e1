#pragma once

#include "Graphics/ShaderBase.h"

namespace ZIRK::Graphics {

// GLSL of the three built-in programs.
extern const ShaderBase::Sources ColourProgramSources;
extern const ShaderBase::Sources TexturedProgramSources;
extern const ShaderBase::Sources PaletteProgramSources;
// Cheaper forms of the textured program for GLSL 1.30 and later: affine interpolation, and
// besides that one colour per triangle.
extern const ShaderBase::Sources AffineTexturedProgramSources;
extern const ShaderBase::Sources FlatColourTexturedProgramSources;
// A texture copied as it is: positions already in clip space, no colour.
extern const VertexAttribute CopyProgramAttributes[];
extern const ShaderBase::Sources CopyProgramSources;

} // namespace ZIRK::Graphics
