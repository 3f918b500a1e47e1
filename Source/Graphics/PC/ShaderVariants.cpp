/*
 * Picks cheaper programs for a draw by reading its vertices and indices on the CPU. Compile must
 * run in the current context first. After that Pick judges a draw of the textured program as a
 * whole, while SplitColourOffset cuts a colour-offset draw into runs and then chooses a program
 * for each. The programs handed out are members of this object or the caller's own shader, and a
 * null or 0 result leaves the draw to the caller's program.
 */
#include "Graphics/PC/ShaderVariants.h"

#include <cstring>

#include <epoxy/gl.h>

#include "Graphics/DisplayValues.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/PC/ShaderSources.h"

namespace ZIRK::Graphics {

namespace {

constexpr int kFirstAffineGlsl = 130;

// Compares bytes, not values, so 0.0 and -0.0 differ; that merely costs the cheaper form. Vertex 3
// at stride 36 and offset 12 is read from byte 120.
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
    m_colourOffsetAffine.Forget();
    m_colourOffsetFlat.Forget();
    // The context is tested first because the version query needs a current one.
    if (!HasGLContext || epoxy_glsl_version() < kFirstAffineGlsl)
        return;
    m_affine.Compile(TexturedAttributes, AffineTexturedProgramSources);
    m_flatColour.Compile(TexturedAttributes, FlatColourTexturedProgramSources);
    // Built at the first draw that colorizes or offsets: many screens have none.
    m_colourOffsetAffine.CompileOnFirstUse(ColorOffsetAttributes, ColorOffsetAffineProgramSources);
    m_colourOffsetFlat.CompileOnFirstUse(ColorOffsetAttributes, ColorOffsetFlatProgramSources);
}

Shader* ShaderVariants::Pick(const Shader& textured, const void* vertices, uint32_t stride, const uint16_t* indices,
                             uint32_t indexCount)
{
    // IsLinked compiles a program still waiting for its first use, so this test can do GL work.
    if (!m_enabled || !textured.IsLinked() || !IsAvailable())
        return nullptr;
    const int colourOffset = textured.FindAttributeOffset(ATTRIBUTE_COLOR);
    const int colourSize = GetAttributeFormatSize(ATTRIBUTE_COLOR);
    // One triangle with differing corners sends the whole draw to the affine form, as does a
    // layout without a colour.
    if (colourOffset >= 0 && TrianglesHaveOneColour(vertices, stride, indices, indexCount, colourOffset, colourSize))
        return &m_flatColour;
    return &m_affine;
}

// The caller's array must have room for kMaxRuns runs. Fewer than three indices also give 0.
int ShaderVariants::SplitColourOffset(Shader& colourOffset, const void* vertices, uint32_t stride,
                                      const uint16_t* indices, uint32_t indexCount, Run* runs)
{
    if (!m_enabled || !colourOffset.IsLinked() || !IsAvailable())
        return 0;
    const int colorize = colourOffset.FindAttributeOffset(ATTRIBUTE_VEC4);
    const int offset = colourOffset.FindAttributeOffset(ATTRIBUTE_VEC3);
    const int colour = colourOffset.FindAttributeOffset(ATTRIBUTE_COLOR);
    // The textured forms read position, colour and coordinate where the textured program has them.
    if (colorize < 0 || offset < 0 || colour != m_affine.FindAttributeOffset(ATTRIBUTE_COLOR) ||
        colourOffset.FindAttributeOffset(ATTRIBUTE_POSITION) != m_affine.FindAttributeOffset(ATTRIBUTE_POSITION) ||
        colourOffset.FindAttributeOffset(ATTRIBUTE_TEXCOORD) != m_affine.FindAttributeOffset(ATTRIBUTE_TEXCOORD))
        return 0;
    const int count = PlanColourOffsetRuns(vertices, stride, indices, indexCount, colorize, offset, runs);
    for (int i = 0; i < count; ++i)
    {
        Run& run = runs[i];
        const uint16_t* first = indices + run.FirstIndex;
        const bool oneColour = TrianglesHaveOneColour(vertices, stride, first, run.IndexCount, colour,
                                                      GetAttributeFormatSize(ATTRIBUTE_COLOR));
        if (run.Neutral)
        {
            // The textured forms do not read the colorize and offset values, which add nothing in
            // a neutral run.
            run.Program = oneColour ? &m_flatColour : &m_affine;
            continue;
        }
        // The flat form takes colour, colorize and offset all from one corner, so each of the
        // three must match across every triangle of the run.
        const bool oneOfEach =
            oneColour &&
            TrianglesHaveOneColour(vertices, stride, first, run.IndexCount, colorize,
                                   GetAttributeFormatSize(ATTRIBUTE_VEC4)) &&
            TrianglesHaveOneColour(vertices, stride, first, run.IndexCount, offset, GetAttributeFormatSize(ATTRIBUTE_VEC3));
        Shader& form = oneOfEach ? m_colourOffsetFlat : m_colourOffsetAffine;
        // Asking IsLinked triggers the form's first compile; if that fails, the run keeps the
        // program it came with.
        run.Program = form.IsLinked() ? &form : &colourOffset;
    }
    return count;
}

// Grows each stretch while the triangles stay alike, then hands it to AddRun. With 10 other
// triangles, 30 neutral and 4 other, the runs hold 30, 90 and 12 indices; with 20 neutral instead
// of 30, that stretch is too short and everything merges into one run of 102. Indices beyond the
// last whole triangle belong to no run.
int ShaderVariants::PlanColourOffsetRuns(const void* vertices, uint32_t stride, const uint16_t* indices,
                                         uint32_t indexCount, int colorizeOffset, int offsetOffset, Run* runs)
{
    const uint8_t* base = static_cast<const uint8_t*>(vertices);
    const auto neutralAt = [&](uint32_t triangle) {
        for (uint32_t corner = 0; corner < 3; ++corner)
        {
            const uint8_t* vertex = base + static_cast<size_t>(indices[triangle * 3 + corner]) * stride;
            if (!ColourExtrasAreNeutral(vertex, 1, stride, colorizeOffset, offsetOffset))
                return false;
        }
        return true;
    };
    const uint32_t triangles = indexCount / 3;
    int count = 0;
    uint32_t triangle = 0;
    while (triangle < triangles)
    {
        const bool neutral = neutralAt(triangle);
        uint32_t end = triangle + 1;
        while (end < triangles && neutralAt(end) == neutral)
            ++end;
        // A neutral stretch that is the whole draw adds no extra draw call, so its length does not
        // matter.
        const bool wholeDraw = triangle == 0 && end == triangles;
        AddRun(runs, count, triangle * 3, (end - triangle) * 3,
               neutral && (wholeDraw || end - triangle >= kShortestNeutralRun));
        triangle = end;
    }
    return count;
}

// A run like the last one, or one past the capacity, lengthens the last; the colour-offset
// program draws neutral triangles exactly as well.
void ShaderVariants::AddRun(Run* runs, int& count, uint32_t firstIndex, uint32_t indexCount, bool neutral)
{
    // The capacity test keeps writes inside the array: a 17th run joins the 16th, which then loses
    // its Neutral flag because the two differ.
    if (count > 0 && (runs[count - 1].Neutral == neutral || count == kMaxRuns))
    {
        Run& last = runs[count - 1];
        last.IndexCount += indexCount;
        last.Neutral = last.Neutral && neutral;
        return;
    }
    runs[count++] = Run{firstIndex, indexCount, neutral, nullptr};
}

// The first three colorize floats are ignored, since a zero weight cancels them. The floats are
// copied out because vertex data need not be aligned for them. -0.0 counts as zero and NaN does
// not.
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
    // Eight indices test the triangles at 0 and 3 and skip the last two; fewer than three indices
    // give true.
    for (uint32_t i = 0; i + 2 < indexCount; i += 3)
    {
        if (!SameBytes(base, stride, indices[i], indices[i + 1], colourOffset, colourSize) ||
            !SameBytes(base, stride, indices[i], indices[i + 2], colourOffset, colourSize))
            return false;
    }
    return true;
}

} // namespace ZIRK::Graphics
