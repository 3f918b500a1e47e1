#pragma once

#include "Graphics/PC/Shader.h"

namespace ZIRK::Graphics {

// Attribute lists of the post-effect programs; an image drawn with one of them
// takes its list as its vertex format.
extern const VertexAttribute ColorOffsetAttributes[];
extern const VertexAttribute PixelationAttributes[];
extern const VertexAttribute BloomAttributes[];
extern const VertexAttribute ColorCorrectionAttributes[];
extern const VertexAttribute HQ4XAttributes[];
extern const VertexAttribute ShockwaveAttributes[];
extern const VertexAttribute OldTVAttributes[];
extern const VertexAttribute WaterSurfaceAttributes[];
extern const VertexAttribute HallucinationAttributes[];
extern const VertexAttribute ColorCorrectionCurveAttributes[];

extern Shader g_ColorOffsetShader;
extern Shader g_PixelationShader;
extern Shader g_BloomShader;
extern Shader g_ColorCorrectionShader;
extern Shader g_HQ4XShader;
extern Shader g_ShockwaveShader;
extern Shader g_OldTVShader;
extern Shader g_WaterSurfaceShader;
extern Shader g_HallucinationShader;
extern Shader g_ColorCorrectionCurveShader;

// The colour-offset program's cheaper forms for the software rasteriser (see ShaderVariants):
// colour and extras interpolated without perspective, or taken from one corner.
extern const ShaderBase::Sources ColorOffsetAffineProgramSources;
extern const ShaderBase::Sources ColorOffsetFlatProgramSources;

// Compiles the ten post-effect programs; one that fails is reported and the rest go on.
void InitializeShaders();
// Deletes the ten programs in the same order.
void ReleaseShaders();

} // namespace ZIRK::Graphics
