/*
 * Checks the small value types that drawing is built from (colours, quads, texture coordinates,
 * blend modes, attribute formats) and the state the graphics manager derives from them. The plain
 * tests work on values alone. Those on the headless fixture go through the shared
 * g_GraphicsManager, with a game screen of 480 x 270 and a window of 960 x 540. Because that
 * manager is shared, a test that binds a target, a shader or a buffer request puts it back before
 * it ends.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "Graphics/BlendMode.h"
#include "Graphics/Color.h"
#include "Graphics/Quad.h"
#include "Graphics/UVQuad.h"
#include "Graphics/VertexAttribute.h"
#include "GraphicsTestSupport.h"
#include "CapturedLog.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;
using GraphicsTest::HeadlessGraphicsTest;

TEST(GraphicsColorTest, WordIsReadAsAlphaRedGreenBlue)
{
    // The top byte is alpha: 0x80 is 128, and 128 / 255 gives 0.50196, not one half.
    const Color half(0x80FF0000u);
    EXPECT_FLOAT_EQ(half.R, 1.0f);
    EXPECT_FLOAT_EQ(half.G, 0.0f);
    EXPECT_FLOAT_EQ(half.B, 0.0f);
    EXPECT_NEAR(half.A, 0.50196f, 1e-5f);
    EXPECT_EQ(Color(0xFFFFFFFFu), Color(1.0f, 1.0f, 1.0f, 1.0f));
    // Four different bytes, so two channels taken in the wrong order would show.
    const Color mixed(0x40123456u);
    EXPECT_FLOAT_EQ(mixed.R, 0x12 / 255.0f);
    EXPECT_FLOAT_EQ(mixed.G, 0x34 / 255.0f);
    EXPECT_FLOAT_EQ(mixed.B, 0x56 / 255.0f);
    EXPECT_FLOAT_EQ(mixed.A, 0x40 / 255.0f);
}

TEST(GraphicsQuadTest, ConstructorsPlaceCornersInOrder)
{
    // The first form takes left, top, right and bottom, the second a position and a size: 1 + 4 =
    // 5 and 2 + 5 = 7 give the same right and bottom edges.
    const Quad edges(1.0f, 2.0f, 5.0f, 7.0f);
    const Quad sized(Vector2(1.0f, 2.0f), Vector2(4.0f, 5.0f));
    for (const Quad* quad : {&edges, &sized})
    {
        EXPECT_EQ(quad->TopLeft, Vector2(1.0f, 2.0f));
        EXPECT_EQ(quad->TopRight, Vector2(5.0f, 2.0f));
        EXPECT_EQ(quad->BottomLeft, Vector2(1.0f, 7.0f));
        EXPECT_EQ(quad->BottomRight, Vector2(5.0f, 7.0f));
    }
}

TEST(GraphicsQuadTest, RotateTurnsCornersAboutThePivot)
{
    Quad quad(0.0f, 0.0f, 2.0f, 2.0f);
    const Quad before = quad;
    quad.Rotate(0.0f, Vector2(1.0f, 1.0f));
    EXPECT_EQ(quad.TopLeft, before.TopLeft);

    // A quarter turn (y downwards) takes the top-left corner to the top-right.
    quad.Rotate(static_cast<float>(M_PI / 2), Vector2(1.0f, 1.0f));
    // Seen from the pivot (1, 1) the corner (0, 0) is (-1, -1); the turn makes that (1, -1), which
    // is (2, 0) again in quad coordinates. The tolerance is there because the cosine of a float
    // quarter turn is not exactly zero.
    EXPECT_NEAR(quad.TopLeft.X, 2.0f, 1e-5f);
    EXPECT_NEAR(quad.TopLeft.Y, 0.0f, 1e-5f);
    EXPECT_NEAR(quad.BottomRight.X, 0.0f, 1e-5f);
    EXPECT_NEAR(quad.BottomRight.Y, 2.0f, 1e-5f);
}

TEST(GraphicsQuadTest, InsideTestDropsOnlyQuadsWhollyBeyondOneEdge)
{
    struct Case
    {
        Quad quad;
        bool inside;
    };
    // Touching an edge counts as outside: a right side at 0 is dropped and one at 0.5 is kept. The
    // last quad has no corner on the screen and must still be kept, so looking for a corner inside
    // would not do.
    const Case cases[] = {
        {Quad(-10.0f, 10.0f, 0.0f, 20.0f), false},   // touches x = 0 from the left
        {Quad(-10.0f, 10.0f, 0.5f, 20.0f), true},
        {Quad(480.0f, 10.0f, 490.0f, 20.0f), false}, // starts at the right edge
        {Quad(10.0f, -20.0f, 20.0f, 0.0f), false},
        {Quad(10.0f, 270.0f, 20.0f, 280.0f), false},
        {Quad(-100.0f, -100.0f, 1000.0f, 1000.0f), true}, // covers everything
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.quad.IsInside(480.0f, 270.0f), c.inside) << c.quad.TopLeft.X << "," << c.quad.TopLeft.Y;
}

TEST_F(HeadlessGraphicsTest, UVQuadNormalizesByImageSizeNotTextureSize)
{
    // 64 x 40 keeps a 64 x 64 texture: a texture-size division would show.
    ProceduralImageHandle image = g_ImageManager.CreateProceduralImage(64, 40, nullptr, GraphicsTest::kWhite);
    // The last argument says whether the coordinates are normalized already; 0 means they are
    // pixels. By the image's 40 rows 20 becomes 0.5, while by the texture's 64 it would be 0.3125.
    UVQuad pixels(16.0f, 0.0f, 32.0f, 20.0f, 0);
    pixels.Normalize(image->GetWidth(), image->GetHeight());
    EXPECT_TRUE(pixels.IsNormalized());
    EXPECT_EQ(pixels.TopLeft, Vector2(0.25f, 0.0f));
    EXPECT_EQ(pixels.BottomRight, Vector2(0.5f, 0.5f));

    // Marked as normalized, so Normalize must leave it alone; dividing a second time would shrink
    // it to almost nothing.
    UVQuad already(0.1f, 0.2f, 0.3f, 0.4f, 1);
    already.Normalize(image->GetWidth(), image->GetHeight());
    EXPECT_EQ(already.TopLeft, Vector2(0.1f, 0.2f));
    EXPECT_EQ(already.BottomRight, Vector2(0.3f, 0.4f));
}

TEST(GraphicsBlendModeTest, NumberedModesFollowThePremultipliedSetting)
{
    using B = BlendMode;
    struct Case
    {
        int mode;
        bool premultiplied;
        BlendMode expected;
    };
    // Premultiplied colours already carry their alpha, so the source colour factor goes from
    // SRC_ALPHA to ONE in modes 1 and 2. The alpha factors are the same under both settings.
    const Case cases[] = {
        {0, false, B(B::FACTOR_ONE, B::FACTOR_ZERO, B::FACTOR_ONE, B::FACTOR_ZERO)},
        {1, false, B(B::FACTOR_SRC_ALPHA, B::FACTOR_ONE_MINUS_SRC_ALPHA, B::FACTOR_ONE, B::FACTOR_ONE_MINUS_SRC_ALPHA)},
        {1, true, B(B::FACTOR_ONE, B::FACTOR_ONE_MINUS_SRC_ALPHA, B::FACTOR_ONE, B::FACTOR_ONE_MINUS_SRC_ALPHA)},
        {2, false, B(B::FACTOR_SRC_ALPHA, B::FACTOR_ONE, B::FACTOR_ONE, B::FACTOR_ONE)},
        {2, true, B(B::FACTOR_ONE, B::FACTOR_ONE, B::FACTOR_ONE, B::FACTOR_ONE)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendMode(c.mode, c.premultiplied), c.expected) << c.mode << " " << c.premultiplied;

    BlendMode additive(2, true);
    // 7 is not a known mode, and the blend mode set before stays as it was.
    additive.SetMode(7, true);
    EXPECT_EQ(additive, BlendMode(2, true));
}

TEST(GraphicsVertexAttributeTest, FormatSizesAndUnknownFormats)
{
    // Indexed by the format number, which starts at 1; the leading 0 only fills the place of
    // format 0.
    const int sizes[] = {0, 4, 8, 12, 16, 12, 16, 8, 4};
    for (int format = 1; format <= 8; ++format)
        EXPECT_EQ(GetAttributeFormatSize(format), sizes[format]) << format;

    CapturedLog log;
    EXPECT_EQ(GetAttributeFormatSize(9), 0);
    EXPECT_TRUE(log.Contains("Unknown attribute format specified\n"));
}

TEST(GraphicsTransformTest, ProjectionMapsTheGameScreenAndTargetsToClipSpace)
{
    // Multiplies a column-major matrix by (x, y, z, 1) and leaves out w: the translation sits in
    // elements 12 to 14.
    auto apply = [](const float* m, float x, float y, float z) {
        return std::array<float, 3>{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                                    m[2] * x + m[6] * y + m[10] * z + m[14]};
    };
    float window[16];
    // With false the y axis is turned over, so the game's top-left origin lands at (-1, 1), the
    // top left of clip space.
    Manager_GL::ComputeTransform(480.0f, 270.0f, false, window);
    EXPECT_EQ(apply(window, 0.0f, 0.0f, 0.0f), (std::array<float, 3>{-1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(apply(window, 480.0f, 270.0f, 0.0f), (std::array<float, 3>{1.0f, -1.0f, 0.0f}));
    // Later quads have lower z and so a larger window depth.
    EXPECT_GT(apply(window, 0.0f, 0.0f, -1.01f)[2], apply(window, 0.0f, 0.0f, -1.0f)[2]);

    float target[16];
    // With true y keeps its direction: the origin goes to (-1, -1) and (256, 128) to (1, 1).
    Manager_GL::ComputeTransform(256.0f, 128.0f, true, target);
    EXPECT_EQ(apply(target, 0.0f, 0.0f, 0.0f), (std::array<float, 3>{-1.0f, -1.0f, 0.0f}));
    EXPECT_EQ(apply(target, 256.0f, 128.0f, 0.0f), (std::array<float, 3>{1.0f, 1.0f, 0.0f}));
}

TEST_F(HeadlessGraphicsTest, ProjectionFollowsTheBoundTargetAndItsFlag)
{
    ProceduralImageHandle target = g_ImageManager.CreateProceduralImage(256, 128, nullptr, GraphicsTest::kWhite);
    // This pointer is read again after each change of target, so the manager has to update the
    // matrix in place and not move it elsewhere.
    const float* m = g_GraphicsManager.GetTransform();
    EXPECT_FLOAT_EQ(m[0], 2.0f / 480.0f);
    EXPECT_FLOAT_EQ(m[5], -2.0f / 270.0f);

    // Without the screen flag the scale comes from the target's own 256 x 128, and y is not turned
    // over.
    g_GraphicsManager.SetRenderTarget(target.Get(), false);
    EXPECT_FLOAT_EQ(m[0], 2.0f / 256.0f);
    EXPECT_FLOAT_EQ(m[5], 2.0f / 128.0f);
    EXPECT_FLOAT_EQ(m[13], -1.0f);

    // With the flag the target is addressed in game screen units, 480 x 270, but y still runs the
    // target's way, hence the positive sign.
    g_GraphicsManager.SetRenderTarget(target.Get(), true);
    EXPECT_FLOAT_EQ(m[0], 2.0f / 480.0f);
    EXPECT_FLOAT_EQ(m[5], 2.0f / 270.0f);

    g_GraphicsManager.ResetRenderTarget();
    EXPECT_FLOAT_EQ(m[5], -2.0f / 270.0f);
    EXPECT_FLOAT_EQ(m[13], 1.0f);
}

TEST_F(HeadlessGraphicsTest, RenderbufferGrowsToPowersOfTwoAndIsReused)
{
    // The window (960 x 540) asked for a 1024 x 1024 buffer at start.
    EXPECT_EQ(g_GraphicsManager.GetRenderbufferWidth(), 1024);
    EXPECT_EQ(g_GraphicsManager.GetRenderbufferHeight(), 1024);

    g_GraphicsManager.SetRequestedRenderbufferSize(9, 1000);
    g_GraphicsManager.CreateRenderbuffer(false);
    EXPECT_EQ(g_GraphicsManager.GetRenderbufferWidth(), 1024) << "a smaller request keeps the larger buffer";

    // With true the buffer is made anew even if it gets smaller: 9 rounds up to 16 and 1000 to
    // 1024.
    g_GraphicsManager.CreateRenderbuffer(true);
    EXPECT_EQ(g_GraphicsManager.GetRenderbufferWidth(), 16);
    EXPECT_EQ(g_GraphicsManager.GetRenderbufferHeight(), 1024);

    // A side is never less than 8 here: 3 would round up to 4 but gives 8, as 5 does.
    g_GraphicsManager.SetRequestedRenderbufferSize(3, 5);
    g_GraphicsManager.CreateRenderbuffer(true);
    EXPECT_EQ(g_GraphicsManager.GetRenderbufferWidth(), 8);
    EXPECT_EQ(g_GraphicsManager.GetRenderbufferHeight(), 8);

    // A side of zero or less asks for the window's.
    const struct
    {
        int width, height, sideWidth, sideHeight;
    } requests[] = {{1, 1, 8, 8}, {0, 1, 1024, 8}, {1, 0, 8, 1024}, {-1, 1, 1024, 8}, {1, -1, 8, 1024}};
    for (const auto& r : requests)
    {
        g_GraphicsManager.SetRequestedRenderbufferSize(r.width, r.height);
        g_GraphicsManager.CreateRenderbuffer(true);
        EXPECT_EQ(g_GraphicsManager.GetRenderbufferWidth(), r.sideWidth) << r.width << " x " << r.height;
        EXPECT_EQ(g_GraphicsManager.GetRenderbufferHeight(), r.sideHeight) << r.width << " x " << r.height;
    }
    // Goes back to asking for the window's size, so that the last odd request above does not stay
    // in the shared manager.
    g_GraphicsManager.SetRequestedRenderbufferSize(-1, -1);
}

TEST_F(HeadlessGraphicsTest, DefaultShaderSelection)
{
    g_GraphicsManager.SelectDefaultShader(Manager_GL::SHADER_PALETTE);
    EXPECT_EQ(g_GraphicsManager.GetDefaultShaderType(), Manager_GL::SHADER_PALETTE);
    // 5 is no default shader, so the palette program chosen before stays selected.
    g_GraphicsManager.SelectDefaultShader(5);
    EXPECT_EQ(g_GraphicsManager.GetDefaultShaderType(), Manager_GL::SHADER_PALETTE);

    Shader postEffect("Post");
    g_GraphicsManager.SetShader(&postEffect);
    EXPECT_EQ(g_GraphicsManager.GetDefaultShaderType(), Manager_GL::SHADER_OTHER);
    // The shader lives on this test's stack, so the manager must let go of it before the test
    // returns.
    g_GraphicsManager.SetShader(nullptr);
}

TEST_F(HeadlessGraphicsTest, BeginFrameStartsOpaqueWithTheTexturedProgram)
{
    // Additive is set first so that the opaque mode found below can only come from BeginFrame.
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_ADDITIVE);
    g_GraphicsManager.SetShader(nullptr);
    g_GraphicsManager.BeginFrame();
    EXPECT_EQ(g_GraphicsManager.GetBlendMode(), BlendMode(BlendMode::MODE_OPAQUE, false));
    EXPECT_EQ(g_GraphicsManager.GetDefaultShaderType(), Manager_GL::SHADER_TEXTURED);
}

} // namespace
