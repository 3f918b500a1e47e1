/*
 * Holds the GLSL text of the built-in programs and pairs each vertex stage with its fragment
 * stage. The textured, palette and affine stages are joined at compile time from the pieces in
 * ShaderText.h; the colour and copy stages are written out whole. The texts have static storage,
 * so a shader may keep the pointers and compile later.
 */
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

// The head comes first because the colour piece calls its PassVertex, and GLSL needs a function
// declared before the call.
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

// Red and green of the Texture0 texel are the coordinates into Texture1: a texel of (0.5, 0.25)
// fetches the colour at u = 0.5, v = 0.25. The test follows the multiplication, so a vertex alpha
// of zero discards too.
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

constexpr char kAffineVertexMain[] = R"(
void main(void)
{
    PassAffineVertex();
}
)";

constexpr char kAffineFragmentMain[] = R"(
void main(void)
{
    gl_FragColor = Color0 * texture2D(Texture0, TexCoord0);
}
)";

// GLSL wants #version ahead of any other statement, and the define must precede the head that uses
// it.
constexpr auto kAffineVertex = JoinShaderText(kAffineVersion, kBlendedColour, kAffineVertexHead, kAffineVertexMain);
constexpr auto kAffineFragment =
    JoinShaderText(kAffineVersion, kBlendedColour, kAffineFragmentHead, kAffineFragmentMain);
// Both stages take the same define, so the qualifiers of Color0 agree between them.
constexpr auto kFlatColourVertex = JoinShaderText(kAffineVersion, kFlatColour, kAffineVertexHead, kAffineVertexMain);
constexpr auto kFlatColourFragment =
    JoinShaderText(kAffineVersion, kFlatColour, kAffineFragmentHead, kAffineFragmentMain);

// Only a texture fetch: the software rasteriser's fast path takes it when nothing else is
// interpolated beside the coordinates.
constexpr char kCopyVertex[] = R"(
attribute vec3 Position;
attribute vec2 TexCoord;
varying vec2 TexCoord0;
void main(void)
{
    TexCoord0 = TexCoord;
    gl_Position = vec4(Position.xyz, 1.0);
}
)";

constexpr char kCopyFragment[] = R"(
varying vec2 TexCoord0;
uniform sampler2D Texture0;
void main(void)
{
    gl_FragColor = texture2D(Texture0, TexCoord0);
}
)";

} // namespace

// ATTRIBUTE_END closes the list, which carries no length.
const VertexAttribute CopyProgramAttributes[] = {
    {"Position", ATTRIBUTE_POSITION},
    {"TexCoord", ATTRIBUTE_TEXCOORD},
    {"", ATTRIBUTE_END},
};
const ShaderBase::Sources CopyProgramSources = {kCopyVertex, kCopyFragment};
const ShaderBase::Sources ColourProgramSources = {kColourVertex, kColourFragment};
const ShaderBase::Sources TexturedProgramSources = {kTexturedVertex.data(), kTexturedFragment.data()};
const ShaderBase::Sources PaletteProgramSources = {kTexturedVertex.data(), kPaletteFragment.data()};
const ShaderBase::Sources AffineTexturedProgramSources = {kAffineVertex.data(), kAffineFragment.data()};
const ShaderBase::Sources FlatColourTexturedProgramSources = {kFlatColourVertex.data(), kFlatColourFragment.data()};

} // namespace ZIRK::Graphics
