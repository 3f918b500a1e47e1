/*
 * Holds a colour modifier as three sets of floats and merges, blends and writes it out. Every
 * constructor goes through Reset, the neutral state (tint 1, colorize and offset 0), before tint
 * and offset are set, so colorize stays empty until a later change. Combine stacks modifiers, Lerp
 * fades between two, and ApplyToQuad copies colorize and offset into vertex data; the tint is not
 * written there and reaches callers through GetTint.
 */
#include "animation/ColorMod.h"

namespace {

float RgbSum(const float* rgba)
{
    return rgba[0] + rgba[1] + rgba[2];
}

} // namespace

ColorMod::ColorMod(float r, float g, float b, float a, float ro, float go, float bo)
{
    Reset();
    SetTint(r, g, b, a);
    SetOffset(ro, go, bo);
}

ColorMod ColorMod::FromRGB(float r, float g, float b)
{
    return ColorMod(r, g, b, 1.0f, 0.0f, 0.0f, 0.0f);
}

ColorMod ColorMod::FromRGBOffset(float r, float g, float b, float ro, float go, float bo)
{
    return ColorMod(r, g, b, 1.0f, ro, go, bo);
}

ColorMod ColorMod::FromRGBAByteOffset(float r, float g, float b, float a, int ro, int go, int bo)
{
    // Only the offsets are divided: 51 becomes 0.2, while r, g, b and a pass unchanged.
    return ColorMod(r, g, b, a, static_cast<float>(ro) / 255.0f, static_cast<float>(go) / 255.0f,
                    static_cast<float>(bo) / 255.0f);
}

ColorMod ColorMod::FromBytes(int r, int g, int b, int a, int ro, int go, int bo)
{
    const auto step = [](int value) { return static_cast<float>(value) / 255.0f; };
    return ColorMod(step(r), step(g), step(b), step(a), step(ro), step(go), step(bo));
}

void ColorMod::Reset()
{
    SetTint(1.0f, 1.0f, 1.0f, 1.0f);
    SetColorize(0.0f, 0.0f, 0.0f, 0.0f);
    SetOffset(0.0f, 0.0f, 0.0f);
}

void ColorMod::SetTint(float r, float g, float b, float a)
{
    Tint[0] = r;
    Tint[1] = g;
    Tint[2] = b;
    Tint[3] = a;
}

void ColorMod::SetColorize(float r, float g, float b, float a)
{
    Colorize[0] = r;
    Colorize[1] = g;
    Colorize[2] = b;
    Colorize[3] = a;
}

void ColorMod::SetOffset(float r, float g, float b)
{
    Offset[0] = r;
    Offset[1] = g;
    Offset[2] = b;
}

void ColorMod::Combine(const ColorMod& other)
{
    for (int i = 0; i < 4; ++i)
        Tint[i] *= other.Tint[i];
    // Only the colour part decides whether a colorize is present; its alpha alone does not.
    if (RgbSum(other.Colorize) != 0.0f)
    {
        // Taken before the loop, because the loop overwrites Colorize. With an own red of 1.0 and
        // an other red of 0.5 the result is 0.75; without an own colorize it is 0.5.
        const bool ownColorize = RgbSum(Colorize) != 0.0f;
        for (int i = 0; i < 4; ++i)
            Colorize[i] = ownColorize ? (Colorize[i] + other.Colorize[i]) * 0.5f : other.Colorize[i];
    }
    for (int i = 0; i < 3; ++i)
        Offset[i] += other.Offset[i];
}

ColorMod ColorMod::Lerp(const ColorMod& a, const ColorMod& b, float t)
{
    ColorMod result;
    // t is not clamped, so values outside 0..1 extrapolate.
    const float keep = 1.0f - t;
    for (int i = 0; i < 4; ++i)
    {
        result.Tint[i] = a.Tint[i] * keep + b.Tint[i] * t;
        result.Colorize[i] = a.Colorize[i] * keep + b.Colorize[i] * t;
    }
    for (int i = 0; i < 3; ++i)
        result.Offset[i] = a.Offset[i] * keep + b.Offset[i] * t;
    return result;
}

void ColorMod::ApplyToQuad(float* vertices) const
{
    // vertices must hold 64 floats: the last write goes to index 3 * 16 + 13 + 2 = 63.
    for (uint32_t v = 0; v < kQuadVertices; ++v)
    {
        float* vertex = vertices + v * kVertexFloats;
        for (int i = 0; i < 4; ++i)
            vertex[kColorizeField + i] = Colorize[i];
        for (int i = 0; i < 3; ++i)
            vertex[kOffsetField + i] = Offset[i];
    }
}

ColorMod operator*(const ColorMod& a, const ColorMod& b)
{
    ColorMod product = a;
    product.Combine(b);
    return product;
}
