/*
 * Keeps the GLSL text of the post-effect programs beside the attribute lists their vertices
 * follow, and ties both to the global shader objects in kPostEffects. The texts are joined at
 * compile time into constants, so the pointers in the table stay valid for as long as the program
 * runs. InitializeShaders only registers list and text with each shader; the GL build waits until
 * the shader is first used. An attribute therefore has to agree in three places: its name and type
 * in the list, its declaration in the vertex stage, and the varying handed to the fragment stage.
 * ReleaseShaders walks the same table.
 */
#include "Graphics/PC/PostEffectShaders.h"

#include "Graphics/PC/ShaderText.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

// Each name must match the GLSL attribute exactly, since the shader asks the GL for its location
// by that text; the ATTRIBUTE_END entry closes the list. ColorizeIn carries a colour in rgb and
// its mixing weight in a.
const VertexAttribute ColorOffsetAttributes[] = {
    {"Position", ATTRIBUTE_POSITION}, {"Color", ATTRIBUTE_COLOR},       {"TexCoord", ATTRIBUTE_TEXCOORD},
    {"ColorizeIn", ATTRIBUTE_VEC4},   {"ColorOffsetIn", ATTRIBUTE_VEC3}, {"", ATTRIBUTE_END},
};
// In ScreenSize, zw divided by xy turns texture coordinates into screen positions from 0 to 1.
// With xy = 1280x720 and zw = 2048x1024, a coordinate of 0.625 times 1.6 gives 1.0, the far edge.
const VertexAttribute PixelationAttributes[] = {
    {"Position", ATTRIBUTE_POSITION},      {"Color", ATTRIBUTE_COLOR},      {"TexCoord", ATTRIBUTE_TEXCOORD},
    {"PixelationAmount", ATTRIBUTE_FLOAT}, {"ScreenSize", ATTRIBUTE_VEC4}, {"", ATTRIBUTE_END},
};
// Ratio is the distance between two neighbouring bloom samples, in texture coordinates.
const VertexAttribute BloomAttributes[] = {
    {"Position", ATTRIBUTE_POSITION}, {"Color", ATTRIBUTE_COLOR}, {"TexCoord", ATTRIBUTE_TEXCOORD},
    {"BloomAmount", ATTRIBUTE_FLOAT}, {"Ratio", ATTRIBUTE_VEC2},  {"", ATTRIBUTE_END},
};
// No Color entry: this program writes the corrected texture without a tint.
const VertexAttribute ColorCorrectionAttributes[] = {
    {"Position", ATTRIBUTE_POSITION}, {"TexCoord", ATTRIBUTE_TEXCOORD}, {"Exposure", ATTRIBUTE_FLOAT},
    {"Gamma", ATTRIBUTE_FLOAT},       {"", ATTRIBUTE_END},
};
// Curve holds the four coefficients that take the place of Gamma in the list above.
const VertexAttribute ColorCorrectionCurveAttributes[] = {
    {"Position", ATTRIBUTE_POSITION}, {"TexCoord", ATTRIBUTE_TEXCOORD}, {"Exposure", ATTRIBUTE_FLOAT},
    {"Curve", ATTRIBUTE_VEC4},        {"", ATTRIBUTE_END},
};
// ScreenSizePow2 has the texel grid in xy and the sampling distance in texels in z. Color stays
// listed although the stages join no colour piece, because the fixed path looks for its colour
// array in this same list.
const VertexAttribute HQ4XAttributes[] = {
    {"Position", ATTRIBUTE_POSITION},     {"Color", ATTRIBUTE_COLOR}, {"TexCoord", ATTRIBUTE_TEXCOORD},
    {"ScreenSizePow2", ATTRIBUTE_VEC3}, {"", ATTRIBUTE_END},
};
// A shockwave packs its centre in xy, its radius in z and its strength in w. An x of -100 or less
// marks the slot as idle.
const VertexAttribute ShockwaveAttributes[] = {
    {"Position", ATTRIBUTE_POSITION}, {"Color", ATTRIBUTE_COLOR},      {"TexCoord", ATTRIBUTE_TEXCOORD},
    {"Shockwave1", ATTRIBUTE_VEC4},   {"Shockwave2", ATTRIBUTE_VEC4}, {"Ratio", ATTRIBUTE_VEC2},
    {"", ATTRIBUTE_END},
};
// Time is the phase of the scanlines in radians, so a growing value makes them travel.
const VertexAttribute OldTVAttributes[] = {
    {"Position", ATTRIBUTE_POSITION}, {"Color", ATTRIBUTE_COLOR},      {"TexCoord", ATTRIBUTE_TEXCOORD},
    {"Time", ATTRIBUTE_FLOAT},        {"Amount", ATTRIBUTE_FLOAT},     {"ScreenSize", ATTRIBUTE_VEC4},
    {"", ATTRIBUTE_END},
};
// Offset is scaled by Ratio.y and taken off the coordinates before the ripples are computed, which
// ties the pattern to a moving origin. PlayerPos is compared with the texture coordinates directly
// and so must be in the same units.
const VertexAttribute WaterSurfaceAttributes[] = {
    {"Position", ATTRIBUTE_POSITION}, {"Color", ATTRIBUTE_COLOR},   {"TexCoord", ATTRIBUTE_TEXCOORD},
    {"Time", ATTRIBUTE_FLOAT},        {"Amount", ATTRIBUTE_FLOAT},  {"Ratio", ATTRIBUTE_VEC2},
    {"Offset", ATTRIBUTE_VEC2},       {"PlayerPos", ATTRIBUTE_VEC2}, {"PlayerVel", ATTRIBUTE_VEC2},
    {"", ATTRIBUTE_END},
};
// ScreenSize is used twice: as in the pixelation list, and through zw alone as the texture size
// that sets the spacing of the glow samples.
const VertexAttribute HallucinationAttributes[] = {
    {"Position", ATTRIBUTE_POSITION}, {"Color", ATTRIBUTE_COLOR},      {"TexCoord", ATTRIBUTE_TEXCOORD},
    {"Amount", ATTRIBUTE_FLOAT},      {"ScreenSize", ATTRIBUTE_VEC4}, {"", ATTRIBUTE_END},
};

