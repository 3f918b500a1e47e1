#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Graphics/PC/ColourCorrectionProgram.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "ImageDecoderTestSupport.h"
#include "TempDir.h"
#include "Graphics/FrameLists.h"
#include "Graphics/RenderTargetStack.h"
#include "Graphics/ShapeRenderer.h"
#include "GraphicsTestSupport.h"
#include "CapturedLog.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;
using Pixel = std::array<int, 4>;

constexpr int kTolerance = 2;

int ToByte(float value)
{
    return static_cast<int>(std::lround(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f));
}

Pixel Expected(float r, float g, float b, float a)
{
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

std::string Describe(const Pixel& p)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%d, %d, %d, %d)", p[0], p[1], p[2], p[3]);
    return text;
}

// Each case lays out its drawing in the target's own pixels.
class GraphicsGLTest : public GraphicsTest::OffscreenGLTest
{
protected:
    void TearDown() override
    {
        if (!IsSkipped())
            g_ShapeRenderer.Release();
        GraphicsTest::OffscreenGLTest::TearDown();
    }

    void ExpectPixel(uint32_t x, uint32_t y, const Pixel& expected)
    {
        const Pixel actual = ReadPixel(x, y);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(actual[i], expected[i], kTolerance)
                << "at " << x << "," << y << ": " << Describe(actual) << " expected " << Describe(expected);
        }
    }

    static ProceduralImageHandle Solid(float r, float g, float b, float a = 1.0f)
    {
        return g_ImageManager.CreateProceduralImage(8, 8, nullptr, Color(r, g, b, a));
    }
};

TEST_F(GraphicsGLTest, TargetStartsTransparentAndKeepsTheStoredClearColour)
{
    g_GraphicsManager.SetClearColor(0.1f, 0.2f, 0.3f);
    g_GraphicsManager.BeginFrame();
    g_GraphicsManager.Present();
    ExpectPixel(5, 5, {0, 0, 0, 0});
    EXPECT_FLOAT_EQ(g_GraphicsManager.GetClearColor()[2], 0.3f);
}

