/*
 * Checks that cheaper shader variants can stand in for the textured and colour-offset programs
 * without changing a pixel. The plain tests feed hand-made vertices and indices to the functions
 * that decide whether triangles have one colour, whether the extra attributes have no effect, and
 * how a draw is split into runs. The pixel tests draw the same scene twice on an offscreen target,
 * with variants off and then on, and compare the bytes read back. They also look at the last
 * program used, because equal pixels alone would not show that a variant had drawn them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/PC/ShaderVariants.h"
#include "GraphicsTestSupport.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// Position, colour and texture coordinate as the textured program reads them: 9 floats.
struct Vertex
{
    float Position[3];
    float Colour[4];
    float TexCoord[2];
};

// Byte offset of Colour in Vertex: three position floats of 4 bytes come before it. The colour
// itself is four floats, 16 bytes. Both have to follow the struct if its layout changes.
constexpr int kColourOffset = 12;
constexpr int kColourSize = 16;

Vertex WithColour(float r, float g, float b, float a)
{
    return {{0.0f, 0.0f, 0.0f}, {r, g, b, a}, {0.0f, 0.0f}};
}

TEST(ShaderVariantsColourTest, OneColourOnlyWhenEveryTriangleHasTheSameBytesAtItsCorners)
{
    const Vertex white = WithColour(1.0f, 1.0f, 1.0f, 1.0f);
    const Vertex red = WithColour(1.0f, 0.0f, 0.0f, 1.0f);
    // Minus zero compares equal to zero but has its sign bit set, so its bytes differ.
    const Vertex negativeZero = WithColour(1.0f, 1.0f, 1.0f, -0.0f);
    const Vertex zero = WithColour(1.0f, 1.0f, 1.0f, 0.0f);
    struct Case
    {
        const char* name;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        bool oneColour;
    };
    // The colour has to be the same within a triangle, not over the whole draw, so a white quad
    // followed by a red one passes. Vertices are judged through the indices: the red vertex 3 does
    // not count while the only triangle is 0, 1, 2, but a red vertex 4 does as soon as the
    // triangle 1, 2, 4 uses it.
    const Case cases[] = {
        {"one quad, one colour", {white, white, white, white}, {0, 2, 1, 1, 2, 3}, true},
        {"each quad its own colour", {white, white, white, white, red, red, red, red},
         {0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7}, true},
        {"second corner differs", {white, red, white, white}, {0, 2, 1, 1, 2, 3}, false},
        {"third corner differs", {white, white, red, white}, {0, 1, 2}, false},
        {"a differing vertex no triangle uses", {white, white, white, red}, {0, 1, 2}, true},
        {"differing only in the last triangle", {white, white, white, white, red}, {0, 1, 2, 1, 2, 4}, false},
        // Equal as numbers, not as bytes: the test stays on the safe side.
        {"minus zero beside zero", {zero, negativeZero, zero}, {0, 1, 2}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ShaderVariants::TrianglesHaveOneColour(c.vertices.data(), sizeof(Vertex), c.indices.data(),
                                                         static_cast<uint32_t>(c.indices.size()), kColourOffset,
                                                         kColourSize),
                  c.oneColour)
            << c.name;
    }
}

// The colour-offset program's vertex: the textured program's 9 floats, then the colorize
// colour and weight and the offset.
struct OffsetVertex
{
    float Position[3];
    float Colour[4];
    float TexCoord[2];
    float Colorize[4];
    float Offset[3];
};

// The nine floats before Colorize take 36 bytes; its four floats take 16 more, which puts Offset
// at 52.
constexpr int kColorizeOffset = 36;
constexpr int kOffsetOffset = 52;

OffsetVertex WithExtras(float r, float g, float b, float weight, float ox, float oy, float oz)
{
    return {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f}, {r, g, b, weight}, {ox, oy, oz}};
}

TEST(ShaderVariantsColourTest, ColourExtrasAreNeutralOnlyWithNoColorizeWeightAndNoOffsetAtAnyVertex)
{
    const OffsetVertex neutral = WithExtras(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    struct Case
    {
        const char* name;
        OffsetVertex other;
        bool neutral;
    };
    // The weight decides whether the colorize colour matters, so a colour with weight 0 is still
    // neutral. Minus zero passes as well: here values are compared as numbers, unlike the byte
    // test for colours above. An offset counts in either direction and in any one channel.
    const Case cases[] = {
        {"all zero", neutral, true},
        {"a colorize colour without weight", WithExtras(1.0f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f), true},
        {"a weight of minus zero", WithExtras(0.0f, 0.0f, 0.0f, -0.0f, 0.0f, 0.0f, 0.0f), true},
        {"the smallest weight", WithExtras(1.0f, 1.0f, 1.0f, 1.0f / 255.0f, 0.0f, 0.0f, 0.0f), false},
        {"a red offset", WithExtras(0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f), false},
        {"a green offset", WithExtras(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -0.1f, 0.0f), false},
        {"a blue offset", WithExtras(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f), false},
    };
    for (const Case& c : cases)
    {
        // The differing vertex comes last, so every vertex is looked at.
        const OffsetVertex vertices[] = {neutral, neutral, neutral, c.other};
        EXPECT_EQ(ShaderVariants::ColourExtrasAreNeutral(vertices, 4, sizeof(OffsetVertex), kColorizeOffset,
                                                         kOffsetOffset),
                  c.neutral)
            << c.name;
    }
}

// Every pixel a scene leaves in the target, drawn once through the textured program and
// once through the variants; the variant each scene is meant for must have drawn it.
class ShaderVariantsPixelTest : public GraphicsTest::OffscreenGLTest
{
protected:
    static constexpr uint32_t kSide = kTargetSide;

    void SetUp() override
    {
        GraphicsTest::OffscreenGLTest::SetUp();
        // The base fixture may skip the test, and SetUp goes on after that call returns. Nothing
        // below may then touch the graphics manager.
        if (IsSkipped())
            return;
        ASSERT_TRUE(g_GraphicsManager.GetShaderVariants().IsAvailable()) << "Mesa gives GLSL 1.30 and later";
        m_image = g_ImageManager.CreateProceduralImage(8, 8, "Pattern", GraphicsTest::kWhite);
        // Red follows x, green follows y and blue mixes both, so a texel fetched from the wrong
        // place shows. Alpha runs from 0.25 at (0, 0) to 0.25 + 14 / 28 = 0.75 at (7, 7) and is
        // never zero, which the coverage count below relies on.
        for (uint32_t y = 0; y < 8; ++y)
        {
            for (uint32_t x = 0; x < 8; ++x)
                m_image->SetTexel(x, y, x / 7.0f, y / 7.0f, ((x * 3 + y * 5) % 8) / 7.0f, 0.25f + (x + y) / 28.0f);
        }
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            // Draw leaves the variants as its last call set them, so they are switched on again
            // here. The image is let go before the base fixture tears down.
            g_GraphicsManager.GetShaderVariants().SetEnabled(true);
            m_image = ProceduralImageHandle();
        }
        GraphicsTest::OffscreenGLTest::TearDown();
    }

    // Draws one whole frame and returns its pixels. The switch is set before BeginFrame, so the
    // whole scene is drawn under one setting. The scene runs after BeginFrame, which resets the
    // blend mode and the program; a scene that needs its own shader has to set it itself.
    template <typename Scene> std::vector<uint8_t> Draw(bool variants, Scene scene)
    {
        g_GraphicsManager.GetShaderVariants().SetEnabled(variants);
        g_GraphicsManager.BeginFrame();
        scene();
        g_GraphicsManager.Present();
        std::vector<uint8_t> pixels(kSide * kSide * 4);
        EXPECT_TRUE(m_target->GetTexelRegion(0, 0, kSide, kSide, pixels.data()));
        return pixels;
    }

    // The usual case, where the scene is drawn by the default textured program when variants are
    // off.
    template <typename Scene> void ExpectSamePixels(const Shader& expectedVariant, Scene scene)
    {
        ExpectSamePixels(g_GraphicsManager.GetDefaultShader(Manager_GL::SHADER_TEXTURED), expectedVariant, scene);
    }

    template <typename Scene> void ExpectSamePixels(const Shader& program, const Shader& expectedVariant, Scene scene)
    {
        const std::vector<uint8_t> before = Draw(false, scene);
        // Programs are compared by address. Only the last draw of the frame is seen, so a scene
        // must end with the quads its expected variant is meant for.
        EXPECT_EQ(g_GraphicsManager.GetLastDrawProgram(), &program);
        const std::vector<uint8_t> after = Draw(true, scene);
        EXPECT_EQ(g_GraphicsManager.GetLastDrawProgram(), &expectedVariant) << expectedVariant.GetName();
        // Counts the differing channels, so that a failure prints one number and not two whole
        // images.
        size_t differing = 0;
        for (size_t i = 0; i < before.size(); ++i)
            differing += before[i] != after[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "channels that differ, of " << before.size();
        size_t covered = 0;
        // Starts at 3 and steps by 4 to look at alpha only. Two empty targets would be equal too,
        // so at least a quarter of the pixels must have been drawn.
        for (size_t i = 3; i < before.size(); i += 4)
            covered += before[i] != 0 ? 1 : 0;
        EXPECT_GT(covered, kSide * kSide / 4) << "the scene covers a good part of the cleared target";
    }

    ProceduralImageHandle m_image;
};

// Stretched to 5.25 x 2.5 times its size at fractional corners, and a sheared quad:
// with w = 1 at every corner affine and perspective-correct interpolation are the same.
const Quad kStretched(1.5f, 2.25f, 43.5f, 22.25f);
const Quad kSheared(Vector2(6.0f, 30.0f), Vector2(58.0f, 26.5f), Vector2(2.25f, 61.0f), Vector2(50.0f, 63.0f));

TEST_F(ShaderVariantsPixelTest, OneColourPerQuadDrawsTheSamePixelsThroughTheFlatColourProgram)
{
    const Color tint(1.0f, 1.0f, 1.0f, 128.0f / 255.0f);
    const Color blue(0.3f, 0.6f, 1.0f, 0.75f);
    // Both filter settings are drawn, since a small error in the interpolated coordinates can pass
    // under one and show under the other.
    for (int filter : {0, 1})
    {
        m_image->SetFilter(filter, filter);
        ExpectSamePixels(g_GraphicsManager.GetShaderVariants().GetFlatColour(), [&] {
            m_image->RenderDest(kStretched, tint);
            m_image->RenderDest(kSheared, blue);
            // Lies across both quads before it, so the order of drawing matters as well. The three
            // quads may differ in colour from each other; each only has to be of one colour
            // itself.
            m_image->RenderDest(Quad(20.0f, 10.0f, 36.0f, 50.0f), tint);
        });
    }
}

TEST_F(ShaderVariantsPixelTest, ColoursVaryingOverAQuadDrawTheSamePixelsThroughTheAffineProgram)
{
    const Color c0(1.0f, 0.2f, 0.0f, 1.0f);
    const Color c1(0.0f, 1.0f, 0.4f, 0.5f);
    const Color c2(0.1f, 0.3f, 1.0f, 0.8f);
    const Color c3(0.9f, 0.9f, 0.2f, 0.3f);
    for (int filter : {0, 1})
    {
        m_image->SetFilter(filter, filter);
        // Four different corner colours rule out the flat program, so this is the variant that
        // still has to interpolate colour.
        ExpectSamePixels(g_GraphicsManager.GetShaderVariants().GetAffine(), [&] {
            m_image->RenderDest(kStretched, c0, c1, c2, c3);
            m_image->RenderDest(kSheared, c3, c2, c1, c0);
        });
    }
}

TEST_F(ShaderVariantsPixelTest, OpaqueQuadsWithDepthDrawTheSamePixels)
{
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    const Color opaque(0.8f, 0.5f, 1.0f, 1.0f);
    ExpectSamePixels(g_GraphicsManager.GetShaderVariants().GetFlatColour(), [&] {
        m_image->RenderDest(kStretched, opaque);
        m_image->RenderDest(kSheared, opaque);
    });
}

// A quad of the colour-offset layout, its corners coloured in turn, with the given extras.
void RenderWithExtras(ImageBase& image, const Quad& dest, const Color& c0, const Color& c1, const Color& c2,
                      const Color& c3, const float (&extras)[7])
{
    // RenderDest returns the quad's vertices where they wait to be drawn, so the extras can be
    // filled in afterwards. This has to happen before the next draw call is made on the image.
    float* vertices = image.RenderDest(dest, c0, c1, c2, c3);
    ASSERT_NE(vertices, nullptr);
    // The step between vertices is taken from the image and turned from bytes into floats, because
    // its layout may hold more than the 16 floats used here.
    const uint32_t floats = image.GetVertexSize() / sizeof(float);
    // Skips the nine floats of position, colour and texture coordinate and writes the seven extras
    // behind them. As extras is a reference to an array, sizeof gives all 28 bytes and not the
    // size of a pointer.
    for (int corner = 0; corner < 4; ++corner)
        std::memcpy(vertices + corner * floats + 9, extras, sizeof(extras));
}

void RenderWithExtras(ImageBase& image, const Quad& dest, const Color& colour, const float (&extras)[7])
{
    RenderWithExtras(image, dest, colour, colour, colour, colour, extras);
}

TEST_F(ShaderVariantsPixelTest, TheColourOffsetProgramWithoutColorizeOrOffsetDrawsTheSamePixelsThroughAVariant)
{
    InitializeShaders();
    // Without this format the image's vertices would have no room for the seven extras that
    // RenderWithExtras writes.
    m_image->SetAttributeFormat(ColorOffsetAttributes);
    // A real colorize colour with weight 0: the draw must count as neutral although not all extras
    // are zero.
    const float neutral[7] = {0.7f, 0.2f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f};
    const Color tint(1.0f, 0.8f, 0.6f, 0.9f);
    const Color c0(1.0f, 0.2f, 0.0f, 1.0f);
    const Color c3(0.9f, 0.9f, 0.2f, 0.3f);
    for (int filter : {0, 1})
    {
        m_image->SetFilter(filter, filter);
        ExpectSamePixels(g_ColorOffsetShader, g_GraphicsManager.GetShaderVariants().GetFlatColour(), [&] {
            // Set inside the scene because each Draw calls BeginFrame first, which goes back to
            // the textured program.
            g_GraphicsManager.SetShader(&g_ColorOffsetShader);
            RenderWithExtras(*m_image, kStretched, tint, neutral);
            RenderWithExtras(*m_image, kSheared, c3, neutral);
        });
        // The same neutral extras, but with corner colours that differ, so the variant expected is
        // the affine one and not the flat one.
        ExpectSamePixels(g_ColorOffsetShader, g_GraphicsManager.GetShaderVariants().GetAffine(), [&] {
            g_GraphicsManager.SetShader(&g_ColorOffsetShader);
            RenderWithExtras(*m_image, kStretched, c0, tint, c3, c0, neutral);
            RenderWithExtras(*m_image, kSheared, c3, c0, tint, c3, neutral);
        });
    }
    ReleaseShaders();
}

TEST_F(ShaderVariantsPixelTest, QuadsThatColorizeOrOffsetDrawTheSamePixelsThroughTheColourOffsetForms)
{
    InitializeShaders();
    m_image->SetAttributeFormat(ColorOffsetAttributes);
    // One set only colorizes, with weight 0.6, and the other only offsets. Each scene draws one
    // quad of both kinds, so neither part of the colour-offset work can be missing from the
    // variant unseen.
    const float colorizing[7] = {1.0f, 0.3f, 0.0f, 0.6f, 0.0f, 0.0f, 0.0f};
    const float offsetting[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.2f, -0.1f, 0.05f};
    const Color tint(1.0f, 0.8f, 0.6f, 0.9f);
    const Color c0(1.0f, 0.2f, 0.0f, 1.0f);
    const Color c3(0.9f, 0.9f, 0.2f, 0.3f);
    const ShaderVariants& variants = g_GraphicsManager.GetShaderVariants();
    for (int filter : {0, 1})
    {
        m_image->SetFilter(filter, filter);
        ExpectSamePixels(g_ColorOffsetShader, variants.GetColourOffsetFlat(), [&] {
            g_GraphicsManager.SetShader(&g_ColorOffsetShader);
            RenderWithExtras(*m_image, kStretched, tint, colorizing);
            RenderWithExtras(*m_image, kSheared, c3, offsetting);
        });
        // Here the extras matter and the corner colours vary too, so the variant has to keep both
        // the colour-offset work and the interpolated colour.
        ExpectSamePixels(g_ColorOffsetShader, variants.GetColourOffsetAffine(), [&] {
            g_GraphicsManager.SetShader(&g_ColorOffsetShader);
            RenderWithExtras(*m_image, kStretched, c0, tint, c3, c0, colorizing);
            RenderWithExtras(*m_image, kSheared, c3, c0, tint, c3, offsetting);
        });
    }
    ReleaseShaders();
}

// A long stretch of neutral quads after one that offsets goes out through the textured
// form in the same draw; the pixels stay those of the colour-offset program.
TEST_F(ShaderVariantsPixelTest, ADrawMixingOffsetAndNeutralQuadsIsSplitWithTheSamePixels)
{
    InitializeShaders();
    m_image->SetAttributeFormat(ColorOffsetAttributes);
    const float neutral[7] = {};
    const float offsetting[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.0f};
    // The shortest run is counted in triangles, two to a quad, so half of it in quads is just long
    // enough; one more is drawn to be clear of the limit.
    const uint32_t neutralQuads = ShaderVariants::kShortestNeutralRun / 2 + 1;
    ExpectSamePixels(g_ColorOffsetShader, g_GraphicsManager.GetShaderVariants().GetFlatColour(), [&] {
        g_GraphicsManager.SetShader(&g_ColorOffsetShader);
        // The offsetting quad comes first so that the neutral stretch ends the draw. The last
        // program seen is then the flat one, which shows that the draw was split.
        RenderWithExtras(*m_image, kSheared, GraphicsTest::kWhite, offsetting);
        for (uint32_t i = 0; i < neutralQuads; ++i)
        {
            // Four quads to a row, 15 apart and only 13 wide and 14 high, so they do not overlap
            // each other.
            const float x = 2.5f + static_cast<float>(i % 4) * 15.0f;
            const float y = 1.5f + static_cast<float>(i / 4) * 15.0f;
            RenderWithExtras(*m_image, Quad(x, y, x + 13.0f, y + 14.0f), Color(1.0f, 0.9f, 0.7f, 0.8f), neutral);
        }
    });
    ReleaseShaders();
}

// Extras per vertex for the planner: one neutral or offsetting vertex per quad corner.
std::vector<OffsetVertex> QuadsOf(const char* kinds)
{
    const OffsetVertex neutral = WithExtras(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    const OffsetVertex offsetting = WithExtras(0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f);
    std::vector<OffsetVertex> vertices;
    // One letter stands for one quad: n is neutral and anything else offsets. All four corners get
    // the same extras, so a quad is never partly neutral.
    for (const char* kind = kinds; *kind != '\0'; ++kind)
    {
        for (int corner = 0; corner < 4; ++corner)
            vertices.push_back(*kind == 'n' ? neutral : offsetting);
    }
    return vertices;
}

std::vector<uint16_t> QuadIndices(size_t quads)
{
    std::vector<uint16_t> indices;
    for (size_t quad = 0; quad < quads; ++quad)
    {
        // Each quad has four vertices of its own, so the second one gets 4, 6, 5, 5, 6, 7. The
        // 16-bit indices limit this to 16384 quads.
        const auto first = static_cast<uint16_t>(quad * 4);
        for (uint16_t corner : {0, 2, 1, 1, 2, 3})
            indices.push_back(static_cast<uint16_t>(first + corner));
    }
    return indices;
}

TEST(ShaderVariantsColourTest, ColourOffsetDrawsSplitIntoLongNeutralStretchesAndTheRest)
{
    // Exactly the shortest stretch that is split off, and below it one quad less, so the two lie
    // on either side of the limit.
    const std::string longNeutral(ShaderVariants::kShortestNeutralRun / 2, 'n');
    const std::string shortNeutral(ShaderVariants::kShortestNeutralRun / 2 - 1, 'n');
    struct Expected
    {
        uint32_t Quads;
        bool Neutral;
    };
    struct Case
    {
        const char* name;
        std::string kinds;
        std::vector<Expected> runs;
    };
    const uint32_t longQuads = static_cast<uint32_t>(longNeutral.size());
    const uint32_t shortQuads = static_cast<uint32_t>(shortNeutral.size());
    // A short neutral stretch is not worth a run of its own: with the offsetting quad on either
    // side it makes one run of shortQuads + 2. The minimum does not apply when the whole draw is
    // neutral, where even a single quad is a neutral run.
    const Case cases[] = {
        {"all offsetting", "ooo", {{3, false}}},
        {"all neutral, long", longNeutral, {{longQuads, true}}},
        {"all neutral, however short", "n", {{1, true}}},
        {"long neutral between offsetting quads", "o" + longNeutral + "oo", {{1, false}, {longQuads, true}, {2, false}}},
        {"short neutral joins its neighbours", "o" + shortNeutral + "o" + longNeutral,
         {{shortQuads + 2, false}, {longQuads, true}}},
    };
    for (const Case& c : cases)
    {
        const std::vector<OffsetVertex> vertices = QuadsOf(c.kinds.c_str());
        const std::vector<uint16_t> indices = QuadIndices(c.kinds.size());
        ShaderVariants::Run runs[ShaderVariants::kMaxRuns];
        const int count = ShaderVariants::PlanColourOffsetRuns(vertices.data(), sizeof(OffsetVertex), indices.data(),
                                                               static_cast<uint32_t>(indices.size()),
                                                               kColorizeOffset, kOffsetOffset, runs);
        // An ASSERT, because the loop below uses count to index the expected runs.
        ASSERT_EQ(count, static_cast<int>(c.runs.size())) << c.name;
        // Adds up the lengths so far: each run must start where the one before ended, or indices
        // would be drawn twice or left out.
        uint32_t first = 0;
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(runs[i].FirstIndex, first) << c.name << ", run " << i;
            EXPECT_EQ(runs[i].IndexCount, c.runs[i].Quads * 6) << c.name << ", run " << i;
            EXPECT_EQ(runs[i].Neutral, c.runs[i].Neutral) << c.name << ", run " << i;
            first += runs[i].IndexCount;
        }
    }
}

TEST(ShaderVariantsColourTest, PastTheLastRunEverythingLeftIsDrawnWithTheColourOffsetProgram)
{
    const std::string longNeutral(ShaderVariants::kShortestNeutralRun / 2, 'n');
    std::string kinds;
    // Each round adds an offsetting quad and a long neutral stretch, two runs, so the draw asks
    // for twice as many runs as the array holds.
    for (int i = 0; i < ShaderVariants::kMaxRuns; ++i)
        kinds += "o" + longNeutral;
    const std::vector<OffsetVertex> vertices = QuadsOf(kinds.c_str());
    const std::vector<uint16_t> indices = QuadIndices(kinds.size());
    ShaderVariants::Run runs[ShaderVariants::kMaxRuns];
    const int count = ShaderVariants::PlanColourOffsetRuns(vertices.data(), sizeof(OffsetVertex), indices.data(),
                                                           static_cast<uint32_t>(indices.size()), kColorizeOffset,
                                                           kOffsetOffset, runs);
    ASSERT_EQ(count, ShaderVariants::kMaxRuns);
    // The last run is left out here: up to it offsetting and neutral runs take turns, starting
    // with an offsetting one at 0.
    for (int i = 0; i + 1 < count; ++i)
        EXPECT_EQ(runs[i].Neutral, i % 2 == 1) << "run " << i;
    // The last run takes whatever is left. Marking it neutral would lose the offsets of the quads
    // in it, while the colour-offset program draws neutral quads correctly too.
    const ShaderVariants::Run& last = runs[count - 1];
    EXPECT_FALSE(last.Neutral) << "the last run holds neutral and offsetting quads";
    EXPECT_EQ(last.FirstIndex + last.IndexCount, indices.size()) << "every index is in a run";
}

} // namespace