// The names given here are the ones the log prints at registration and when a build fails.
Shader g_ColorOffsetShader("ColorOffset");
Shader g_PixelationShader("Pixelation");
Shader g_BloomShader("Bloom");
Shader g_ColorCorrectionShader("Color Correction");
Shader g_ColorCorrectionCurveShader("Color Correction Curve");
Shader g_HQ4XShader("HQ4X");
Shader g_ShockwaveShader("Shockwave");
Shader g_OldTVShader("OldTV");
Shader g_WaterSurfaceShader("Water Surface");
Shader g_HallucinationShader("Hallucination");

namespace {

// Each program joins the shared heads of ShaderText.h, the varyings its two stages
// share, and the body of each stage.

// The darkening towards the edges of the screen, s being the screen position from 0 to 1.
constexpr char kVignettePiece[] = R"(
float Vignette(vec2 s)
{
    return 1.0 - pow(clamp(length((s - 0.5) * vec2(1.5, 1.0) * 2.0) * 0.65, 0.0, 1.0), 5.0) * 0.9;
}
)";

// ---- ColorOffset: the sprite colour model (tint, colorize, offset).
constexpr char kColorOffsetVaryings[] = R"(
varying lowp vec4 ColorizeOut;
varying lowp vec3 ColorOffsetOut;
)";

// The same varyings text goes into both stages, so the declarations cannot drift apart and break
// the link.
constexpr auto kColorOffsetVertex = JoinShaderText(kTexturedVertexHead, kVertexColourPiece, kColorOffsetVaryings, R"(
attribute vec4 ColorizeIn;
attribute vec3 ColorOffsetIn;
void main(void)
{
    PassColouredVertex();
    ColorizeOut = ColorizeIn;
    ColorOffsetOut = ColorOffsetIn;
}
)");

constexpr char kColorOffsetMain[] = R"(
void main(void)
{
    vec4 c = Color0 * texture2D(Texture0, TexCoord0);
    float luminance = dot(c.rgb, vec3(0.212671, 0.715160, 0.072169));
    vec3 k = mix(c.rgb, luminance * ColorizeOut.rgb, ColorizeOut.a);
    gl_FragColor = vec4(k + ColorOffsetOut * c.a, c.a);
}
)";

// The pieces are joined in order of use: GLSL wants the varyings and Color0 declared before main
// reads them.
constexpr auto kColorOffsetFragment =
    JoinShaderText(kTexturedFragmentHead, kFragmentColourPiece, kColorOffsetVaryings, kColorOffsetMain);