// A target begun filled holds the colour everywhere, the frame's state starts over as after
// BeginFrame, and the stored clear colour stays for the next plain BeginFrame.
TEST_F(GraphicsGLTest, ATargetBegunFilledHoldsTheColourAndStartsAFrame)
{
    g_GraphicsManager.SetClearColor(0.1f, 0.2f, 0.3f);
    ProceduralImageHandle white = Solid(1.0f, 1.0f, 1.0f);
    g_GraphicsManager.BeginFrame();
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_ADDITIVE);
    white->RenderDest(Quad(0.0f, 0.0f, 8.0f, 8.0f), Color(1.0f, 1.0f, 1.0f, 1.0f));
    g_GraphicsManager.Present();
    ASSERT_GT(g_GraphicsManager.GetDrawCallCount(), 0u);

    g_GraphicsManager.BeginFrameFilled(0.2f, 0.4f, 0.6f, 1.0f);
    EXPECT_EQ(g_GraphicsManager.GetDrawCallCount(), 0u);
    EXPECT_TRUE(g_GraphicsManager.GetBlendMode() == BlendMode(BlendMode::MODE_OPAQUE, false));
    g_GraphicsManager.Present();
    ExpectPixel(4, 4, Expected(0.2f, 0.4f, 0.6f, 1.0f));
    ExpectPixel(30, 20, Expected(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_FLOAT_EQ(g_GraphicsManager.GetClearColor()[0], 0.1f);

    g_GraphicsManager.BeginFrame();
    g_GraphicsManager.Present();
    ExpectPixel(4, 4, {0, 0, 0, 0});
}

// Writes the extra attributes of the four vertices a post-effect submission returned.
void FillExtras(float* vertex, uint32_t vertexSize, int firstExtra, const std::vector<float>& values)
{
    for (int corner = 0; corner < 4; ++corner)
    {
        float* extras = vertex + corner * (vertexSize / sizeof(float)) + firstExtra;
        for (size_t i = 0; i < values.size(); ++i)
            extras[i] = values[i];
    }
}

ImageHandle LoadFile(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& data)
{
    dir.WriteFile(name, std::string(data.begin(), data.end()));
    return g_ImageManager.LoadImage((dir / name).c_str());
}

TEST_F(GraphicsGLTest, SceneReadsBackAsComputedFromItsInputs)
{
    ASSERT_TRUE(g_ShapeRenderer.Init());
    InitializeShaders();
    const Color white = GraphicsTest::kWhite;
    TempDir dir;

    // Row 1: a procedural image, a shape quad and a line.
    ProceduralImageHandle solid = Solid(0.2f, 0.4f, 0.6f);
    solid->RenderDest(Quad(0.0f, 0.0f, 8.0f, 8.0f), white);
    const Color orange(1.0f, 0.5f, 0.0f, 1.0f);
    g_ShapeRenderer.RenderQuad(Quad(16.0f, 0.0f, 24.0f, 8.0f), orange, orange, orange, orange);
    const Color green(0.0f, 1.0f, 0.0f, 1.0f);
    g_ShapeRenderer.RenderLine(Vector2(32.0f, 5.0f), Vector2(48.0f, 5.0f), green, green, 2.0f);

    // Row 2: translucent red over opaque blue (premultiplied alpha); a translucent
    // quad covered by a later opaque one stays hidden although opaque batches
    // are drawn first; and the colour-offset program.
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    ProceduralImageHandle plain = Solid(1.0f, 1.0f, 1.0f);
    plain->RenderDest(Quad(0.0f, 16.0f, 16.0f, 32.0f), Color(0.0f, 0.0f, 1.0f, 1.0f));
    const Color red(1.0f, 0.0f, 0.0f, 0.5f);
    plain->RenderDest(Quad(0.0f, 16.0f, 16.0f, 32.0f), red);
    plain->RenderDest(Quad(16.0f, 16.0f, 32.0f, 32.0f), red);
    plain->RenderDest(Quad(16.0f, 16.0f, 32.0f, 32.0f), green);

    const Color texel(0.8f, 0.4f, 0.2f, 1.0f);
    ProceduralImageHandle effect = Solid(texel.R, texel.G, texel.B);
    effect->SetAttributeFormat(ColorOffsetAttributes);
    g_GraphicsManager.SetShader(&g_ColorOffsetShader);
    const float colorize[4] = {1.0f, 0.0f, 0.0f, 0.5f};
    const float offset[3] = {0.0f, 0.1f, 0.0f};
    float* vertex = effect->RenderDest(Quad(32.0f, 16.0f, 48.0f, 32.0f), white);
    ASSERT_NE(vertex, nullptr);
    FillExtras(vertex, effect->GetVertexSize(), 9,
               {colorize[0], colorize[1], colorize[2], colorize[3], offset[0], offset[1], offset[2]});

    // Row 3: a PNG (one texel translucent), a PCX and a paletted PNG, 8 pixels a texel.
    ImageDecoderTestSupport::PngDescription rgba;
    rgba.width = 2;
    rgba.height = 2;
    rgba.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 200, 100, 50, 128};
    ImageHandle png = LoadFile(dir, "scene.png", ImageDecoderTestSupport::WritePng(rgba));
    ImageHandle pcx = LoadFile(dir, "scene.pcx", GraphicsTest::WritePcx(2, 2, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
    ImageDecoderTestSupport::PngDescription indexed;
    indexed.width = 2;
    indexed.height = 1;
    indexed.colourType = PNG_COLOR_TYPE_PALETTE;
    indexed.palette = {{250, 128, 0}, {0, 64, 192}};
    indexed.pixels = {1, 0};
    ImageHandle paletted = LoadFile(dir, "indexed.png", ImageDecoderTestSupport::WritePng(indexed));
    ASSERT_TRUE(png.Get() && pcx.Get() && paletted.Get());
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    png->RenderDest(Quad(0.0f, 40.0f, 16.0f, 56.0f), white);
    pcx->RenderDest(Quad(24.0f, 40.0f, 40.0f, 56.0f), white);
    paletted->RenderDest(Quad(48.0f, 40.0f, 64.0f, 48.0f), white);
    g_GraphicsManager.Present();

    ExpectPixel(4, 4, Expected(0.2f, 0.4f, 0.6f, 1.0f));
    ExpectPixel(20, 4, Expected(1.0f, 0.5f, 0.0f, 1.0f));
    ExpectPixel(40, 4, Expected(0.0f, 1.0f, 0.0f, 1.0f)); // the line covers y 3.5 to 5.5
    ExpectPixel(40, 7, {0, 0, 0, 0});

    const float a = red.A;
    ExpectPixel(8, 24, Expected(red.R * a, 0.0f, 1.0f * (1 - a), a + 1.0f * (1 - a)));
    ExpectPixel(24, 24, Expected(0.0f, 1.0f, 0.0f, 1.0f));
    const float luminance = texel.R * 0.212671f + texel.G * 0.715160f + texel.B * 0.072169f;
    const float k[3] = {texel.R + (luminance * colorize[0] - texel.R) * colorize[3],
                        texel.G + (luminance * colorize[1] - texel.G) * colorize[3],
                        texel.B + (luminance * colorize[2] - texel.B) * colorize[3]};
    ExpectPixel(40, 24, Expected(k[0] + offset[0], k[1] + offset[1], k[2] + offset[2], 1.0f));

    ExpectPixel(4, 44, {255, 0, 0, 255});
    ExpectPixel(12, 44, {0, 255, 0, 255});
    ExpectPixel(4, 52, {0, 0, 255, 255});
    ExpectPixel(12, 52, {100, 50, 25, 128}); // premultiplied on load
    ExpectPixel(28, 44, {10, 20, 30, 255});
    ExpectPixel(36, 52, {100, 110, 120, 255});
    ExpectPixel(52, 44, {0, 64, 192, 255});
    ExpectPixel(60, 44, {250, 128, 0, 255});
    ReleaseShaders();
}

// Switching programs leaves on only the vertex arrays the program in use reads.
TEST_F(GraphicsGLTest, OnlyTheArraysOfTheProgramInUseStayEnabled)
{
    InitializeShaders();
    ProceduralImageHandle effect = Solid(0.5f, 0.5f, 0.5f);
    effect->SetAttributeFormat(ColorOffsetAttributes);
    g_GraphicsManager.SetShader(&g_ColorOffsetShader);
    effect->RenderDest(Quad(0.0f, 0.0f, 8.0f, 8.0f), GraphicsTest::kWhite);
    g_GraphicsManager.Present();
    Solid(0.2f, 0.4f, 0.6f)->RenderDest(Quad(0.0f, 0.0f, 8.0f, 8.0f), GraphicsTest::kWhite);
    g_GraphicsManager.Present();

    GLint program = 0;
    GLint wanted = 0;
    GLint locations = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetProgramiv(static_cast<GLuint>(program), GL_ACTIVE_ATTRIBUTES, &wanted);
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &locations);
    int enabled = 0;
    for (GLint location = 0; location < locations; ++location)
    {
        GLint on = 0;
        glGetVertexAttribiv(static_cast<GLuint>(location), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        enabled += on != 0 ? 1 : 0;
    }
    EXPECT_EQ(enabled, wanted);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ReleaseShaders();
}

TEST_F(GraphicsGLTest, OverlappingQuadsKeepTheirDrawOrder)
{
    ProceduralImageHandle a = Solid(1.0f, 1.0f, 1.0f);
    ProceduralImageHandle b = Solid(1.0f, 1.0f, 1.0f);
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const Color blue(0.0f, 0.0f, 1.0f, 1.0f);
    // Opaque A, B, A: A's two quads share one draw, yet the last A lies on top.
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    a->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), red);
    b->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), blue);
    a->RenderDest(Quad(8.0f, 0.0f, 16.0f, 16.0f), red);

    // Translucent A, B, A blend in submission order.
    const Color halfRed(1.0f, 0.0f, 0.0f, 0.5f);
    const Color halfBlue(0.0f, 0.0f, 1.0f, 0.5f);
    a->RenderDest(Quad(32.0f, 0.0f, 48.0f, 16.0f), halfRed);
    b->RenderDest(Quad(32.0f, 0.0f, 48.0f, 16.0f), halfBlue);
    a->RenderDest(Quad(32.0f, 0.0f, 48.0f, 16.0f), halfRed);
    g_GraphicsManager.Present();
    EXPECT_EQ(g_GraphicsManager.GetDrawCallCount(), 5u);

    ExpectPixel(4, 8, Expected(0.0f, 0.0f, 1.0f, 1.0f));
    ExpectPixel(12, 8, Expected(1.0f, 0.0f, 0.0f, 1.0f));
    float r = 0.0f, b2 = 0.0f, alpha = 0.0f;
    const Color sequence[3] = {halfRed, halfBlue, halfRed};
    for (const Color& c : sequence)
    {
        r = c.R * c.A + r * (1 - c.A);
        b2 = c.B * c.A + b2 * (1 - c.A);
        alpha = c.A + alpha * (1 - c.A);
    }
    ExpectPixel(40, 8, Expected(r, 0.0f, b2, alpha));
}

