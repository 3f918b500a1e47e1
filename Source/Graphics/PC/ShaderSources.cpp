#include "Graphics/PC/ShaderSources.h"

#include "Graphics/PC/ShaderText.h"

namespace ZIRK::Graphics {

namespace {

constexpr const char* kColourVertex = R"(
attribute vec3 Position;
attribute vec4 Color;
varying lowp vec4 Color0;
uniform mat4 Transform;
void main(void)
{
    Color0 = Color;
    gl_Position = Transform * vec4(Position.xyz, 1.0);
}
)";

constexpr const char* kColourFragment = R"(
varying lowp vec4 Color0;
void main(void)
{
    gl_FragColor = Color0;
}
)";

constexpr auto kTexturedVertex = JoinShaderText(kTexturedVertexHead, kVertexColourPiece, R"(
void main(void)
{
    PassColouredVertex();
}
)");

constexpr auto kTexturedFragment = JoinShaderText(kTexturedFragmentHead, kFragmentColourPiece, R"(
void main(void)
{
    gl_FragColor = Color0 * texture2D(Texture0, TexCoord0);
#ifdef GL_ES
    if (gl_FragColor.a == 0.0)
        discard;
#endif
}
)");

constexpr auto kPaletteFragment = JoinShaderText(kTexturedFragmentHead, kFragmentColourPiece, R"(
uniform sampler2D Texture1;
void main(void)
{
    vec4 index = texture2D(Texture0, TexCoord0);
    gl_FragColor = texture2D(Texture1, vec2(index.x, index.y)) * Color0;
    if (gl_FragColor.a == 0.0)
        discard;
}
)");

} // namespace

const ShaderBase::Sources ColourProgramSources = {kColourVertex, kColourFragment};
const ShaderBase::Sources TexturedProgramSources = {kTexturedVertex.data(), kTexturedFragment.data()};
const ShaderBase::Sources PaletteProgramSources = {kTexturedVertex.data(), kPaletteFragment.data()};

} // namespace ZIRK::Graphics
