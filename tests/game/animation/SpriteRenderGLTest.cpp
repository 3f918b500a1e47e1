#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Graphics/BlendMode.h"
#include "Graphics/RenderTargetStack.h"
#include "SpriteTestSupport.h"

namespace {

using namespace spritetest;
using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Graphics::g_ImageManager;

const char* const kRenderSprite = "gfx/s.anm2";
constexpr uint32_t kTargetSide = 64;
constexpr int kChannelTolerance = 3;

// A 4 x 2 sheet of eight opaque colours.
std::vector<Rgba> SheetTexels()
{
    std::vector<Rgba> texels;
    for (int j = 0; j < 2; ++j)
    {
        for (int i = 0; i < 4; ++i)
            texels.push_back({static_cast<uint8_t>(60 * i + 20), static_cast<uint8_t>(120 * j + 60),
                              static_cast<uint8_t>(220 - 50 * i), 255});
    }
    return texels;
}

// An 8 x 6 sheet drawn only in columns 3 to 5 of rows 2 and 3, half of it see-through; the
// rest is zero in every channel.
std::vector<Rgba> MarginedTexels()
{
    std::vector<Rgba> texels(8 * 6, Rgba{0, 0, 0, 0});
    for (int y = 2; y < 4; ++y)
    {
        for (int x = 3; x < 6; ++x)
            texels[static_cast<size_t>(y * 8 + x)] = {static_cast<uint8_t>(70 * (x - 2)), static_cast<uint8_t>(90 * y),
                                                      200, static_cast<uint8_t>(x == 4 ? 128 : 255)};
    }
    return texels;
}

int ToByte(float value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Sprites drawn by Mesa into a 64 x 64 render target laid out in its own pixels, read back.
class SpriteRenderGLTest : public AnimationTest
{
protected:
    void SetUp() override
    {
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
        const uint32_t x = static_cast<uint32_t>(std::floor(at.X));
        const uint32_t y = static_cast<uint32_t>(std::floor(at.Y));
        uint8_t bytes[4] = {};
        ASSERT_TRUE(m_target->GetTexelRegion(x, y, 1, 1, bytes));
        const int want[4] = {ToByte(expected.R), ToByte(expected.G), ToByte(expected.B), ToByte(expected.A)};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(bytes[i], want[i], kChannelTolerance) << what << " at " << x << "," << y << " channel " << i;
    }

    std::vector<uint8_t> ReadTarget()
    {
        std::vector<uint8_t> bytes(kTargetSide * kTargetSide * 4);
        EXPECT_TRUE(m_target->GetTexelRegion(0, 0, kTargetSide, kTargetSide, bytes.data()));
        return bytes;
    }

    TempDir m_resources;
    ZIRK::Graphics::ProceduralImageHandle m_target;
};

// Sprites of a sheet with clear margins over an opaque backdrop, drawn with their margins cut
// and then whole, read back after each.
class ClearMarginsGLTest : public SpriteRenderGLTest
{
protected:
    void SetUp() override
    {
        SpriteRenderGLTest::SetUp();
        if (IsSkipped())
            return;
        m_resources.WriteFile("gfx/margins.pcx", SheetFile(8, 6, MarginedTexels()));
        m_resources.WriteFile("gfx/m.anm2", SpriteFile({"margins.pcx"}, {{"body", 0}},
                                                       IdleWithFrames({{0, "XPivot=\"2\" YPivot=\"5\" Width=\"8\" "
                                                                           "Height=\"6\" XScale=\"250\" YScale=\"150\""}})));
        // The 4 x 2 sheet stretched over the whole target.
        m_resources.WriteFile("gfx/back.anm2",
                              SpriteFile({"sheet.pcx"}, {{"back", 0}},
                                         IdleWithFrames({{0, "Width=\"4\" Height=\"2\" XScale=\"1600\" YScale=\"3200\""}})));
        ASSERT_TRUE(m_backdrop.Load("gfx/back.anm2"));
        m_backdrop.Play("Idle", false);
    }

    struct Drawn
    {
        Vector2 position;
        Vector2 scale;
        float rotation;
        bool flipX;
        bool flipY;
        bool layerFlipX;
        Vector2 clamp;
    };

    // Every case of the table drawn over the backdrop, with the margins cut or not.
    std::vector<uint8_t> Draw(const Drawn* cases, size_t count, const BlendMode& blend, bool cut)
    {
        std::vector<ANM2> sprites(count);
        g_GraphicsManager.BeginFrame();
        m_backdrop.Render(Vector2(0, 0));
        for (size_t i = 0; i < count; ++i)
        {
            ANM2& sprite = sprites[i];
            EXPECT_TRUE(sprite.Load("gfx/m.anm2"));
            sprite.Play("Idle", false);
            sprite.Scale = cases[i].scale;
            sprite.Rotation = cases[i].rotation;
            sprite.FlipX = cases[i].flipX;
            sprite.FlipY = cases[i].flipY;
            AnmLayerState& layer = sprite.LayerStates[0];
            layer.FlipX = cases[i].layerFlipX;
            layer.BlendMode = blend;
            EXPECT_TRUE(layer.DrawsFileSheet);
            layer.DrawsFileSheet = cut;
            sprite.Render(cases[i].position, cases[i].clamp, cases[i].clamp);
        }
        g_GraphicsManager.Present();
        return ReadTarget();
    }

    ANM2 m_backdrop;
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
    second.offset = Vector2(2, 0);
    second.scale = 2;
    second.layerDegrees = 90;
    second.spriteDegrees = 90;
    second.layerFlipX = true;

    g_GraphicsManager.BeginFrame();
    flipped.Render(first.position);
    turned.Render(second.position);
    g_GraphicsManager.Present();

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
                ExpectPixel(centre - Vector2(0.5f, 0.5f), expected, what);
                ExpectPixel(centre + Vector2(0.5f, 0.5f), expected, what);
            }
        }
    }
    ExpectPixel(Vector2(2, 2), Color(0, 0, 0, 0), "outside both sprites");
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
    const Vector2 point = TexelCentreOnScreen(placement, 2, 1);
    const Color texel = ToColor(SheetTexels()[6]);
    const Color before = sprite.GetTexel(point, placement.position, 0.5f);
    EXPECT_NEAR(before.R, 0.5f * texel.R, 1e-5f);
    EXPECT_NEAR(before.G, texel.G, 1e-5f);
    EXPECT_NEAR(before.B, texel.B, 1e-5f);

    // Writing the texture does not reach the copy: the query never reads the GPU.
    ZIRK::Graphics::ImageBase& sheet = *sprite.LayerStates[0].Image;
    ASSERT_TRUE(sheet.SetTexel(2, 1, 0, 0, 0, 0));
    EXPECT_EQ(sheet.GetTexel(2, 1), Color(0, 0, 0, 0));
    EXPECT_EQ(sprite.GetTexel(point, placement.position, 0.5f), before);
}

