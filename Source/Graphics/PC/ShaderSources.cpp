#include "Graphics/PC/ShaderSources.h"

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

constexpr const char* kTexturedVertex = R"(
attribute vec3 Position;
attribute vec4 Color;
attribute vec2 TexCoord;
varying lowp vec4 Color0;
varying mediump vec2 TexCoord0;
uniform mat4 Transform;
void main(void)
{
    Color0 = Color;
    TexCoord0 = TexCoord;
    gl_Position = Transform * vec4(Position.xyz, 1.0);
}
)";

constexpr const char* kTexturedFragment = R"(
varying lowp vec4 Color0;
varying mediump vec2 TexCoord0;
uniform sampler2D Texture0;
void main(void)
{
    gl_FragColor = Color0 * texture2D(Texture0, TexCoord0);
#ifdef GL_ES
    if (gl_FragColor.a == 0.0)
        discard;
#endif
}
)";

constexpr const char* kPaletteFragment = R"(
varying lowp vec4 Color0;
varying mediump vec2 TexCoord0;
uniform sampler2D Texture0;
uniform sampler2D Texture1;
void main(void)
{
    vec4 index = texture2D(Texture0, TexCoord0);
    gl_FragColor = texture2D(Texture1, vec2(index.x, index.y)) * Color0;
    if (gl_FragColor.a == 0.0)
        discard;
}
)";

} // namespace

const ShaderBase::Sources ColourProgramSources = {kColourVertex, kColourFragment};
const ShaderBase::Sources TexturedProgramSources = {kTexturedVertex, kTexturedFragment};
const ShaderBase::Sources PaletteProgramSources = {kTexturedVertex, kPaletteFragment};

} // namespace ZIRK::Graphics