// The same model in the affine forms of ShaderText.h, the extras interpolated as the colour is.
constexpr char kColorOffsetVariantVertex[] = R"(
in vec4 ColorizeIn;
in vec3 ColorOffsetIn;
COLOUR_INTERPOLATION out vec4 ColorizeOut;
COLOUR_INTERPOLATION out vec3 ColorOffsetOut;
void main(void)
{
    PassAffineVertex();
    ColorizeOut = ColorizeIn;
    ColorOffsetOut = ColorOffsetIn;
}
)";

// GLSL 1.30 wants the same interpolation qualifier on both sides of a varying, so these lines have
// to follow the out declarations of the vertex text above.
constexpr char kColorOffsetVariantInputs[] = R"(
COLOUR_INTERPOLATION in vec4 ColorizeOut;
COLOUR_INTERPOLATION in vec3 ColorOffsetOut;
)";

// The version piece comes first because a #version line must precede all other code. The second
// piece is the one difference between this pair and the flat pair below.
constexpr auto kColorOffsetAffineVertex =
    JoinShaderText(kAffineVersion, kBlendedColour, kAffineVertexHead, kColorOffsetVariantVertex);
constexpr auto kColorOffsetAffineFragment = JoinShaderText(kAffineVersion, kBlendedColour, kAffineFragmentHead,
                                                           kColorOffsetVariantInputs, kColorOffsetMain);
// In the flat form tint, colorize and offset come from a single corner of each triangle, so the
// picture matches the blended form only where all corners carry equal values.
constexpr auto kColorOffsetFlatVertex =
    JoinShaderText(kAffineVersion, kFlatColour, kAffineVertexHead, kColorOffsetVariantVertex);
constexpr auto kColorOffsetFlatFragment = JoinShaderText(kAffineVersion, kFlatColour, kAffineFragmentHead,
                                                         kColorOffsetVariantInputs, kColorOffsetMain);

// ---- Pixelation
constexpr char kPixelationVaryings[] = R"(
varying mediump float PixelationAmountOut;
varying mediump vec4 ScreenSizeOut;
)";

// The effect's settings arrive per vertex, not as uniforms. All corners of a quad must carry the
// same values, or the interpolated amount drifts across the picture.
constexpr auto kPixelationVertex = JoinShaderText(kTexturedVertexHead, kVertexColourPiece, kPixelationVaryings, R"(
attribute float PixelationAmount;
attribute vec4 ScreenSize;
void main(void)
{
    PassColouredVertex();
    PixelationAmountOut = PixelationAmount;
    ScreenSizeOut = ScreenSize;
}
)");

// Scales the shorter side so that cells come out square, snaps the position to the start of its
// cell and averages 4 by 4 samples from there. An amount of 0.1 gives cells of 0.05; on a wide
// screen x = 0.51 snaps to 0.475 and is sampled at 0.475, 0.4875, 0.5 and 0.5125, so one cell is
// centred on 0.5. The amount must be above zero, as mod divides by the cell size. The vertex
// colour adds only a thousandth of itself to the result.
constexpr auto kPixelationFragment =
    JoinShaderText(kTexturedFragmentHead, kFragmentColourPiece, kPixelationVaryings, R"(
void main(void)
{
    vec2 ratio = ScreenSizeOut.zw / ScreenSizeOut.xy;
    float pa = PixelationAmountOut * 0.5;
    bool wide = ScreenSizeOut.y < ScreenSizeOut.x;
    vec2 a = TexCoord0 * ratio;
    if (wide)
        a.y *= ScreenSizeOut.y / ScreenSizeOut.x;
    else
        a.x *= ScreenSizeOut.x / ScreenSizeOut.y;
    vec2 snapped = a - mod(a - pa * 0.5 - 0.5, pa);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 4; i++)
    {
        for (int j = 0; j < 4; j++)
        {
            float u = clamp(snapped.x + float(i) * pa / 4.0, 0.0, 1.0);
            float v = clamp(snapped.y + float(j) * pa / 4.0, 0.0, 1.0);
            if (wide)
                v *= ScreenSizeOut.x / ScreenSizeOut.y;
            else
                u *= ScreenSizeOut.y / ScreenSizeOut.x;
            sum += texture2D(Texture0, vec2(u, v) / ratio) / 16.0;
        }
    }
    gl_FragColor = Color0 * 0.001 + sum;
}
)");

// ---- Bloom
constexpr char kBloomVaryings[] = R"(
varying mediump float BloomAmountOut;
varying mediump vec2 RatioOut;
)";

