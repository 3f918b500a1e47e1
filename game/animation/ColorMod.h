#pragma once

#include <cstdint>

#include "Graphics/Color.h"

// Colour modifier of sprites, layers, frames and entities: a tint that multiplies
// the texel, a colorize that paints the texel's luminance in a colour, and an
// offset added in proportion to the texel's alpha.
class ColorMod
{
public:
    // A ColorOffset vertex: position 3, colour 4, texture coordinate 2, colorize 4, offset 3 floats.
    static constexpr uint32_t kVertexFloats = 16;
    static constexpr uint32_t kColorizeField = 9;
    static constexpr uint32_t kOffsetField = 13;
    static constexpr uint32_t kQuadVertices = 4;

    ColorMod() { Reset(); }
    ColorMod(float r, float g, float b, float a, float ro, float go, float bo);

    // Record makers of the scripts and the AI code: floats are taken as they are, integers
    // as 0..255 steps.
    static ColorMod FromRGB(float r, float g, float b);
    static ColorMod FromRGBOffset(float r, float g, float b, float ro, float go, float bo);
    static ColorMod FromRGBAByteOffset(float r, float g, float b, float a, int ro, int go, int bo);
    static ColorMod FromBytes(int r, int g, int b, int a, int ro, int go, int bo);

    void Reset();
    void SetA(float a) { Tint[3] = a; }
    void SetTint(float r, float g, float b, float a);
    void SetColorize(float r, float g, float b, float a);
    void SetOffset(float r, float g, float b);
    ZIRK::Graphics::Color GetTint() const { return ZIRK::Graphics::Color(Tint[0], Tint[1], Tint[2], Tint[3]); }

    // Tints multiply, the other's colorize is taken over (or averaged with an own one), offsets add.
    void Combine(const ColorMod& other);
    static ColorMod Lerp(const ColorMod& a, const ColorMod& b, float t);

    // Writes colorize and offset into the four ColorOffset vertices of one quad.
    void ApplyToQuad(float* vertices) const;

    friend ColorMod operator*(const ColorMod& a, const ColorMod& b);
    friend bool operator==(const ColorMod& a, const ColorMod& b) = default;

    float Tint[4];
    float Colorize[4];
    float Offset[3];
};