// Depth is tested only in flushes with opaque quads; translucent quads drawn in order
// must still end as if every flush had tested it.
TEST_F(GraphicsGLTest, OrderHoldsAcrossFlushesAndFramesWhateverTheyHold)
{
    ProceduralImageHandle white = Solid(1.0f, 1.0f, 1.0f);
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const Color green(0.0f, 1.0f, 0.0f, 1.0f);
    const Color halfRed(1.0f, 0.0f, 0.0f, 0.5f);
    const Color halfBlue(0.0f, 0.0f, 1.0f, 0.5f);
    // A first frame leaves depth from four quads behind.
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    for (int i = 0; i < 4; ++i)
        white->RenderDest(Quad(0.0f, 0.0f, 64.0f, 16.0f), red);
    g_GraphicsManager.Present();
    g_GraphicsManager.BeginFrame();

    // Flush 1, translucent only.
    white->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), halfBlue);
    g_ImageManager.FlushBatches();
    EXPECT_FALSE(g_GraphicsManager.IsDepthTestOn()) << "quads drawn in order need no depth test";
    // Flush 2: an opaque quad, in front of all of the first frame's depth.
    white->RenderDest(Quad(8.0f, 0.0f, 32.0f, 16.0f), green);
    g_ImageManager.FlushBatches();
    // Flush 3: a translucent quad under a later opaque one, drawn before it.
    white->RenderDest(Quad(32.0f, 0.0f, 48.0f, 16.0f), halfRed);
    white->RenderDest(Quad(32.0f, 0.0f, 48.0f, 16.0f), GraphicsTest::kWhite);
    g_ImageManager.FlushBatches();
    // Flush 4, translucent only, over flush 2's opaque quad.
    white->RenderDest(Quad(24.0f, 0.0f, 32.0f, 16.0f), halfRed);
    g_GraphicsManager.Present();

    ExpectPixel(4, 8, Expected(0.0f, 0.0f, 0.5f, 0.5f));
    ExpectPixel(12, 8, Expected(0.0f, 1.0f, 0.0f, 1.0f));
    ExpectPixel(20, 8, Expected(0.0f, 1.0f, 0.0f, 1.0f));
    ExpectPixel(28, 8, Expected(0.5f, 0.5f, 0.0f, 1.0f));
    ExpectPixel(40, 8, Expected(1.0f, 1.0f, 1.0f, 1.0f));
    ExpectPixel(56, 8, Expected(0.0f, 0.0f, 0.0f, 0.0f));
}

// A present clears depth behind it, so a flush of one quad there has no order to keep:
// full-screen copies draw without reading or writing depth. Opaque quads that came image
// after image are drawn in that order, each over the earlier, with no test either. Out of
// turn they are drawn out of order, so the flush keeps the test until only quads queued
// after its last opaque quad are left: those lie in front of every depth it wrote.
TEST_F(GraphicsGLTest, DepthIsTestedOnlyWhileAnOpaqueQuadMayLieInFront)
{
    struct Case
    {
        const char* What;
        int OpaqueQuads;
        // Another image's opaque quad comes between the first image's.
        bool OutOfTurn;
        bool TranslucentBefore;
        bool TranslucentAfter;
        bool Presented;
        bool DepthTestedAtTheEnd;
    };
    const Case cases[] = {
        {"one opaque quad presented", 1, false, false, false, true, false},
        {"two opaque quads presented", 2, false, false, false, true, false},
        {"a translucent quad after an opaque one", 1, false, false, true, true, false},
        {"a translucent quad before an opaque one", 1, false, true, false, true, false},
        {"translucent quads before and after an opaque one", 1, false, true, true, true, false},
        {"one opaque quad flushed within the frame", 1, false, false, false, false, false},
        {"two images' opaque quads out of turn", 2, true, false, false, true, true},
        {"out of turn, flushed within the frame", 2, true, false, false, false, true},
    };
    ProceduralImageHandle white = Solid(1.0f, 1.0f, 1.0f);
    ProceduralImageHandle other = Solid(1.0f, 1.0f, 1.0f);
    const Color green(0.0f, 1.0f, 0.0f, 1.0f);
    const Color halfRed(1.0f, 0.0f, 0.0f, 0.5f);
    // A first present leaves the depth buffer known: cleared before its next use.
    g_GraphicsManager.Present();
    for (const Case& c : cases)
    {
        g_GraphicsManager.BeginFrame();
        if (c.TranslucentBefore)
        {
            g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
            white->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), halfRed);
        }
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
        for (int i = 0; i < c.OpaqueQuads; ++i)
        {
            if (c.OutOfTurn && i > 0)
                other->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), Color(0.0f, 0.0f, 1.0f, 1.0f));
            white->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), green);
        }
        if (c.TranslucentAfter)
        {
            g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
            white->RenderDest(Quad(16.0f, 0.0f, 32.0f, 16.0f), halfRed);
        }
        if (c.Presented)
            g_GraphicsManager.Present();
        else
            g_ImageManager.FlushBatches();
        EXPECT_EQ(g_GraphicsManager.IsDepthTestOn(), c.DepthTestedAtTheEnd) << c.What;
        g_GraphicsManager.Present();
        // The earlier translucent quad stays hidden behind the opaque one drawn ahead of it.
        ExpectPixel(8, 8, Expected(0.0f, 1.0f, 0.0f, 1.0f));
    }
    // The frame after the lone quad: an opaque quad under a later translucent one still shows both.
    g_GraphicsManager.BeginFrame();
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    white->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), green);
    g_GraphicsManager.Present();
    g_GraphicsManager.BeginFrame();
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    white->RenderDest(Quad(32.0f, 0.0f, 48.0f, 16.0f), green);
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
    white->RenderDest(Quad(32.0f, 0.0f, 48.0f, 16.0f), halfRed);
    g_GraphicsManager.Present();
    ExpectPixel(40, 8, Expected(0.5f, 0.5f, 0.0f, 1.0f));
}

