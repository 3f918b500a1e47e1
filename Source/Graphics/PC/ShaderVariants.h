#pragma once

#include <cstdint>

#include "Graphics/PC/Shader.h"

namespace ZIRK::Graphics {

// Cheaper forms of the textured program for the software rasteriser, each used only
// where it draws exactly the pixels the textured program would: affine interpolation
// (every corner has w = 1 under the projection), and a colour taken from one corner
// when each triangle has the same colour bytes at all three. They stand in for the
// colour-offset program too where its colorize weight and offset are zero at every
// vertex: its mix and its sum then add exact zeros to the textured program's colour.
class ShaderVariants
{
public:
    // Needs a context with GLSL 1.30; without one nothing is built and Pick finds nothing.
    // The programs go with their context, as the built-in ones do.
    void Compile();
    // Off leaves every draw to the textured program, as a context without GLSL 1.30 does.
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    bool IsAvailable() const { return m_affine.IsLinked() && m_flatColour.IsLinked(); }
    bool Holds(const Shader* program) const { return program == &m_affine || program == &m_flatColour; }

    // The variant that draws these triangles in place of the textured program, or null.
    Shader* Pick(const Shader& textured, const void* vertices, uint32_t stride, const uint16_t* indices,
                 uint32_t indexCount);
    // The same for the colour-offset program, whose first attributes are the textured
    // program's; null while any of the vertices colorizes or offsets.
    Shader* PickForColourOffset(const Shader& colourOffset, const void* vertices, uint32_t vertexCount,
                                uint32_t stride, const uint16_t* indices, uint32_t indexCount);

    const Shader& GetAffine() const { return m_affine; }
    const Shader& GetFlatColour() const { return m_flatColour; }

    // True when the three corners of every triangle hold the same bytes at the offset.
    static bool TrianglesHaveOneColour(const void* vertices, uint32_t stride, const uint16_t* indices,
                                       uint32_t indexCount, int colourOffset, int colourSize);
    // True when every vertex has a colorize weight (the last of four floats at
    // colorizeOffset) and three offset floats at offsetOffset all equal to zero.
    static bool ColourExtrasAreNeutral(const void* vertices, uint32_t vertexCount, uint32_t stride,
                                       int colorizeOffset, int offsetOffset);

private:
    Shader m_affine{"Textured Affine"};
    Shader m_flatColour{"Textured Flat Colour"};
    bool m_enabled = true;
};

} // namespace ZIRK::Graphics
