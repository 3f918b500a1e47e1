#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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
    const Vertex negativeZero = WithColour(1.0f, 1.0f, 1.0f, -0.0f);
    const Vertex zero = WithColour(1.0f, 1.0f, 1.0f, 0.0f);
    struct Case
    {
        const char* name;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        bool oneColour;
    };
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
        if (IsSkipped())
            return;
        ASSERT_TRUE(g_GraphicsManager.GetShaderVariants().IsAvailable()) << "Mesa gives GLSL 1.30 and later";
        m_image = g_ImageManager.CreateProceduralImage(8, 8, "Pattern", GraphicsTest::kWhite);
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
            g_GraphicsManager.GetShaderVariants().SetEnabled(true);
            m_image = ProceduralImageHandle();
        }
        GraphicsTest::OffscreenGLTest::TearDown();
    }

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

    template <typename Scene> void ExpectSamePixels(const Shader& expectedVariant, Scene scene)
    {
        ExpectSamePixels(g_GraphicsManager.GetDefaultShader(Manager_GL::SHADER_TEXTURED), expectedVariant, scene);
    }

    template <typename Scene> void ExpectSamePixels(const Shader& program, const Shader& expectedVariant, Scene scene)
    {
        const std::vector<uint8_t> before = Draw(false, scene);
        EXPECT_EQ(g_GraphicsManager.GetLastDrawProgram(), &program);
        const std::vector<uint8_t> after = Draw(true, scene);
        EXPECT_EQ(g_GraphicsManager.GetLastDrawProgram(), &expectedVariant) << expectedVariant.GetName();
        size_t differing = 0;
        for (size_t i = 0; i < before.size(); ++i)
            differing += before[i] != after[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "channels that differ, of " << before.size();
        size_t covered = 0;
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
    for (int filter : {0, 1})
    {
        m_image->SetFilter(filter, filter);
        ExpectSamePixels(g_GraphicsManager.GetShaderVariants().GetFlatColour(), [&] {
            m_image->RenderDest(kStretched, tint);
            m_image->RenderDest(kSheared, blue);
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
    float* vertices = image.RenderDest(dest, c0, c1, c2, c3);
    ASSERT_NE(vertices, nullptr);
    const uint32_t floats = image.GetVertexSize() / sizeof(float);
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
    m_image->SetAttributeFormat(ColorOffsetAttributes);
    const float neutral[7] = {0.7f, 0.2f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f};
    const Color tint(1.0f, 0.8f, 0.6f, 0.9f);
    const Color c0(1.0f, 0.2f, 0.0f, 1.0f);
    const Color c3(0.9f, 0.9f, 0.2f, 0.3f);
    for (int filter : {0, 1})
    {
        m_image->SetFilter(filter, filter);
        ExpectSamePixels(g_ColorOffsetShader, g_GraphicsManager.GetShaderVariants().GetFlatColour(), [&] {
            g_GraphicsManager.SetShader(&g_ColorOffsetShader);
            RenderWithExtras(*m_image, kStretched, tint, neutral);
            RenderWithExtras(*m_image, kSheared, c3, neutral);
        });
        ExpectSamePixels(g_ColorOffsetShader, g_GraphicsManager.GetShaderVariants().GetAffine(), [&] {
            g_GraphicsManager.SetShader(&g_ColorOffsetShader);
            RenderWithExtras(*m_image, kStretched, c0, tint, c3, c0, neutral);
            RenderWithExtras(*m_image, kSheared, c3, c0, tint, c3, neutral);
        });
    }
    ReleaseShaders();
}

TEST_F(ShaderVariantsPixelTest, AQuadThatColorizesOrOffsetsKeepsTheColourOffsetProgram)
{
    InitializeShaders();
    m_image->SetAttributeFormat(ColorOffsetAttributes);
    const float neutral[7] = {};
    const float colorizing[7] = {1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f};
    const float offsetting[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.0f};
    for (const float(*extras)[7] : {&colorizing, &offsetting})
    {
        g_GraphicsManager.BeginFrame();
        g_GraphicsManager.SetShader(&g_ColorOffsetShader);
        // One such quad among neutral ones is enough: they share the draw.
        RenderWithExtras(*m_image, kStretched, GraphicsTest::kWhite, neutral);
        RenderWithExtras(*m_image, kSheared, GraphicsTest::kWhite, *extras);
        g_GraphicsManager.Present();
        EXPECT_EQ(g_GraphicsManager.GetLastDrawProgram(), &g_ColorOffsetShader);
    }
    ReleaseShaders();
}

} // namespace
