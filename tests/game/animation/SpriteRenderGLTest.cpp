/*
 * Draws two instances of one small sprite through the real graphics manager into a 64 x 64 target
 * and compares the pixels read back with positions and colours worked out on the CPU. The fixture
 * writes the sheet and the sprite file, brings the managers up and redirects drawing to the
 * target, then undoes this with the managers last. The drawing test states each sprite twice, once
 * on the ANM2 and once in a Placement, so the two must change together. The other test asks a
 * sprite for a texel's colour without drawing anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Graphics/RenderTargetStack.h"
#include "SpriteTestSupport.h"

namespace {

using namespace spritetest;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Graphics::g_ImageManager;

const char* const kRenderSprite = "gfx/s.anm2";
constexpr uint32_t kTargetSide = 64;
// Slack in 8-bit levels for rounding on the way through the GPU. It is small beside the sheet's
// steps: neighbouring columns differ by 60 in red, and the frame's half tint alone still leaves
// 30.
constexpr int kChannelTolerance = 3;

// A 4 x 2 sheet of eight opaque colours.
std::vector<Rgba> SheetTexels()
{
    std::vector<Rgba> texels;
    for (int j = 0; j < 2; ++j)
    {
        // Red and blue tell the column and green the row, so a misplaced texel shows as a wrong
        // colour: texel (2, 1) is (140, 180, 120). Going row by row gives each texel the index j *
        // 4 + i that the tests use.
        for (int i = 0; i < 4; ++i)
            texels.push_back({static_cast<uint8_t>(60 * i + 20), static_cast<uint8_t>(120 * j + 60),
                              static_cast<uint8_t>(220 - 50 * i), 255});
    }
    return texels;
}

int ToByte(float value)
{
    // The clamp covers modifiers that push a channel out of 0 to 1. Halves round up: 0.5 gives
    // 127.5 and so 128.
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Sprites drawn by Mesa into a 64 x 64 render target laid out in its own pixels, read back.
class SpriteRenderGLTest : public AnimationTest
{
protected:
    void SetUp() override
    {
        // Runs ahead of the display check because googletest still calls TearDown after a skip,
        // and TearDown takes the base down in either case.
        AnimationTest::SetUp();
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        GraphicsTest::ResetDisplayValues();
        ASSERT_TRUE(g_GraphicsManager.Init());
        ASSERT_TRUE(g_ImageManager.Init());
        g_GraphicsManager.SetPremultipliedAlpha(true);
        ZIRK::Graphics::InitializeShaders();
        ZIRK::Filesys::g_FileManager.SetResourceRoot(m_resources.Path().c_str());
        m_resources.WriteFile("gfx/sheet.pcx", SheetFile(4, 2, SheetTexels()));
        // Pivot (1, 1), twice the size, a red tint of one half, turned a quarter.
        m_resources.WriteFile(kRenderSprite, SpriteFile({"sheet.pcx"}, {{"body", 0}},
                                                  IdleWithFrames({{0, "XPivot=\"1\" YPivot=\"1\" Width=\"4\" Height=\"2\" "
                                                                      "XScale=\"200\" YScale=\"200\" RedTint=\"127.5\" "
                                                                      "Rotation=\"90\""}})));
        m_target = g_ImageManager.CreateProceduralImage(kTargetSide, kTargetSide, "Sprite Target", Color(1, 1, 1, 1));
        ZIRK::Graphics::PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(m_target.Get(), false);
    }
    void TearDown() override
    {
        // After a skip only the base was set up. Otherwise the target is unbound before its handle
        // is dropped, and both come before the managers shut down.
        if (!IsSkipped())
        {
            ZIRK::Graphics::PopRenderTarget();
            m_target = ZIRK::Graphics::ProceduralImageHandle();
        }
        AnimationTest::TearDown();
        if (IsSkipped())
            return;
        ZIRK::Graphics::ReleaseShaders();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
        GraphicsTest::ResetDisplayValues();
    }

    void ExpectPixel(const Vector2& at, const Color& expected, const std::string& what)
    {
        // The floor picks the pixel that contains the point. A failed read returns from this
        // helper only, so the caller's loop goes on to its next pixel.
        const uint32_t x = static_cast<uint32_t>(std::floor(at.X));
        const uint32_t y = static_cast<uint32_t>(std::floor(at.Y));
        uint8_t bytes[4] = {};
        ASSERT_TRUE(m_target->GetTexelRegion(x, y, 1, 1, bytes));
        const int want[4] = {ToByte(expected.R), ToByte(expected.G), ToByte(expected.B), ToByte(expected.A)};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(bytes[i], want[i], kChannelTolerance) << what << " at " << x << "," << y << " channel " << i;
    }

    TempDir m_resources;
    ZIRK::Graphics::ProceduralImageHandle m_target;
};

TEST_F(SpriteRenderGLTest, SpritesLandOnTheExpectedPixels)
{
    // The first sprite is flipped, tinted, colorized and offset; the second has its layer
    // flipped, moved and offset in colour, and the whole sprite turned.
    ANM2 flipped;
    ASSERT_TRUE(flipped.Load(kRenderSprite));
    flipped.Play("Idle", false);
    flipped.FlipX = true;
    flipped.Color = ColorMod(1, 0.8f, 1, 1, 0.1f, 0, 0);
    flipped.Color.SetColorize(0, 0, 1, 0.5f);
    // Pivot, scale and layer angle repeat the frame written in SetUp; position and flip repeat
    // what this sprite is given here.
    Placement first;
    first.position = Vector2(16, 20);
    first.pivot = Vector2(1, 1);
    first.scale = 2;
    first.layerDegrees = 90;
    first.spriteFlipX = true;

    ANM2 turned;
    ASSERT_TRUE(turned.Load(kRenderSprite));
    turned.Play("Idle", false);
    turned.Rotation = 90;
    turned.GetLayer(0)->FlipX = true;
    turned.GetLayer(0)->Offset = Vector2(2, 0);
    turned.GetLayer(0)->Color.SetOffset(0, 0.2f, 0);
    Placement second;
    second.position = Vector2(44, 40);
    second.pivot = Vector2(1, 1);
    // Added after the layer's turn but before the sprite's, so the sprite's quarter turn makes
    // this shift run along y on screen.
    second.offset = Vector2(2, 0);
    second.scale = 2;
    second.layerDegrees = 90;
    second.spriteDegrees = 90;
    second.layerFlipX = true;

    g_GraphicsManager.BeginFrame();
    flipped.Render(first.position);
    turned.Render(second.position);
    g_GraphicsManager.Present();

    // The frame's RedTint of 127.5 out of 255, as a fraction. It has to be combined with the
    // sprite's or layer's own modifier to get the whole expected colour.
    const ColorMod frameTint(0.5f, 1, 1, 1, 0, 0, 0);
    const std::vector<Rgba> texels = SheetTexels();
    struct Drawn
    {
        const char* name;
        const Placement& placement;
        ColorMod colour;
    };
    const Drawn drawn[] = {{"flipped", first, flipped.Color * frameTint},
                           {"turned", second, turned.GetLayer(0)->Color * frameTint}};
    for (const Drawn& d : drawn)
    {
        for (int j = 0; j < 2; ++j)
        {
            for (int i = 0; i < 4; ++i)
            {
                // Each texel covers 2 x 2 pixels around its centre; read two of them.
                const Vector2 centre = TexelCentreOnScreen(d.placement, i, j);
                const Color expected = Shaded(ToColor(texels[static_cast<size_t>(j * 4 + i)]), d.colour);
                const std::string what = std::string(d.name) + " texel " + std::to_string(i) + "," + std::to_string(j);
                // With whole positions and a scale of 2, a centre falls on a pixel corner: around
                // (17, 19) the half steps read pixels (16, 18) and (17, 19). Aiming at pixel
                // middles also keeps tiny rotation errors from changing the floor.
                ExpectPixel(centre - Vector2(0.5f, 0.5f), expected, what);
                ExpectPixel(centre + Vector2(0.5f, 0.5f), expected, what);
            }
        }
    }
    ExpectPixel(Vector2(2, 2), Color(0, 0, 0, 0), "outside both sprites");
    // The second sprite stays within 8 pixels of (44, 40) on both axes, and this point is 14 and
    // 10 away.
    ExpectPixel(Vector2(30, 50), Color(0, 0, 0, 0), "outside both sprites");
}

TEST_F(SpriteRenderGLTest, TexelQueriesAnswerFromTheCopyTakenAtLoad)
{
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kRenderSprite));
    sprite.Play("Idle", false);
    Placement placement;
    placement.position = Vector2(30, 30);
    placement.pivot = Vector2(1, 1);
    placement.scale = 2;
    placement.layerDegrees = 90;
    // Texel (2, 1) lies (1.5, 0.5) from the pivot, (3, 1) once scaled, and is then turned a
    // quarter. Its index in the sheet is 1 * 4 + 2 = 6.
    const Vector2 point = TexelCentreOnScreen(placement, 2, 1);
    const Color texel = ToColor(SheetTexels()[6]);
    const Color before = sprite.GetTexel(point, placement.position, 0.5f);
    // Only red carries the frame's tint: 140 / 255 halved is about 0.275.
    EXPECT_NEAR(before.R, 0.5f * texel.R, 1e-5f);
    EXPECT_NEAR(before.G, texel.G, 1e-5f);
    EXPECT_NEAR(before.B, texel.B, 1e-5f);

    // Writing the texture does not reach the copy: the query never reads the GPU.
    ZIRK::Graphics::ImageBase& sheet = *sprite.LayerStates[0].Image;
    ASSERT_TRUE(sheet.SetTexel(2, 1, 0, 0, 0, 0));
    // Shows that the write took effect; without this the unchanged answer below would prove
    // nothing.
    EXPECT_EQ(sheet.GetTexel(2, 1), Color(0, 0, 0, 0));
    EXPECT_EQ(sprite.GetTexel(point, placement.position, 0.5f), before);
}

} // namespace
