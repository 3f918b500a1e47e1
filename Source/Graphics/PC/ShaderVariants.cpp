#include "Graphics/PC/ShaderVariants.h"

#include <cstring>

#include <epoxy/gl.h>

#include "Graphics/DisplayValues.h"
#include "Graphics/PC/ShaderSources.h"

namespace ZIRK::Graphics {

namespace {

constexpr int kFirstAffineGlsl = 130;

bool SameBytes(const uint8_t* base, uint32_t stride, uint16_t a, uint16_t b, int offset, int size)
{
    return std::memcmp(base + a * stride + offset, base + b * stride + offset, static_cast<size_t>(size)) == 0;
}

} // namespace

void ShaderVariants::Compile()
{
    // Programs of an earlier context died with it.
    m_affine.Forget();
    m_flatColour.Forget();
    if (!HasGLContext || epoxy_glsl_version() < kFirstAffineGlsl)
        return;
    m_affine.Compile(TexturedAttributes, AffineTexturedProgramSources);
    m_flatColour.Compile(TexturedAttributes, FlatColourTexturedProgramSources);
}

Shader* ShaderVariants::Pick(const Shader& textured, const void* vertices, uint32_t stride, const uint16_t* indices,
                             uint32_t indexCount)
{
    if (!m_enabled || !textured.IsLinked() || !IsAvailable())
        return nullptr;
    const int colourOffset = textured.FindAttributeOffset(ATTRIBUTE_COLOR);
    const int colourSize = GetAttributeFormatSize(ATTRIBUTE_COLOR);
    if (colourOffset >= 0 && TrianglesHaveOneColour(vertices, stride, indices, indexCount, colourOffset, colourSize))
        return &m_flatColour;
    return &m_affine;
}

Shader* ShaderVariants::PickForColourOffset(const Shader& colourOffset, const void* vertices, uint32_t vertexCount,
                                            uint32_t stride, const uint16_t* indices, uint32_t indexCount)
{
    if (!m_enabled || !colourOffset.IsLinked() || !IsAvailable())
        return nullptr;
    const int colorize = colourOffset.FindAttributeOffset(ATTRIBUTE_VEC4);
    const int offset = colourOffset.FindAttributeOffset(ATTRIBUTE_VEC3);
    const int colour = colourOffset.FindAttributeOffset(ATTRIBUTE_COLOR);
    // The variants read position, colour and coordinate where the textured program has them.
    if (colorize < 0 || offset < 0 || colour != m_affine.FindAttributeOffset(ATTRIBUTE_COLOR) ||
        colourOffset.FindAttributeOffset(ATTRIBUTE_POSITION) != m_affine.FindAttributeOffset(ATTRIBUTE_POSITION) ||
        colourOffset.FindAttributeOffset(ATTRIBUTE_TEXCOORD) != m_affine.FindAttributeOffset(ATTRIBUTE_TEXCOORD) ||
        !ColourExtrasAreNeutral(vertices, vertexCount, stride, colorize, offset))
        return nullptr;
    if (TrianglesHaveOneColour(vertices, stride, indices, indexCount, colour, GetAttributeFormatSize(ATTRIBUTE_COLOR)))
        return &m_flatColour;
    return &m_affine;
}

bool ShaderVariants::ColourExtrasAreNeutral(const void* vertices, uint32_t vertexCount, uint32_t stride,
                                            int colorizeOffset, int offsetOffset)
{
    const uint8_t* vertex = static_cast<const uint8_t*>(vertices);
    for (uint32_t i = 0; i < vertexCount; ++i, vertex += stride)
    {
        float colorize[4];
        float offset[3];
        std::memcpy(colorize, vertex + colorizeOffset, sizeof(colorize));
        std::memcpy(offset, vertex + offsetOffset, sizeof(offset));
        if (colorize[3] != 0.0f || offset[0] != 0.0f || offset[1] != 0.0f || offset[2] != 0.0f)
            return false;
    }
    return true;
}

bool ShaderVariants::TrianglesHaveOneColour(const void* vertices, uint32_t stride, const uint16_t* indices,
                                            uint32_t indexCount, int colourOffset, int colourSize)
{
    const uint8_t* base = static_cast<const uint8_t*>(vertices);
    for (uint32_t i = 0; i + 2 < indexCount; i += 3)
    {
        if (!SameBytes(base, stride, indices[i], indices[i + 1], colourOffset, colourSize) ||
            !SameBytes(base, stride, indices[i], indices[i + 2], colourOffset, colourSize))
            return false;
    }
    return true;
}

} // namespace ZIRK::Graphics