constexpr auto kBloomVertex = JoinShaderText(kTexturedVertexHead, kVertexColourPiece, kBloomVaryings, R"(
attribute float BloomAmount;
attribute vec2 Ratio;
void main(void)
{
    PassColouredVertex();
    BloomAmountOut = BloomAmount;
    RatioOut = Ratio;
}
)");

// Adds up 8 rows of 6 samples, each squared so that bright texels dominate: 0.5 counts as 0.25,
// while 1.0 keeps its full weight. An even area of 0.5 sums to 48 * 0.25 * 0.05 = 0.6, and an
// amount of 0.1 then adds 0.06. The glow is added after the tint, so the vertex colour does not
// dim it, and an amount of 0 leaves the plain tinted picture.
constexpr auto kBloomFragment = JoinShaderText(kTexturedFragmentHead, kFragmentColourPiece, kBloomVaryings, R"(
void main(void)
{
    vec4 sum = vec4(0.0);
    for (int i = -4; i < 4; i++)
    {
        for (int j = -3; j < 3; j++)
        {
            vec4 t = texture2D(Texture0, TexCoord0 + vec2(float(j), float(i)) * RatioOut);
            sum += t * t * 0.05;
        }
    }
    gl_FragColor = Color0 * texture2D(Texture0, TexCoord0) + BloomAmountOut * sum;
}
)");

// ---- Color Correction
constexpr char kColorCorrectionVaryings[] = R"(
varying mediump float ExposureOut;
varying mediump float GammaOut;
)";

// Uses PassVertex, the form without a colour, to suit a list that has no Color entry.
constexpr auto kColorCorrectionVertex = JoinShaderText(kTexturedVertexHead, kColorCorrectionVaryings, R"(
attribute float Exposure;
attribute float Gamma;
void main(void)
{
    PassVertex();
    ExposureOut = Exposure;
    GammaOut = Gamma;
}
)");

// Exposure is applied and clamped before the power, because pow is undefined for a negative base.
// A level of 0.25 with exposure 2 and gamma 0.5 becomes 0.5, then about 0.707. Alpha passes
// through unchanged.
constexpr auto kColorCorrectionFragment = JoinShaderText(kTexturedFragmentHead, kColorCorrectionVaryings, R"(
void main(void)
{
    vec4 c = texture2D(Texture0, TexCoord0);
    vec3 rgb = pow(clamp(c.rgb * ExposureOut, 0.0, 1.0), vec3(GammaOut));
    gl_FragColor = vec4(rgb, c.a);
}
)");

// The same correction with the power replaced by a fitted curve in the square root of the
// level (see GammaCurve). The quad covers the screen flat on, so its coordinates need no
// perspective and its values are the same at every corner: the software rasteriser then
// interpolates nothing but the coordinates, with the same result. Where GLSL 1.30 is missing
// the program does not build and the power form above is drawn instead.
constexpr char kColorCorrectionCurveVertex[] = R"(#version 130
in vec3 Position;
in vec2 TexCoord;
in float Exposure;
in vec4 Curve;
noperspective out vec2 TexCoord0;
flat out float ExposureOut;
flat out vec4 CurveOut;
uniform mat4 Transform;
void main(void)
{
    TexCoord0 = TexCoord;
    ExposureOut = Exposure;
    CurveOut = Curve;
    gl_Position = Transform * vec4(Position.xyz, 1.0);
}
)";

// With t as the square root of the exposed level, the nested form computes x*t + y*t^2 + z*t^3 +
// w*t^4 using four multiplications. Having no constant term, it maps black to black, and white
// stays white when the coefficients add up to 1. Curve (0, 1, 0, 0) gives t^2, the level itself.
constexpr char kColorCorrectionCurveFragment[] = R"(#version 130
noperspective in vec2 TexCoord0;
flat in float ExposureOut;
flat in vec4 CurveOut;
uniform sampler2D Texture0;
void main(void)
{
    vec4 c = texture2D(Texture0, TexCoord0);
    vec3 t = sqrt(clamp(c.rgb * ExposureOut, 0.0, 1.0));
    vec3 rgb = t * (CurveOut.x + t * (CurveOut.y + t * (CurveOut.z + t * CurveOut.w)));
    gl_FragColor = vec4(rgb, c.a);
}
)";

// ---- HQ4X: edge-preserving smoothing over the texel grid.
constexpr char kHQ4XVaryings[] = R"(
varying mediump vec3 ScreenSizePow2Out;
)";