// One image's translucent quads on both sides of another's opaque quad: the later ones go
// into a batch of their own, drawn in front, while the earlier ones stay hidden.
TEST_F(GraphicsGLTest, TranslucentQuadsOfOneImageAroundAnOpaqueQuadKeepTheirPlaces)
{
    ProceduralImageHandle white = Solid(1.0f, 1.0f, 1.0f);
    ProceduralImageHandle other = Solid(1.0f, 1.0f, 1.0f);
    const Color green(0.0f, 1.0f, 0.0f, 1.0f);
    const Color halfRed(1.0f, 0.0f, 0.0f, 0.5f);
    g_GraphicsManager.Present();
    g_GraphicsManager.BeginFrame();
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
    white->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), halfRed);
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    other->RenderDest(Quad(0.0f, 0.0f, 32.0f, 16.0f), green);
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
    white->RenderDest(Quad(16.0f, 0.0f, 32.0f, 16.0f), halfRed);
    ASSERT_EQ(g_FrameLists.GetOrderedCount(), 2u);
    g_GraphicsManager.Present();
    ExpectPixel(8, 8, Expected(0.0f, 1.0f, 0.0f, 1.0f));
    ExpectPixel(24, 8, Expected(0.5f, 0.5f, 0.0f, 1.0f));
}

// A room's floor, a shade over it, walls, more shade, a pillar and a last shade: translucent
// quads between opaque ones lie over the earlier and under the later. Where each opaque image
// keeps to one place among them, the flush draws the images there in turn, so the shade between
// is drawn on its own without a depth test; an image with opaque quads on both sides of a
// shade (the pillar of the floor's image) keeps the depth-tested order, with the same pixels.
TEST_F(GraphicsGLTest, TranslucentQuadsBetweenOpaqueOnesLieOverTheEarlierAndUnderTheLater)
{
    struct Case
    {
        const char* What;
        bool PillarOfTheFloorsImage;
        uint32_t DrawCalls;
    };
    const Case cases[] = {
        {"every opaque image in one place", false, 6u},
        {"the floor's image on both sides of the shade", true, 4u},
    };
    ProceduralImageHandle floor = Solid(1.0f, 1.0f, 1.0f);
    ProceduralImageHandle walls = Solid(1.0f, 1.0f, 1.0f);
    ProceduralImageHandle pillar = Solid(1.0f, 1.0f, 1.0f);
    ProceduralImageHandle shade = Solid(1.0f, 1.0f, 1.0f);
    const Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    const Color blue(0.0f, 0.0f, 1.0f, 1.0f);
    const Color yellow(1.0f, 1.0f, 0.0f, 1.0f);
    const Color halfRed(1.0f, 0.0f, 0.0f, 0.5f);
    const Color halfGreen(0.0f, 1.0f, 0.0f, 0.5f);
    const Color halfBlue(0.0f, 0.0f, 1.0f, 0.5f);
    g_GraphicsManager.Present();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        g_GraphicsManager.BeginFrame();
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
        floor->RenderDest(Quad(0.0f, 0.0f, 64.0f, 16.0f), grey);
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
        shade->RenderDest(Quad(0.0f, 0.0f, 48.0f, 16.0f), halfRed);
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
        walls->RenderDest(Quad(16.0f, 0.0f, 32.0f, 16.0f), blue);
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
        shade->RenderDest(Quad(24.0f, 0.0f, 40.0f, 16.0f), halfGreen);
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
        (c.PillarOfTheFloorsImage ? floor : pillar)->RenderDest(Quad(40.0f, 0.0f, 48.0f, 16.0f), yellow);
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
        shade->RenderDest(Quad(44.0f, 0.0f, 56.0f, 16.0f), halfBlue);
        g_GraphicsManager.Present();
        EXPECT_EQ(g_GraphicsManager.GetDrawCallCount(), c.DrawCalls);

        ExpectPixel(4, 8, Expected(0.75f, 0.25f, 0.25f, 1.0f));
        ExpectPixel(20, 8, Expected(0.0f, 0.0f, 1.0f, 1.0f));
        ExpectPixel(28, 8, Expected(0.0f, 0.5f, 0.5f, 1.0f));
        ExpectPixel(36, 8, Expected(0.375f, 0.625f, 0.125f, 1.0f));
        ExpectPixel(42, 8, Expected(1.0f, 1.0f, 0.0f, 1.0f));
        ExpectPixel(46, 8, Expected(0.5f, 0.5f, 0.5f, 1.0f));
        ExpectPixel(52, 8, Expected(0.25f, 0.25f, 0.75f, 1.0f));
        ExpectPixel(60, 8, Expected(0.5f, 0.5f, 0.5f, 1.0f));
    }
}

