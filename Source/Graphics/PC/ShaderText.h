#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace ZIRK::Graphics {

// Joins string literals into one text at compile time, so programs share their
// common pieces instead of repeating them.
template <size_t... Sizes>
constexpr auto JoinShaderText(const char (&... parts)[Sizes])
{
    std::array<char, (Sizes + ...) - sizeof...(Sizes) + 1> text{};
    size_t at = 0;
    ((std::copy_n(parts, Sizes - 1, text.begin() + at), at += Sizes - 1), ...);
    return text;
}

// The vertex stage of a textured program: PassVertex hands on the texture
// coordinate and places the vertex.
inline constexpr char kTexturedVertexHead[] = R"(
attribute vec3 Position;
attribute vec2 TexCoord;
varying mediump vec2 TexCoord0;
uniform mat4 Transform;
void PassVertex(void)
{
    TexCoord0 = TexCoord;
    gl_Position = Transform * vec4(Position.xyz, 1.0);
}
)";

// Follows kTexturedVertexHead in a program with a vertex colour: PassColouredVertex
// hands on the colour too.
inline constexpr char kVertexColourPiece[] = R"(
attribute vec4 Color;
varying lowp vec4 Color0;
void PassColouredVertex(void)
{
    Color0 = Color;
    PassVertex();
}
)";

// The fragment stage's side of the two pieces above.
inline constexpr char kTexturedFragmentHead[] = R"(
varying mediump vec2 TexCoord0;
uniform sampler2D Texture0;
)";

inline constexpr char kFragmentColourPiece[] = R"(
varying lowp vec4 Color0;
)";

// The GLSL 1.30 forms for the software rasteriser: our quads are flat with w = 1 at every
// corner, so affine interpolation gives the very values the perspective-correct one does,
// without its per-pixel division. The colour, and whatever a program adds beside it, is
// interpolated as COLOUR_INTERPOLATION says (noperspective, or flat: taken from one corner).
inline constexpr char kAffineVersion[] = "#version 130\n";
inline constexpr char kBlendedColour[] = "#define COLOUR_INTERPOLATION noperspective\n";
inline constexpr char kFlatColour[] = "#define COLOUR_INTERPOLATION flat\n";

// PassAffineVertex hands on the colour and the coordinate and places the vertex.
inline constexpr char kAffineVertexHead[] = R"(
in vec3 Position;
in vec4 Color;
in vec2 TexCoord;
noperspective out vec2 TexCoord0;
COLOUR_INTERPOLATION out vec4 Color0;
uniform mat4 Transform;
void PassAffineVertex(void)
{
    Color0 = Color;
    TexCoord0 = TexCoord;
    gl_Position = Transform * vec4(Position.xyz, 1.0);
}
)";

inline constexpr char kAffineFragmentHead[] = R"(
noperspective in vec2 TexCoord0;
COLOUR_INTERPOLATION in vec4 Color0;
uniform sampler2D Texture0;
)";

} // namespace ZIRK::Graphics