constexpr auto kHQ4XVertex = JoinShaderText(kTexturedVertexHead, kHQ4XVaryings, R"(
attribute vec3 ScreenSizePow2;
void main(void)
{
    PassVertex();
    ScreenSizePow2Out = ScreenSizePow2;
}
)");

// Works in two passes around the texel's corner. First the centre is replaced by a blend of the
// outer diagonal samples: a strong change across one diagonal gives weight to the other, along
// which the edge runs, and the end closer in colour counts more. The 0.001 terms keep the old
// centre, and a nonzero divisor, in flat areas. Then the four opposite pairs are averaged in, each
// weighted by its likeness to the new centre within 0.03 to 0.75. The divisor grows with
// brightness, so a given difference counts for more in dark parts. Output alpha is fixed at 1.
constexpr auto kHQ4XFragment = JoinShaderText(kTexturedFragmentHead, kHQ4XVaryings, R"(
float Spread(vec3 v)
{
    return dot(abs(v), vec3(1.0));
}
float Sum(vec3 v)
{
    return dot(v, vec3(1.0));
}
vec3 Tex(vec2 p)
{
    return texture2D(Texture0, p).rgb;
}
void main(void)
{
    vec2 uv = TexCoord0 - mod(TexCoord0, 1.0 / ScreenSizePow2Out.xy);
    float dx = ScreenSizePow2Out.z / ScreenSizePow2Out.x;
    float dy = ScreenSizePow2Out.z / ScreenSizePow2Out.y;
    vec2 d1 = vec2(dx, dy);
    vec2 d2 = vec2(-dx, dy);
    vec3 c = Tex(uv);
    vec3 i1 = Tex(uv - d1 * 0.5);
    vec3 i2 = Tex(uv - d2 * 0.5);
    vec3 i3 = Tex(uv + d1 * 0.5);
    vec3 i4 = Tex(uv + d2 * 0.5);
    vec3 o1 = Tex(uv - d1);
    vec3 o2 = Tex(uv - d2);
    vec3 o3 = Tex(uv + d1);
    vec3 o4 = Tex(uv + d2);
    vec3 s1 = Tex(uv - vec2(0.0, dy));
    vec3 s2 = Tex(uv + vec2(dx, 0.0));
    vec3 s3 = Tex(uv + vec2(0.0, dy));
    vec3 s4 = Tex(uv - vec2(dx, 0.0));
    float ko1 = Spread(o1 - c);
    float ko2 = Spread(o2 - c);
    float ko3 = Spread(o3 - c);
    float ko4 = Spread(o4 - c);
    float k1 = min(Spread(i1 - i3), max(ko1, ko3));
    float k2 = min(Spread(i2 - i4), max(ko2, ko4));
    float w1 = k2;
    if (ko3 < ko1)
        w1 *= ko3 / ko1;
    float w2 = k1;
    if (ko4 < ko2)
        w2 *= ko4 / ko2;
    float w3 = k2;
    if (ko1 < ko3)
        w3 *= ko1 / ko3;
    float w4 = k1;
    if (ko2 < ko4)
        w4 *= ko2 / ko4;
    c = (w1 * o1 + w2 * o2 + w3 * o3 + w4 * o4 + 0.001 * c) / (w1 + w2 + w3 + w4 + 0.001);
    w1 = -1.10 * (Spread(i1 - c) + Spread(i3 - c)) / (0.125 * Sum(i1 + i3) + 0.33);
    w2 = -1.10 * (Spread(i2 - c) + Spread(i4 - c)) / (0.125 * Sum(i2 + i4) + 0.33);
    w3 = -1.10 * (Spread(s1 - c) + Spread(s3 - c)) / (0.125 * Sum(s1 + s3) + 0.33);
    w4 = -1.10 * (Spread(s2 - c) + Spread(s4 - c)) / (0.125 * Sum(s2 + s4) + 0.33);
    w1 = clamp(w1 + 1.0, 0.03, 0.75);
    w2 = clamp(w2 + 1.0, 0.03, 0.75);
    w3 = clamp(w3 + 1.0, 0.03, 0.75);
    w4 = clamp(w4 + 1.0, 0.03, 0.75);
    vec3 rgb = (w1 * (i1 + i3) + w2 * (i2 + i4) + w3 * (s1 + s3) + w4 * (s2 + s4) + c) /
               (2.0 * (w1 + w2 + w3 + w4) + 1.0);
    gl_FragColor = vec4(rgb, 1.0);
}
)");