TEST_F(ClearMarginsGLTest, CuttingClearMarginsDrawsTheSamePicture)
{
    // No pixel centre falls on a texel's edge, where the two quads' interpolations may round
    // to either side.
    const Drawn cases[] = {
        {Vector2(12.3f, 14.2f), Vector2(1, 1), 0.0f, false, false, false, Vector2()},
        {Vector2(40.3f, 12.2f), Vector2(1.5f, 2), 0.0f, true, false, false, Vector2()},
        {Vector2(14.3f, 44.2f), Vector2(1, 1), 90.0f, false, true, true, Vector2()},
        {Vector2(44.3f, 40.2f), Vector2(1.25f, 1), 33.0f, true, false, false, Vector2()},
        {Vector2(30.3f, 30.2f), Vector2(2, 2), 0.0f, false, false, false, Vector2(3, 2)},
    };
    const BlendMode alpha(BlendMode::MODE_ALPHA, true);
    const std::vector<uint8_t> backdrop = Draw(cases, 0, alpha, false);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE("case " + std::to_string(i));
        const std::vector<uint8_t> cut = Draw(&cases[i], 1, alpha, true);
        const std::vector<uint8_t> whole = Draw(&cases[i], 1, alpha, false);
        EXPECT_NE(whole, backdrop) << "the sprite shows";
        EXPECT_TRUE(cut == whole);
    }

    // The drawn texels lie in [3, 6) x [2, 4) of the 8 x 6 crop; one clear texel stays beside them.
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load("gfx/m.anm2"));
    const AnmLayerAnimation& track = sprite.GetAnimationData("Idle")->LayerAnimations[0];
    ASSERT_TRUE(track.ClearMarginsMeasured);
    const AnmLayerFrame& frame = track.Frames[0];
    EXPECT_EQ(frame.ClearLeft, 2.0f);
    EXPECT_EQ(frame.ClearTop, 1.0f);
    EXPECT_EQ(frame.ClearRight, 1.0f);
    EXPECT_EQ(frame.ClearBottom, 1.0f);
}

TEST_F(ClearMarginsGLTest, BlendsThatShowClearTexelsDrawTheWholeFrame)
{
    const Drawn cases[] = {{Vector2(20, 24), Vector2(2, 2), 0.0f, false, false, false, Vector2()}};
    const BlendMode shown[] = {
        BlendMode(BlendMode::MODE_OPAQUE, true),
        BlendMode(BlendMode::FACTOR_DST_COLOR, BlendMode::FACTOR_ZERO, BlendMode::FACTOR_DST_ALPHA,
                  BlendMode::FACTOR_ZERO),
        BlendMode(BlendMode::FACTOR_ONE, BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA, BlendMode::FACTOR_ONE,
                  BlendMode::FACTOR_ZERO),
    };
    for (const BlendMode& blend : shown)
    {
        SCOPED_TRACE(std::to_string(blend.SrcRGB) + " " + std::to_string(blend.DstRGB) + " " +
                     std::to_string(blend.DstAlpha));
        EXPECT_EQ(Draw(cases, 1, blend, true), Draw(cases, 1, blend, false));
    }
}

} // namespace
