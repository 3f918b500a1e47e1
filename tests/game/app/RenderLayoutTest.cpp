#include <gtest/gtest.h>

#include "app/RenderLayout.h"
#include "core/WindowLayout.h"

namespace {

struct WindowCase
{
    int windowWidth, windowHeight, framebufferWidth;
    uint32_t maxScale, maxRenderScale;
    float pixelsPerPoint, pointScale, screenWidth, screenHeight, renderScale;
    uint32_t viewportWidth, viewportHeight, renderTargetWidth, renderTargetHeight;
};

constexpr WindowCase kWindowCases[] = {
    // The default window: no final stretch.
    {960, 540, 960, 99, 2, 1, 2, 480, 270, 2, 960, 540, 960, 540},
    // The frame is drawn at twice the logical size and doubled by the last pass.
    {1920, 1080, 1920, 99, 2, 1, 4, 480, 270, 2, 1920, 1080, 960, 540},
    {2560, 1440, 2560, 99, 2, 1, 5, 512, 288, 2, 2560, 1440, 1024, 576},
    // Exact quotients: 2 is nudged up to 2, 6 and 9 are nudged down to 5 and 8.
    {800, 480, 800, 99, 2, 1, 2, 400, 240, 2, 800, 480, 800, 480},
    {2400, 1440, 2400, 99, 2, 1, 5, 480, 288, 2, 2400, 1440, 960, 576},
    {3840, 2160, 3840, 99, 2, 1, 8, 480, 270, 2, 3840, 2160, 960, 540},
    // Smaller than 400 x 240: one pixel per game pixel, the window's own size.
    {320, 200, 320, 99, 2, 1, 1, 320, 200, 1, 320, 200, 320, 200},
    // MaxScale 1 shows the whole window in points.
    {1920, 1080, 1920, 1, 2, 1, 1, 1920, 1080, 1, 1920, 1080, 1920, 1080},
    // Two framebuffer pixels per point.
    {960, 540, 1920, 99, 2, 2, 2, 480, 270, 1, 1920, 1080, 960, 540},
    // A render-scale cap of 1 draws at the logical size.
    {1920, 1080, 1920, 99, 1, 1, 4, 480, 270, 1, 1920, 1080, 480, 270},
};

class RenderLayoutWindowTest : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P(RenderLayoutWindowTest, MatchesTheTable)
{
    const WindowCase& c = GetParam();
    const RenderLayout layout =
        RenderLayout::ForWindow(c.windowWidth, c.windowHeight, c.framebufferWidth, c.maxScale, c.maxRenderScale);
    EXPECT_EQ(layout.pixelsPerPoint, c.pixelsPerPoint);
    EXPECT_EQ(layout.pointScale, c.pointScale);
    EXPECT_EQ(layout.screenWidth, c.screenWidth);
    EXPECT_EQ(layout.screenHeight, c.screenHeight);
    EXPECT_EQ(layout.renderScale, c.renderScale);
    EXPECT_EQ(layout.viewportWidth, c.viewportWidth);
    EXPECT_EQ(layout.viewportHeight, c.viewportHeight);
    EXPECT_EQ(layout.renderTargetWidth, c.renderTargetWidth);
    EXPECT_EQ(layout.renderTargetHeight, c.renderTargetHeight);
    EXPECT_EQ(layout.viewportOffsetX, 0.0f);
    EXPECT_EQ(layout.viewportOffsetY, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, RenderLayoutWindowTest, ::testing::ValuesIn(kWindowCases));

TEST(RenderLayoutTest, ZeroCapsActAsOneInsteadOfCollapsingTheScreen)
{
    const RenderLayout layout = RenderLayout::ForWindow(960, 540, 960, 0, 0);
    EXPECT_EQ(layout.pointScale, 1.0f);
    EXPECT_EQ(layout.screenWidth, 960.0f);
    EXPECT_EQ(layout.renderTargetWidth, 960u);
}

TEST(RenderLayoutTest, CutsceneIsCroppedOrLetterboxed)
{
    // 480 x 270 in a 4:3 window: covering it, the sides are cut and the picture is centred.
    const RenderLayout cover = RenderLayout::ForCutscene(800, 600, 800, 600, 480, 270, false);
    EXPECT_FLOAT_EQ(cover.multiplier, 0.45f);
    EXPECT_FLOAT_EQ(cover.screenWidth, 360.0f);
    EXPECT_FLOAT_EQ(cover.screenHeight, 270.0f);
    EXPECT_FLOAT_EQ(cover.pointScale, 1.0f / 0.45f);
    EXPECT_FLOAT_EQ(cover.pictureOffsetX, -60.0f);
    EXPECT_FLOAT_EQ(cover.pictureOffsetY, 0.0f);
    EXPECT_EQ(cover.renderTargetWidth, 800u);
    EXPECT_EQ(cover.viewportHeight, 600u);

    // Letterboxed: the whole picture, with bands above and below.
    const RenderLayout letterbox = RenderLayout::ForCutscene(800, 600, 800, 600, 480, 270, true);
    EXPECT_FLOAT_EQ(letterbox.screenWidth, 480.0f);
    EXPECT_FLOAT_EQ(letterbox.screenHeight, 360.0f);
    EXPECT_FLOAT_EQ(letterbox.pictureOffsetX, 0.0f);
    EXPECT_FLOAT_EQ(letterbox.pictureOffsetY, 45.0f);

    // No picture size: the default picture.
    const RenderLayout none = RenderLayout::ForCutscene(960, 540, 1920, 1080, 0, 0, false);
    EXPECT_FLOAT_EQ(none.screenWidth, 480.0f);
    EXPECT_EQ(none.pixelsPerPoint, 2.0f);
    EXPECT_EQ(none.renderTargetWidth, 1920u);
}

TEST(RenderLayoutTest, ApplyPublishesTheLayout)
{
    const RenderLayout saved = RenderLayout::ForWindow(960, 540, 960, 99, 2);
    RenderLayout::ForWindow(2560, 1440, 2560, 99, 2).Apply();
    EXPECT_EQ(ScreenWidth, 512.0f);
    EXPECT_EQ(PointScale, 5.0f);
    EXPECT_EQ(RenderTargetWidth, 1024u);
    EXPECT_EQ(ViewportSize[1], 1440u);
    saved.Apply();
    EXPECT_EQ(ScreenWidth, 480.0f);
}

} // namespace