// ---- Shockwave: two rings pushing the picture outwards.
constexpr char kShockwaveVaryings[] = R"(
varying mediump vec4 Shockwave1Out;
varying mediump vec4 Shockwave2Out;
varying mediump vec2 RatioOut;
)";

constexpr auto kShockwaveVertex = JoinShaderText(kTexturedVertexHead, kVertexColourPiece, kShockwaveVaryings, R"(
attribute vec4 Shockwave1;
attribute vec4 Shockwave2;
attribute vec2 Ratio;
void main(void)
{
    PassColouredVertex();
    Shockwave1Out = Shockwave1;
    Shockwave2Out = Shockwave2;
    RatioOut = Ratio;
}
)");

constexpr auto kShockwaveFragment =
    JoinShaderText(kTexturedFragmentHead, kFragmentColourPiece, kShockwaveVaryings, R"(
bool Push(vec4 wave, vec2 uv, out vec2 moved)
{
    moved = uv;
    if (wave.x <= -100.0)
        return false;
    vec2 offset = (uv - wave.xy) * RatioOut;
    float d = length(offset);
    if (abs(d - wave.z) > 0.05)
        return false;
    float push = 1.0 - pow(abs(20.0 * (d - wave.z)), 0.8);
    moved = uv + normalize(offset) * push * wave.w / RatioOut;
    return true;
}
void main(void)
{
    vec2 moved1;
    vec2 moved2;
    bool first = Push(Shockwave1Out, TexCoord0, moved1);
    bool second = Push(Shockwave2Out, TexCoord0, moved2);
    vec2 uv = TexCoord0;
    if (first && second)
        uv = (moved1 + moved2) * 0.5;
    else if (first)
        uv = moved1;
    else if (second)
        uv = moved2;
    gl_FragColor = texture2D(Texture0, uv) * Color0;
}
)");

// ---- OldTV: barrel distortion, colour fringes, scanlines and a vignette.
constexpr char kOldTVVaryings[] = R"(
varying mediump float TimeOut;
varying mediump float AmountOut;
varying mediump vec4 ScreenSizeOut;
)";

constexpr auto kOldTVVertex = JoinShaderText(kTexturedVertexHead, kOldTVVaryings, R"(
attribute float Time;
attribute float Amount;
attribute vec4 ScreenSize;
void main(void)
{
    PassVertex();
    TimeOut = Time;
    AmountOut = Amount;
    ScreenSizeOut = ScreenSize;
}
)");

// The picture is bent around its centre, and the second line uses the x already stretched by the
// first, so swapping them changes the shape: a corner at (0.5, 0.5) moves to about (0.505, 0.557).
// Red is read 0.002 to one side and blue 0.002 to the other for the fringes; then red goes 80% and
// blue 50% of the way to grey, while green keeps its level and is raised by 1.2. Scanlines add at
// most 0.2. The vignette comes last and falls to 0.1 in the corners, dimming the added light as
// well.
constexpr auto kOldTVFragment = JoinShaderText(kTexturedFragmentHead, kOldTVVaryings, kVignettePiece, R"(
void main(void)
{
    vec2 ratio = ScreenSizeOut.zw / ScreenSizeOut.xy;
    vec2 s = TexCoord0 * ratio - 0.5;
    s.x *= 1.0 + pow(abs(s.y) / 5.0, 2.0);
    s.y *= 1.0 + pow(abs(s.x) / 1.5, 2.0);
    s += 0.5;
    float vignette = Vignette(s);
    vec2 f = s / ratio;
    vec4 c = texture2D(Texture0, f);
    c.r = texture2D(Texture0, f + vec2(0.002, 0.0)).r;
    c.b = texture2D(Texture0, f - vec2(0.002, 0.0)).b;
    float grey = (c.r + c.g + c.b) * 0.333;
    c.rgb = mix(c.rgb, vec3(grey), vec3(0.8, 0.0, 0.5));
    c.g *= 1.2;
    float scanline = abs(sin(f.y * 700.0 - TimeOut)) * 0.2;
    float highlight = (1.0 - clamp(length(f) * 3.5, 0.0, 1.0)) *
                      (1.0 - clamp(length((f - vec2(0.15, 0.15)) * 8.0), 0.0, 1.0));
    gl_FragColor = (c + vec4(vec3(scanline + highlight), 1.0)) * vignette;
}
)");

// ---- Water Surface: ripples, the player's wake and a light at the player.
constexpr char kWaterSurfaceVaryings[] = R"(
varying mediump float TimeOut;
varying mediump float AmountOut;
varying mediump vec2 RatioOut;
varying mediump vec2 OffsetOut;
varying mediump vec2 PlayerPosOut;
varying mediump vec2 PlayerVelOut;
)";