// Overlapping opaque quads of two images show the later one on top, whichever image's texture
// sorts first (both orders are drawn): images whose quads came one after the other are drawn in
// that order, and where one image's quads come on after the other's the depth test decides.
TEST_F(GraphicsGLTest, OverlappingOpaqueQuadsShowTheLaterWhicheverImageSortsFirst)
{
    struct Case
    {
        const char* What;
        bool ShadeBetween;
        bool FirstImageComesBack;
        Pixel At8;
        Pixel At36;
    };
    const Pixel red = Expected(1.0f, 0.0f, 0.0f, 1.0f);
    const Pixel green = Expected(0.0f, 1.0f, 0.0f, 1.0f);
    const Pixel blue = Expected(0.0f, 0.0f, 1.0f, 1.0f);
    const Case cases[] = {
        {"one image after the other", false, false, red, green},
        {"a shade between them", true, false, Expected(0.5f, 0.0f, 0.5f, 1.0f), green},
        {"the first image again on top", false, true, red, blue},
    };
    ProceduralImageHandle one = Solid(1.0f, 1.0f, 1.0f);
    ProceduralImageHandle other = Solid(1.0f, 1.0f, 1.0f);
    ProceduralImageHandle shade = Solid(1.0f, 1.0f, 1.0f);
    g_GraphicsManager.Present();
    for (const Case& c : cases)
    {
        for (int turn = 0; turn < 2; ++turn)
        {
            SCOPED_TRACE(std::string(c.What) + (turn == 0 ? ", one first" : ", other first"));
            ImageBase& first = turn == 0 ? *one : *other;
            ImageBase& second = turn == 0 ? *other : *one;
            g_GraphicsManager.BeginFrame();
            g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
            first.RenderDest(Quad(0.0f, 0.0f, 32.0f, 16.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
            if (c.ShadeBetween)
            {
                g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
                shade->RenderDest(Quad(0.0f, 0.0f, 48.0f, 16.0f), Color(0.0f, 0.0f, 1.0f, 0.5f));
                g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
            }
            second.RenderDest(Quad(16.0f, 0.0f, 48.0f, 16.0f), Color(0.0f, 1.0f, 0.0f, 1.0f));
            if (c.FirstImageComesBack)
                first.RenderDest(Quad(32.0f, 0.0f, 40.0f, 16.0f), Color(0.0f, 0.0f, 1.0f, 1.0f));
            g_GraphicsManager.Present();

            ExpectPixel(8, 8, c.At8);
            ExpectPixel(24, 8, green);
            ExpectPixel(36, 8, c.At36);
            ExpectPixel(44, 8, green);
        }
    }
}

TEST_F(GraphicsGLTest, AFrameLargerThanTheVertexStreamDrawsEveryQuad)
{
    // A first frame leaves the stream written part way, so the next draws start inside it.
    // Then 30000 one-pixel quads, 120000 vertices of 36 bytes: more than the 4 MiB the
    // stream starts with, so the second of their two draws finds it full.
    ProceduralImageHandle white = Solid(1.0f, 1.0f, 1.0f);
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    white->RenderDest(Quad(0.0f, 0.0f, 64.0f, 64.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    g_GraphicsManager.Present();
    g_GraphicsManager.BeginFrame();
    constexpr int kQuads = 30000;
    constexpr int kFirstDrawQuads = 16384; // 65536 vertices
    constexpr int kPixels = kTargetSide * kTargetSide;
    std::vector<int> lastQuad(kPixels, -1);
    for (int quad = 0; quad < kQuads; ++quad)
    {
        // The second draw covers only the top half, so the first draw's last quads show.
        const int pixel = quad % (quad < kFirstDrawQuads ? kPixels : kPixels / 2);
        const float x = static_cast<float>(pixel % kTargetSide);
        const float y = static_cast<float>(pixel / kTargetSide);
        const Color colour((quad & 255) / 255.0f, ((quad >> 8) & 255) / 255.0f, 1.0f, 1.0f);
        white->RenderDest(Quad(x, y, x + 1.0f, y + 1.0f), colour);
        lastQuad[pixel] = quad;
    }
    g_GraphicsManager.Present();
    EXPECT_EQ(g_GraphicsManager.GetDrawCallCount(), 2u) << "16-bit indices split the quads in two";

    std::vector<uint8_t> pixels(kPixels * 4);
    ASSERT_TRUE(m_target->GetTexelRegion(0, 0, kTargetSide, kTargetSide, pixels.data()));
    for (int pixel = 0; pixel < kPixels; ++pixel)
    {
        const int quad = lastQuad[pixel];
        const uint8_t* p = &pixels[pixel * 4];
        ASSERT_EQ(p[0], quad & 255) << "pixel " << pixel;
        ASSERT_EQ(p[1], (quad >> 8) & 255) << "pixel " << pixel;
        ASSERT_EQ(p[2], 255) << "pixel " << pixel;
    }
}

TEST_F(GraphicsGLTest, FramesThatLapTheVertexStreamDrawTheirOwnQuads)
{
    // 4096 one-pixel quads a frame write 576 KiB of vertices: twenty frames go round the
    // 4 MiB stream about three times, each lap over ground earlier frames were drawn from.
    ProceduralImageHandle white = Solid(1.0f, 1.0f, 1.0f);
    constexpr int kPixels = kTargetSide * kTargetSide;
    std::vector<uint8_t> pixels(kPixels * 4);
    for (int frame = 0; frame < 20; ++frame)
    {
        g_GraphicsManager.BeginFrame();
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
        for (int pixel = 0; pixel < kPixels; ++pixel)
        {
            const float x = static_cast<float>(pixel % kTargetSide);
            const float y = static_cast<float>(pixel / kTargetSide);
            const Color colour(((pixel + frame * 7) & 255) / 255.0f, ((frame * 13) & 255) / 255.0f, 1.0f, 1.0f);
            white->RenderDest(Quad(x, y, x + 1.0f, y + 1.0f), colour);
        }
        g_GraphicsManager.Present();
        ASSERT_TRUE(m_target->GetTexelRegion(0, 0, kTargetSide, kTargetSide, pixels.data()));
        for (int pixel = 0; pixel < kPixels; ++pixel)
        {
            const uint8_t* p = &pixels[pixel * 4];
            ASSERT_EQ(p[0], (pixel + frame * 7) & 255) << "frame " << frame << " pixel " << pixel;
            ASSERT_EQ(p[1], (frame * 13) & 255) << "frame " << frame << " pixel " << pixel;
        }
    }
}

TEST_F(GraphicsGLTest, TexelsWrittenIntoATextureReadBack)
{
    ProceduralImageHandle image = Solid(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(image->SetTexel(3, 2, 1.0f, 0.5f, 0.25f, 1.0f));
    const Color texel = image->GetTexel(3, 2);
    EXPECT_NEAR(texel.R, 1.0f, 1e-6f);
    EXPECT_NEAR(texel.G, 127 / 255.0f, 1e-6f);
    EXPECT_NEAR(texel.B, 63 / 255.0f, 1e-6f);
    EXPECT_NEAR(image->GetTexel(2, 2).R, 0.0f, 1e-6f);
    ImageBase* current = nullptr;
    bool flag = true;
    g_GraphicsManager.GetRenderTarget(current, flag);
    EXPECT_EQ(current, m_target.Get()) << "the read-back gives the target back";
    EXPECT_FALSE(flag);
}

// A made surface gets its texture on first use, whichever use comes first, and every texel
// of the texture (the padding past the image too) then holds the colour it was made with.
TEST_F(GraphicsGLTest, ASurfaceGetsItsTextureOnFirstUseFilledWithItsColour)
{
    const Color colour(1.0f, 0.5f, 0.25f, 0.5f);
    const Pixel bytes = {255, 127, 63, 127};
    const auto useByDrawing = [](ProceduralImageHandle& image) {
        image->RenderDest(Quad(0.0f, 0.0f, 8.0f, 8.0f), GraphicsTest::kWhite);
        g_GraphicsManager.Present();
    };
    const auto useAsTarget = [this](ProceduralImageHandle& image) {
        g_GraphicsManager.SetRenderTarget(image.Get(), false);
        g_GraphicsManager.SetRenderTarget(m_target.Get(), false);
    };
    const auto useByReading = [](ProceduralImageHandle& image) { image->GetTexel(0, 0); };
    const auto useByWriting = [](ProceduralImageHandle& image) {
        EXPECT_TRUE(image->SetTexel(0, 0, 1.0f, 0.5f, 0.25f, 0.5f));
    };
    const struct
    {
        const char* use;
        std::function<void(ProceduralImageHandle&)> first;
    } cases[] = {{"drawn", useByDrawing}, {"drawn into", useAsTarget}, {"read", useByReading}, {"written", useByWriting}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.use);
        ProceduralImageHandle image = g_ImageManager.CreateProceduralImage(10, 10, nullptr, colour);
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->HasDeferredTexture()) << "no texture before the first use";
        c.first(image);
        EXPECT_FALSE(image->HasDeferredTexture());
        EXPECT_GT(image->GetTextureId(), 0);
        for (const auto& [x, y] : {std::pair{0u, 0u}, {9u, 9u}, {15u, 15u}})
        {
            uint8_t texel[4] = {};
            ASSERT_TRUE(image->GetTexelRegion(x, y, 1, 1, texel));
            EXPECT_EQ((Pixel{texel[0], texel[1], texel[2], texel[3]}), bytes) << "at " << x << "," << y;
        }
    }
}

TEST_F(GraphicsGLTest, ADrawnSurfaceShowsItsColourAndAReloadWaitsForTheNextUse)
{
    ProceduralImageHandle image = Solid(0.2f, 0.4f, 0.6f);
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    image->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), GraphicsTest::kWhite);
    g_GraphicsManager.Present();
    ExpectPixel(8, 8, {51, 102, 153, 255});

    EXPECT_TRUE(image->Reload());
    EXPECT_TRUE(image->HasDeferredTexture()) << "the old texture is gone and the white one waits";
    const Color texel = image->GetTexel(4, 4);
    EXPECT_EQ(texel.R, 1.0f);
    EXPECT_EQ(texel.B, 1.0f);
    EXPECT_EQ(texel.A, 1.0f);
}

TEST_F(GraphicsGLTest, AForcedDepthBufferOfTheSameSizeIsKeptAndDepthStillOrdersTheQuads)
{
    const int width = g_GraphicsManager.GetRenderbufferWidth();
    const int height = g_GraphicsManager.GetRenderbufferHeight();
    {
        CapturedLog log;
        g_GraphicsManager.SetRequestedRenderbufferSize(width - 1, height);
        g_GraphicsManager.CreateRenderbuffer(true);
        EXPECT_FALSE(log.Contains("Renderbuffer ID")) << "the buffer of that size is kept";
        EXPECT_EQ(g_GraphicsManager.GetRenderbufferWidth(), width);
        EXPECT_EQ(g_GraphicsManager.GetRenderbufferHeight(), height);
    }
    {
        CapturedLog log;
        g_GraphicsManager.SetRequestedRenderbufferSize(width * 2, height);
        g_GraphicsManager.CreateRenderbuffer(true);
        EXPECT_TRUE(log.Contains("Renderbuffer ID")) << "another size makes a new buffer";
        EXPECT_EQ(g_GraphicsManager.GetRenderbufferWidth(), width * 2);
    }
    g_GraphicsManager.SetRequestedRenderbufferSize(-1, -1);

    ProceduralImageHandle white = Solid(1.0f, 1.0f, 1.0f);
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    white->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    g_GraphicsManager.Present();
    g_GraphicsManager.SetRequestedRenderbufferSize(width * 2, height);
    g_GraphicsManager.CreateRenderbuffer(true);
    g_GraphicsManager.SetRequestedRenderbufferSize(-1, -1);
    g_GraphicsManager.BeginFrame();
    white->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), Color(0.0f, 0.0f, 1.0f, 1.0f));
    white->RenderDest(Quad(8.0f, 0.0f, 16.0f, 16.0f), Color(0.0f, 1.0f, 0.0f, 1.0f));
    g_GraphicsManager.Present();
    ExpectPixel(4, 8, Expected(0.0f, 0.0f, 1.0f, 1.0f));
    ExpectPixel(12, 8, Expected(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(GraphicsGLTest, PostEffectProgramsAreBuiltWhenFirstDrawnWithAndNotBefore)
{
    CapturedLog log;
    InitializeShaders();
    const Shader* programs[] = {&g_ColorOffsetShader, &g_PixelationShader, &g_BloomShader,
                                &g_ColorCorrectionShader, &g_HQ4XShader, &g_ShockwaveShader,
                                &g_OldTVShader, &g_WaterSurfaceShader, &g_HallucinationShader};
    for (const Shader* program : programs)
    {
        EXPECT_TRUE(program->IsPending()) << program->GetName();
        EXPECT_LE(program->GetProgram(), 0) << program->GetName();
        EXPECT_TRUE(log.Contains(std::string("Initialize ") + program->GetName() + " Shader\n"));
    }

    const Color texel(0.8f, 0.4f, 0.2f, 1.0f);
    ProceduralImageHandle image = Solid(texel.R, texel.G, texel.B);
    image->SetAttributeFormat(ColorCorrectionAttributes);
    g_GraphicsManager.SetShader(&g_ColorCorrectionShader);
    float* vertex = image->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), GraphicsTest::kWhite);
    ASSERT_NE(vertex, nullptr);
    FillExtras(vertex, image->GetVertexSize(), 5, {2.0f, 1.0f});
    g_GraphicsManager.Present();
    EXPECT_GT(g_ColorCorrectionShader.GetProgram(), 0);
    // Exposure 2 shows the program drew: the plain texture would keep 0.4 and 0.2.
    ExpectPixel(8, 8, Expected(1.0f, 0.8f, 0.4f, 1.0f));
    EXPECT_TRUE(g_HallucinationShader.IsPending());

    ReleaseShaders();
    EXPECT_FALSE(g_HallucinationShader.IsPending());
    EXPECT_LE(g_HallucinationShader.GetProgram(), 0) << "released without being built";
    EXPECT_FALSE(log.Contains("Failed to")) << log.Text();
}

