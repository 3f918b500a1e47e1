#pragma once

#include <cstdint>

#include "Graphics/PC/Shader.h"

namespace ZIRK::Graphics {

// Cheaper forms of the textured and colour-offset programs for the software rasteriser,
// each used only where it draws exactly the pixels the program it stands in for would:
// affine interpolation (every corner has w = 1 under the projection), and colours taken
// from one corner when each triangle has the same bytes at all three. The textured forms
// stand in for the colour-offset program too where its colorize weight and offset are
// zero: its mix and its sum then add exact zeros to the textured program's colour.
class ShaderVariants
{
public:
    // A stretch of one draw's indices and the program that draws it.
    struct Run
    {
        uint32_t FirstIndex = 0;
        uint32_t IndexCount = 0;
        bool Neutral = false;
        Shader* Program = nullptr;
    };
    // One draw of the colour-offset program splits into no more runs than this.
    static constexpr int kMaxRuns = 16;
    // A stretch of neutral triangles shorter than this stays with the colour-offset
    // program: a draw of its own would cost more than the cheaper program saves.
    static constexpr uint32_t kShortestNeutralRun = 24;

    // Needs a context with GLSL 1.30; without one nothing is built and Pick finds nothing.
    // The programs go with their context, as the built-in ones do.
    void Compile();
    // Off leaves every draw to the textured program, as a context without GLSL 1.30 does.
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    bool IsAvailable() const { return m_affine.IsLinked() && m_flatColour.IsLinked(); }
    // One of the forms that stand in for the textured program.
    bool Holds(const Shader* program) const { return program == &m_affine || program == &m_flatColour; }
    // One of the forms that stand in for the colour-offset program.
    bool HoldsForColourOffset(const Shader* program) const
    {
        return Holds(program) || program == &m_colourOffsetAffine || program == &m_colourOffsetFlat;
    }

    // The variant that draws these triangles in place of the textured program, or null.
    Shader* Pick(const Shader& textured, const void* vertices, uint32_t stride, const uint16_t* indices,
                 uint32_t indexCount);
    // Splits a draw of the colour-offset program into runs in drawing order, each with the
    // cheapest program that draws its triangles exactly; the colour-offset program itself
    // where no form can stand in. 0 when the variants are off or the layout does not fit.
    int SplitColourOffset(Shader& colourOffset, const void* vertices, uint32_t stride, const uint16_t* indices,
                          uint32_t indexCount, Run* runs);

    const Shader& GetAffine() const { return m_affine; }
    const Shader& GetFlatColour() const { return m_flatColour; }
    const Shader& GetColourOffsetAffine() const { return m_colourOffsetAffine; }
    const Shader& GetColourOffsetFlat() const { return m_colourOffsetFlat; }

    // True when the three corners of every triangle hold the same bytes at the offset.
    static bool TrianglesHaveOneColour(const void* vertices, uint32_t stride, const uint16_t* indices,
                                       uint32_t indexCount, int colourOffset, int colourSize);
    // True when every vertex has a colorize weight (the last of four floats at
    // colorizeOffset) and three offset floats at offsetOffset all equal to zero.
    static bool ColourExtrasAreNeutral(const void* vertices, uint32_t vertexCount, uint32_t stride,
                                       int colorizeOffset, int offsetOffset);
    // The runs of triangles whose three corners are all neutral (Neutral) and of the rest,
    // in order and without programs. Neutral stretches shorter than kShortestNeutralRun
    // join the rest unless they are the whole draw; past kMaxRuns the last run takes
    // everything that follows.
    static int PlanColourOffsetRuns(const void* vertices, uint32_t stride, const uint16_t* indices,
                                    uint32_t indexCount, int colorizeOffset, int offsetOffset, Run* runs);

private:
    static void AddRun(Run* runs, int& count, uint32_t firstIndex, uint32_t indexCount, bool neutral);

    Shader m_affine{"Textured Affine"};
    Shader m_flatColour{"Textured Flat Colour"};
    Shader m_colourOffsetAffine{"ColorOffset Affine"};
    Shader m_colourOffsetFlat{"ColorOffset Flat"};
    bool m_enabled = true;
};

} // namespace ZIRK::Graphics