// Six settings travel with each vertex; as with the other effects, they have to be equal at all
// corners.
constexpr auto kWaterSurfaceVertex =
    JoinShaderText(kTexturedVertexHead, kVertexColourPiece, kWaterSurfaceVaryings, R"(
attribute float Time;
attribute float Amount;
attribute vec2 Ratio;
attribute vec2 Offset;
attribute vec2 PlayerPos;
attribute vec2 PlayerVel;
void main(void)
{
    PassColouredVertex();
    TimeOut = Time;
    AmountOut = Amount;
    RatioOut = Ratio;
    OffsetOut = Offset;
    PlayerPosOut = PlayerPos;
    PlayerVelOut = PlayerVel;
}
)");

// Crossed sine waves give the ripple shift. Around the player, within 0.05, b blends in a wake
// whose direction flips with the sign of wave. Movement distorts the distance to the player: at
// full effect it is multiplied by 1.6 ahead, 2 at the sides and 0.4 behind, so the wake trails to
// 0.05 / 0.4 = 0.125 behind but only about 0.031 ahead. The speed test also prevents a division by
// zero. A shifted sample that lands on a transparent texel is read again unshifted, which avoids
// holes at the edges. Amount scales both the shift and the final mix, so 0 leaves the tinted
// picture.
constexpr auto kWaterSurfaceFragment =
    JoinShaderText(kTexturedFragmentHead, kFragmentColourPiece, kWaterSurfaceVaryings, R"(
void main(void)
{
    const float intensity = 0.004;
    vec2 uv = TexCoord0;
    vec2 p = uv - OffsetOut * RatioOut.y;
    p.x *= RatioOut.x;
    vec3 dist;
    dist.x = abs(sin(p.x * 100.0 + TimeOut * 0.01) + sin(p.y * 30.0) * cos(p.y * 120.0)) * intensity;
    dist.y = abs(cos(p.y * 150.0 + TimeOut * 0.01) + cos(p.x * 150.0) * sin(p.y * 75.0)) * intensity;
    dist.z = (intensity - length(dist.xy)) * 0.1;
    vec2 q = uv - PlayerPosOut;
    float speed = length(PlayerVelOut);
    if (speed > 0.1)
    {
        float v = clamp(speed * 0.15, 0.0, 1.0);
        vec2 dir = PlayerVelOut / speed;
        vec2 perp = vec2(-dir.y, dir.x);
        vec2 qn = normalize(q);
        float along = dot(dir, qn);
        q *= 1.0 + along * 0.6 * v + abs(dot(perp, qn)) * v * (1.0 - abs(along));
    }
    float l = length(q);
    float wave = sin(l * 500.0 - TimeOut * 0.075);
    q *= wave;
    float b = 1.0 - clamp(l, 0.0, 0.05) / 0.05;
    dist.xy = dist.xy * (1.0 - b) + normalize(q) * intensity * b;
    vec4 c = texture2D(Texture0, uv + dist.xy * AmountOut);
    if (c.a == 0.0)
        c = texture2D(Texture0, uv);
    vec4 o = c;
    c.rgb *= 0.75;
    c.b += 0.2;
    c.g += 0.1;
    vec3 light = vec3(PlayerPosOut, 5.0);
    c.rgb *= 0.7 + 0.3 * dot(normalize(dist), normalize(light - vec3(uv, 0.0)));
    c.rgb *= 1.0 + wave * b * 0.1;
    c = clamp(c, 0.0, 1.0);
    c.rgb = mix(o.rgb, c.rgb, AmountOut);
    gl_FragColor = c * Color0;
}
)");

// ---- Hallucination: glow, a tinted grey and a vignette, mixed in by Amount.
constexpr char kHallucinationVaryings[] = R"(
varying mediump float AmountOut;
varying mediump vec4 ScreenSizeOut;
)";

constexpr auto kHallucinationVertex = JoinShaderText(kTexturedVertexHead, kHallucinationVaryings, R"(
attribute float Amount;
attribute vec4 ScreenSize;
void main(void)
{
    PassVertex();
    AmountOut = Amount;
    ScreenSizeOut = ScreenSize;
}
)");