TEST_F(GraphicsGLTest, AllPostEffectProgramsCompileAndLink)
{
    CapturedLog log;
    InitializeShaders();
    const Shader* programs[] = {&g_ColorOffsetShader, &g_PixelationShader, &g_BloomShader,
                                &g_ColorCorrectionShader, &g_HQ4XShader, &g_ShockwaveShader,
                                &g_OldTVShader, &g_WaterSurfaceShader, &g_HallucinationShader,
                                &g_ColorCorrectionCurveShader};
    for (const Shader* program : programs)
    {
        EXPECT_TRUE(program->IsLinked()) << program->GetName() << "\n" << log.Text();
        EXPECT_TRUE(log.Contains(std::string("Initialize ") + program->GetName() + " Shader\n"));
    }
    EXPECT_FALSE(log.Contains("Failed to")) << log.Text();
    ReleaseShaders();
    EXPECT_FALSE(g_ColorOffsetShader.IsLinked());
}

TEST_F(GraphicsGLTest, PostEffectsWithNeutralSettingsShowTheTexture)
{
    InitializeShaders();
    struct Case
    {
        Shader* program;
        const VertexAttribute* attributes;
        int firstExtra;
        std::vector<float> extras;
        Color vertexColour;
        bool usesColour;
    };
    const Color tint(0.5f, 1.0f, 1.0f, 1.0f);
    const Case cases[] = {
        // Exposure 1 and gamma 1; the program has no vertex colour.
        {&g_ColorCorrectionShader, ColorCorrectionAttributes, 5, {1.0f, 1.0f}, tint, false},
        // Both waves off (centres at x = -200): the texel times the colour.
        {&g_ShockwaveShader, ShockwaveAttributes, 9,
         {-200.0f, 0.5f, 0.1f, 0.5f, -200.0f, 0.5f, 0.1f, 0.5f, 1.0f, 1.0f}, tint, true},
    };
    const Color texel(0.8f, 0.4f, 0.2f, 1.0f);
    float x = 0.0f;
    for (const Case& c : cases)
    {
        ProceduralImageHandle image = Solid(texel.R, texel.G, texel.B);
        image->SetAttributeFormat(c.attributes);
        g_GraphicsManager.SetShader(c.program);
        float* vertex = image->RenderDest(Quad(x, 0.0f, x + 16.0f, 16.0f), c.vertexColour);
        ASSERT_NE(vertex, nullptr);
        FillExtras(vertex, image->GetVertexSize(), c.firstExtra, c.extras);
        g_GraphicsManager.Present();
        const Color shown = c.usesColour ? Color(texel.R * tint.R, texel.G * tint.G, texel.B * tint.B, 1.0f) : texel;
        ExpectPixel(static_cast<uint32_t>(x) + 8, 8, Expected(shown.R, shown.G, shown.B, 1.0f));
        x += 16.0f;
    }
    ReleaseShaders();
}

