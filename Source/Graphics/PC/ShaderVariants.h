#pragma once

#include <cstdint>

#include "Graphics/PC/Shader.h"

namespace ZIRK::Graphics {

// Cheaper forms of the textured program for the software rasteriser, each used only
// where it draws exactly the pixels the textured program would: affine interpolation
// (every corner has w = 1 under the projection), and a colour taken from one corner
// when each triangle has the same colour bytes at all three.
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

    const Shader& GetAffine() const { return m_affine; }
    const Shader& GetFlatColour() const { return m_flatColour; }

    // True when the three corners of every triangle hold the same bytes at the offset.
    static bool TrianglesHaveOneColour(const void* vertices, uint32_t stride, const uint16_t* indices,
                                       uint32_t indexCount, int colourOffset, int colourSize);

private:
    Shader m_affine{"Textured Affine"};
    Shader m_flatColour{"Textured Flat Colour"};
    bool m_enabled = true;
};

} // namespace ZIRK::Graphics