// Nine samples three texels apart are squared and added as glow, then everything is turned to
// grey, tinted warm and darkened at the edges. An even area of 0.5 gains 9 * 0.25 * 0.13 = 0.2925,
// which makes a grey of about 0.79 and a red of about 0.87 at the centre of the screen. The source
// alpha is kept, and an Amount of 0 returns the source texel.
constexpr auto kHallucinationFragment =
    JoinShaderText(kTexturedFragmentHead, kHallucinationVaryings, kVignettePiece, R"(
void main(void)
{
    vec2 ratio = ScreenSizeOut.zw / ScreenSizeOut.xy;
    vec2 s = TexCoord0 * ratio;
    float vignette = Vignette(s);
    vec4 o = texture2D(Texture0, TexCoord0);
    vec4 sum = vec4(0.0);
    for (int i = -1; i <= 1; i++)
    {
        for (int j = -1; j <= 1; j++)
        {
            vec4 t = texture2D(Texture0, TexCoord0 + vec2(float(i), float(j)) * 3.0 / ScreenSizeOut.zw);
            sum += t * t * 0.13;
        }
    }
    vec4 c = vec4(o.rgb + sum.rgb, o.a);
    c.rgb = dot(vec3(0.2126, 0.7152, 0.0722), c.rgb) * vec3(1.1, 1.0, 0.9) * vignette;
    gl_FragColor = mix(o, c, AmountOut);
}
)");

// One row of the table: a shader with all it needs to be built later.
struct PostEffect
{
    // Points at one of the global shaders above; the table does not own it.
    Shader* Program;
    const VertexAttribute* Attributes;
    ShaderBase::Sources Sources;
};

// Both functions below follow this order. A new effect needs its row here, or it is neither
// registered nor released. The texts must end in a zero, since the shader hands them to the GL
// without a length. The curve program passes its arrays directly because they are whole texts, not
// joined ones.
const PostEffect kPostEffects[] = {
    {&g_ColorOffsetShader, ColorOffsetAttributes, {kColorOffsetVertex.data(), kColorOffsetFragment.data()}},
    {&g_PixelationShader, PixelationAttributes, {kPixelationVertex.data(), kPixelationFragment.data()}},
    {&g_BloomShader, BloomAttributes, {kBloomVertex.data(), kBloomFragment.data()}},
    {&g_ColorCorrectionShader, ColorCorrectionAttributes,
     {kColorCorrectionVertex.data(), kColorCorrectionFragment.data()}},
    {&g_HQ4XShader, HQ4XAttributes, {kHQ4XVertex.data(), kHQ4XFragment.data()}},
    {&g_ShockwaveShader, ShockwaveAttributes, {kShockwaveVertex.data(), kShockwaveFragment.data()}},
    {&g_OldTVShader, OldTVAttributes, {kOldTVVertex.data(), kOldTVFragment.data()}},
    {&g_WaterSurfaceShader, WaterSurfaceAttributes, {kWaterSurfaceVertex.data(), kWaterSurfaceFragment.data()}},
    {&g_HallucinationShader, HallucinationAttributes, {kHallucinationVertex.data(), kHallucinationFragment.data()}},
    {&g_ColorCorrectionCurveShader, ColorCorrectionCurveAttributes,
     {kColorCorrectionCurveVertex, kColorCorrectionCurveFragment}},
};

} // namespace

// These two pairs are text only and have no row in kPostEffects, so InitializeShaders does not
// register them. The extern declarations in the header give these constants external linkage;
// without them a const at this level would be private to the file.
const ShaderBase::Sources ColorOffsetAffineProgramSources = {kColorOffsetAffineVertex.data(),
                                                             kColorOffsetAffineFragment.data()};
const ShaderBase::Sources ColorOffsetFlatProgramSources = {kColorOffsetFlatVertex.data(),
                                                           kColorOffsetFlatFragment.data()};

// Makes no GL call itself, so a mistake in a shader text shows up in the log at the first use of
// that effect. Before a second call in the same context, run ReleaseShaders: registering again
// drops the old program ids without deleting them.
void InitializeShaders()
{
    for (const PostEffect& effect : kPostEffects)
    {
        Log(LOG_INFO, "Initialize %s Shader\n", effect.Program->GetName());
        effect.Program->CompileOnFirstUse(effect.Attributes, effect.Sources);
    }
}

// Call this while the GL context still exists, or the ids are only forgotten. It also cancels
// builds still waiting, so an effect that was never used is not compiled afterwards.
void ReleaseShaders()
{
    for (const PostEffect& effect : kPostEffects)
        effect.Program->Delete();
}

} // namespace ZIRK::Graphics