// A ring centred at u -100 or lower is switched off; just right of it the ring pushes. Each
// ring passes through the sampled pixel of a red|blue image and pushes it a texel to the left,
// onto the red one.
TEST_F(GraphicsGLTest, AShockwaveRingAtOrLeftOfTheOffMarkPushesNothing)
{
    InitializeShaders();
    TempDir dir;
    ImageHandle halves = LoadFile(dir, "halves.pcx", GraphicsTest::WritePcx(2, 1, 3, {255, 0, 0, 0, 0, 255}));
    ASSERT_TRUE(halves.Get());
    halves->SetAttributeFormat(ShockwaveAttributes);
    g_GraphicsManager.SetShader(&g_ShockwaveShader);
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    // The image fills the corner of a larger texture: u and v run in texture units.
    const float texel = 1.0f / static_cast<float>(halves->GetTextureWidth());
    const float sampledU = 12.5f / 16.0f * 2.0f * texel;
    const float sampledV = 0.5f / static_cast<float>(halves->GetTextureHeight());
    struct Case
    {
        float centreU;
        Pixel shown;
    };
    const Case cases[] = {{-100.0f, {0, 0, 255, 255}}, {-99.5f, {255, 0, 0, 255}}};
    float y = 0.0f;
    for (const Case& c : cases)
    {
        float* vertex = halves->RenderDest(Quad(0.0f, y, 16.0f, y + 8.0f), GraphicsTest::kWhite);
        ASSERT_NE(vertex, nullptr);
        FillExtras(vertex, halves->GetVertexSize(), 9,
                   {c.centreU, sampledV, sampledU - c.centreU, -texel, -200.0f, 0.5f, 0.1f, 0.5f, 1.0f, 1.0f});
        y += 8.0f;
    }
    g_GraphicsManager.Present();
    ExpectPixel(12, 4, cases[0].shown);
    ExpectPixel(12, 12, cases[1].shown);
    ReleaseShaders();
}

TEST_F(GraphicsGLTest, ColourCorrectionAppliesExposureThenGamma)
{
    InitializeShaders();
    const Color texel(0.8f, 0.4f, 0.2f, 1.0f);
    const float exposure = 1.5f;
    const float gamma = 2.0f;
    ProceduralImageHandle image = Solid(texel.R, texel.G, texel.B);
    image->SetAttributeFormat(ColorCorrectionAttributes);
    g_GraphicsManager.SetShader(&g_ColorCorrectionShader);
    float* vertex = image->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), GraphicsTest::kWhite);
    ASSERT_NE(vertex, nullptr);
    FillExtras(vertex, image->GetVertexSize(), 5, {exposure, gamma});
    g_GraphicsManager.Present();

    const auto corrected = [&](float c) { return std::pow(std::min(c * exposure, 1.0f), gamma); };
    ExpectPixel(8, 8, Expected(corrected(texel.R), corrected(texel.G), corrected(texel.B), 1.0f));
    ReleaseShaders();
}

// The correction draws through the fitted curve where its fit holds and through the power
// elsewhere; either way every level lands within one of exposure-then-power.
TEST_F(GraphicsGLTest, ColourCorrectionProgramGivesThePowerWithinOneLevel)
{
    InitializeShaders();
    struct Case
    {
        float exposure;
        float gamma;
        bool curve;
    };
    const Case cases[] = {{1.0f, 1.2f, true}, {1.5f, 0.8f, true}, {1.0f, 5.0f, false}};
    constexpr int kSquares = 64;
    for (const Case& c : cases)
    {
        g_GraphicsManager.BeginFrame();
        ProceduralImageHandle squares[kSquares];
        for (int i = 0; i < kSquares; ++i)
        {
            // Three levels a square, spread over the whole range from black to white.
            const auto level = [&](int channel) { return std::lround((i * 3 + channel) * 255.0 / (kSquares * 3 - 1)); };
            squares[i] = Solid(level(0) / 255.0f, level(1) / 255.0f, level(2) / 255.0f);
            g_ColourCorrectionProgram.Use(*squares[i], c.exposure, 1.0f / c.gamma);
            const float x = static_cast<float>(i % 8) * 8.0f;
            const float y = static_cast<float>(i / 8) * 8.0f;
            g_ColourCorrectionProgram.WriteValues(
                squares[i]->RenderDest(Quad(x, y, x + 8.0f, y + 8.0f), GraphicsTest::kWhite), *squares[i]);
        }
        EXPECT_EQ(g_ColourCorrectionProgram.UsesCurve(), c.curve) << "gamma " << c.gamma;
        g_GraphicsManager.Present();
        for (int i = 0; i < kSquares; ++i)
        {
            const Pixel shown = ReadPixel(static_cast<uint32_t>(i % 8) * 8 + 4, static_cast<uint32_t>(i / 8) * 8 + 4);
            for (int channel = 0; channel < 3; ++channel)
            {
                const double level = std::lround((i * 3 + channel) * 255.0 / (kSquares * 3 - 1)) / 255.0;
                const double exact = std::pow(std::min(level * c.exposure, 1.0), 1.0 / c.gamma) * 255.0;
                EXPECT_NEAR(shown[channel], exact, 1.0) << "gamma " << c.gamma << " level " << level * 255.0;
            }
        }
    }
    ReleaseShaders();
}

TEST_F(GraphicsGLTest, AProgramThatFailsToBuildIsNamedAndDrawsByTheFixedPath)
{
    CapturedLog log;
    Shader broken("Broken Effect");
    const ShaderBase::Sources sources = {"void main(void) { gl_Position = undefinedThing; }",
                                         "void main(void) { gl_FragColor = vec4(1.0); }"};
    EXPECT_FALSE(broken.Compile(TexturedAttributes, sources));
    EXPECT_TRUE(log.Contains("Failed to compile vertex shader. Errors - \n"));
    EXPECT_TRUE(log.Contains("\"Broken Effect\""));
    EXPECT_FALSE(broken.IsLinked());

    ProceduralImageHandle image = Solid(0.8f, 0.4f, 0.2f);
    image->SetShaderKind(ImageBase::SHADER_KIND_CURRENT);
    g_GraphicsManager.SetShader(&broken);
    image->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), Color(0.5f, 1.0f, 1.0f, 1.0f));
    g_GraphicsManager.Present();
    ExpectPixel(8, 8, Expected(0.4f, 0.4f, 0.2f, 1.0f));
}

// The window itself: borderless full screen over the monitor and back.
class GraphicsWindowTest : public GraphicsTest::GLGraphicsTest
{
protected:
    static void OnResize(int width, int height)
    {
        ++s_resizes;
        s_width = width;
        s_height = height;
    }
    void SetUp() override
    {
        GraphicsTest::GLGraphicsTest::SetUp();
        s_resizes = 0;
        g_GraphicsManager.SetResizeCallback(OnResize);
    }
    void TearDown() override
    {
        g_GraphicsManager.SetResizeCallback(nullptr);
        GraphicsTest::GLGraphicsTest::TearDown();
    }
    static inline int s_resizes = 0;
    static inline int s_width = 0;
    static inline int s_height = 0;
};

TEST_F(GraphicsWindowTest, FullScreenCoversTheMonitorAndWindowedComesBack)
{
    EXPECT_EQ(g_GraphicsManager.GetWidth(), 960);
    g_GraphicsManager.SetFullscreen(false);
    EXPECT_EQ(s_resizes, 0) << "the current setting changes nothing";

    g_GraphicsManager.SetFullscreen(true);
    EXPECT_TRUE(g_GraphicsManager.IsFullscreen());
    EXPECT_EQ(s_resizes, 1);
    const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(s_width, mode->width);
    EXPECT_EQ(s_height, mode->height);
    EXPECT_EQ(g_GraphicsManager.GetWidth(), s_width);

    int x = 0;
    int y = 0;
    g_GraphicsManager.GetWindowedPosition(x, y);
    g_GraphicsManager.OnWindowPos(g_GraphicsManager.GetWindow(), x + 100, y + 100);
    int afterX = 0;
    int afterY = 0;
    g_GraphicsManager.GetWindowedPosition(afterX, afterY);
    EXPECT_EQ(afterX, x) << "moves in full screen leave the windowed position";

    g_GraphicsManager.SetFullscreen(false);
    EXPECT_EQ(s_resizes, 2);
    EXPECT_EQ(s_width, 960);
    EXPECT_EQ(s_height, 540);
}

TEST_F(GraphicsWindowTest, MinimisedSizesAreIgnored)
{
    g_GraphicsManager.OnWindowSize(g_GraphicsManager.GetWindow(), 0, 300);
    g_GraphicsManager.OnWindowSize(g_GraphicsManager.GetWindow(), 300, 0);
    EXPECT_EQ(s_resizes, 0);
    EXPECT_EQ(g_GraphicsManager.GetWidth(), 960);
    g_GraphicsManager.OnWindowSize(g_GraphicsManager.GetWindow(), 800, 480);
    EXPECT_EQ(s_resizes, 1);
    EXPECT_EQ(g_GraphicsManager.GetWidth(), 800);
}

} // namespace
