/*
 * Checks which tiles of a screen area are marked as drawn, and that copying a render target to the
 * window gives the right pixels. The first tests feed quads straight into a DrawnArea, between
 * Begin and CollectRects, and compare the merged rectangles. The hook test makes an area active
 * instead, so that image draws mark it as they are submitted. The copy tests draw a small coloured
 * target, unbind it, copy it over the viewport and read the window back, with a plain GL blit as
 * the reference. The same comparison runs in a window with and in one without a depth buffer.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Graphics/DrawnArea.h"
#include "Graphics/PC/ImagePlatformBase.h"
#include "Graphics/PC/WindowDepth.h"
#include "GraphicsTestSupport.h"

namespace {

using ZIRK::Graphics::DrawnArea;
using ZIRK::Graphics::Quad;
using ZIRK::Math::Vector2;

// Offers the full kMaxRects slots and then shrinks the vector to what was filled. A negative
// count, the answer when the slots do not suffice, becomes an empty vector, so a caller sees that
// failure as a wrong number of rectangles.
std::vector<DrawnArea::Rect> Collect(const DrawnArea& area)
{
    std::vector<DrawnArea::Rect> rects(DrawnArea::kMaxRects);
    const int count = area.CollectRects(rects.data(), DrawnArea::kMaxRects);
    rects.resize(count < 0 ? 0 : static_cast<size_t>(count));
    return rects;
}

struct CoverCase
{
    const char* Name;
    float Width;
    float Height;
    std::vector<Quad> Quads;
    std::vector<DrawnArea::Rect> Expected;
};

TEST(GraphicsDrawnAreaTest, QuadsMarkTheTilesUnderThemAsFewRectangles)
{
    const float nan = std::nanf("");
    // The corners form a diamond from 0 to 40 across and 5 to 45 down. With tiles of 16 the box
    // reaches into the third tile both ways, hence the expected 0 to 48.
    Quad turned(Vector2(20.0f, 5.0f), Vector2(40.0f, 25.0f), Vector2(0.0f, 25.0f), Vector2(20.0f, 45.0f));
    // Expected rectangles lie on tile borders, rounded outwards: a quad from 17,18 to 20,30 sits
    // in the second tile each way and gives 16 to 32. In the 1040 wide case 1040 / 64 = 16.25 is
    // rounded up to tiles of 17, and x 1030 falls into column 60, which spans 1020 to 1037.
    const CoverCase cases[] = {
        {"nothing drawn", 480.0f, 270.0f, {}, {}},
        {"inside one tile", 480.0f, 270.0f, {Quad(17.0f, 18.0f, 20.0f, 30.0f)}, {{16.0f, 16.0f, 32.0f, 32.0f}}},
        {"edge tiles end at the area", 40.0f, 20.0f, {Quad(35.0f, 17.0f, 39.0f, 19.0f)}, {{32.0f, 16.0f, 40.0f, 20.0f}}},
        {"equal runs of rows merge", 480.0f, 270.0f, {Quad(20.0f, 1.0f, 40.0f, 40.0f)}, {{16.0f, 0.0f, 48.0f, 48.0f}}},
        {"gaps split a row", 480.0f, 270.0f, {Quad(1.0f, 1.0f, 2.0f, 2.0f), Quad(40.0f, 1.0f, 41.0f, 2.0f)},
         {{0.0f, 0.0f, 16.0f, 16.0f}, {32.0f, 0.0f, 48.0f, 16.0f}}},
        {"unequal runs stay apart", 480.0f, 270.0f, {Quad(1.0f, 1.0f, 20.0f, 2.0f), Quad(1.0f, 17.0f, 2.0f, 18.0f)},
         {{0.0f, 0.0f, 32.0f, 16.0f}, {0.0f, 16.0f, 16.0f, 32.0f}}},
        {"partly outside is clamped", 480.0f, 270.0f, {Quad(-50.0f, 260.0f, 5.0f, 300.0f)},
         {{0.0f, 256.0f, 16.0f, 270.0f}}},
        {"wholly outside marks nothing", 480.0f, 270.0f, {Quad(500.0f, 10.0f, 520.0f, 20.0f)}, {}},
        {"a NaN corner marks the whole area", 480.0f, 270.0f, {Quad(10.0f, 10.0f, nan, 20.0f)},
         {{0.0f, 0.0f, 480.0f, 270.0f}}},
        {"a turned quad marks its bounding box", 480.0f, 270.0f, {turned}, {{0.0f, 0.0f, 48.0f, 48.0f}}},
        // 64 tiles of 16 span 1024; beyond, the tiles grow to keep 64 columns.
        {"1024 wide keeps tiles of 16", 1024.0f, 16.0f, {Quad(1010.0f, 1.0f, 1011.0f, 2.0f)},
         {{1008.0f, 0.0f, 1024.0f, 16.0f}}},
        {"1040 wide takes tiles of 17", 1040.0f, 17.0f, {Quad(1030.0f, 1.0f, 1031.0f, 2.0f)},
         {{1020.0f, 0.0f, 1037.0f, 17.0f}}},
    };
    for (const CoverCase& c : cases)
    {
        DrawnArea area;
        area.Begin(c.Width, c.Height);
        for (const Quad& quad : c.Quads)
            area.Add(quad);
        const std::vector<DrawnArea::Rect> rects = Collect(area);
        EXPECT_EQ(area.IsEmpty(), c.Expected.empty()) << c.Name;
        // The counts must agree before the loop, which indexes the expected list by the collected
        // one.
        ASSERT_EQ(rects.size(), c.Expected.size()) << c.Name;
        for (size_t i = 0; i < rects.size(); ++i)
        {
            // Exact comparison of floats is meant here: the borders are whole numbers that a float
            // holds without rounding.
            EXPECT_EQ(rects[i].Left, c.Expected[i].Left) << c.Name << " rect " << i;
            EXPECT_EQ(rects[i].Top, c.Expected[i].Top) << c.Name << " rect " << i;
            EXPECT_EQ(rects[i].Right, c.Expected[i].Right) << c.Name << " rect " << i;
            EXPECT_EQ(rects[i].Bottom, c.Expected[i].Bottom) << c.Name << " rect " << i;
        }
    }
}

TEST(GraphicsDrawnAreaTest, BeginForgetsWhatWasMarkedAndTooFewSlotsAreReported)
{
    DrawnArea area;
    area.Begin(480.0f, 270.0f);
    area.Add(Quad(1.0f, 1.0f, 2.0f, 2.0f));
    area.Add(Quad(40.0f, 1.0f, 41.0f, 2.0f));
    DrawnArea::Rect one[1];
    // The marked tiles are the first and the third of the row, so they cannot merge and need two
    // rectangles. With one slot the answer is -1 and not a partial list.
    EXPECT_EQ(area.CollectRects(one, 1), -1);
    area.Begin(480.0f, 270.0f);
    EXPECT_TRUE(area.IsEmpty());
}

// The active area is shared state outside the test object and points at a local of the test body.
// TearDown clears it even when an assertion leaves the body early, so later draws do not mark an
// area that no longer exists.
class GraphicsDrawnAreaHookTest : public GraphicsTest::HeadlessGraphicsTest
{
protected:
    void TearDown() override
    {
        DrawnArea::SetActive(nullptr);
        GraphicsTest::HeadlessGraphicsTest::TearDown();
    }
};

TEST_F(GraphicsDrawnAreaHookTest, OnlyQuadsSubmittedWhileActiveAndOnScreenMark)
{
    ZIRK::Graphics::ProceduralImageHandle sprite = MakeImage("Sprite");
    DrawnArea area;
    area.Begin(480.0f, 270.0f);
    // Four draws, of which one may mark: this one comes before the area is active, the one at x
    // 600 lies right of the 480 wide area, and the last comes after the area was taken away.
    sprite->RenderDest(Quad(100.0f, 100.0f, 110.0f, 110.0f), GraphicsTest::kWhite);
    DrawnArea::SetActive(&area);
    sprite->RenderDest(Quad(1.0f, 1.0f, 5.0f, 5.0f), GraphicsTest::kWhite);
    sprite->RenderDest(Quad(600.0f, 1.0f, 610.0f, 5.0f), GraphicsTest::kWhite);
    DrawnArea::SetActive(nullptr);
    sprite->RenderDest(Quad(200.0f, 200.0f, 210.0f, 210.0f), GraphicsTest::kWhite);
    // Collected before Present, so the marks must be made when a quad is submitted, not when the
    // frame is shown.
    const std::vector<DrawnArea::Rect> rects = Collect(area);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].Right, 16.0f);
    EXPECT_EQ(rects[0].Bottom, 16.0f);
    ZIRK::Graphics::g_GraphicsManager.Present();
}

class GraphicsCopyToViewportTest : public GraphicsTest::GLGraphicsTest
{
};

// A target of 96 x 54, red above and blue below (with a green box across the edge when
// asked), drawn and left bound as the current render target.
ZIRK::Graphics::ProceduralImageHandle DrawRedOverBlueTarget(bool greenBox)
{
    using namespace ZIRK::Graphics;
    ProceduralImageHandle target = g_ImageManager.CreateProceduralImage(96, 54, "Copied", GraphicsTest::kWhite);
    ProceduralImageHandle red = g_ImageManager.CreateProceduralImage(8, 8, nullptr, Color(1.0f, 0.0f, 0.0f, 1.0f));
    ProceduralImageHandle blue = g_ImageManager.CreateProceduralImage(8, 8, nullptr, Color(0.0f, 0.0f, 1.0f, 1.0f));
    ProceduralImageHandle green = g_ImageManager.CreateProceduralImage(8, 8, nullptr, Color(0.0f, 1.0f, 0.0f, 1.0f));
    // Paired with a PopRenderTarget in the caller, not here. Until the caller pops, the target
    // stays bound and CopyToViewport refuses to run.
    PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(target.Get(), false);
    g_GraphicsManager.BeginFrame();
    red->RenderDest(Quad(0.0f, 0.0f, 96.0f, 27.0f), GraphicsTest::kWhite);
    blue->RenderDest(Quad(0.0f, 27.0f, 96.0f, 54.0f), GraphicsTest::kWhite);
    if (greenBox)
        green->RenderDest(Quad(40.0f, 20.0f, 51.0f, 33.0f), GraphicsTest::kWhite);
    g_GraphicsManager.Present();
    return target;
}

// The red-over-blue target copied over the 960 x 540 window.
TEST_F(GraphicsCopyToViewportTest, TheCopyKeepsTheTopRowOnTopAndFillsTheViewport)
{
    using namespace ZIRK::Graphics;
    ProceduralImageHandle target = DrawRedOverBlueTarget(false);
    EXPECT_FALSE(g_GraphicsManager.CopyToViewport(*target)) << "a target is still bound";
    PopRenderTarget();
    ASSERT_TRUE(g_GraphicsManager.CopyToViewport(*target));

    // The window's rows count from the bottom.
    const int points[][3] = {{5, 535, 0}, {955, 275, 0}, {5, 5, 2}, {955, 265, 2}};
    for (const auto& point : points)
    {
        uint8_t rgba[4] = {};
        glReadPixels(point[0], point[1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(rgba[channel], channel == point[2] ? 255 : 0)
                << "at " << point[0] << "," << point[1] << " channel " << channel;
    }
}

// The window's pixels within the viewport, bottom row first.
std::vector<uint8_t> ReadViewport()
{
    using ZIRK::Graphics::ViewportOffset;
    using ZIRK::Graphics::ViewportSize;
    // Four bytes a pixel, rows without gaps: a pixel at column x and row y of the viewport starts
    // at (y * width + x) * 4. The viewport's offset is already taken out.
    std::vector<uint8_t> pixels(static_cast<size_t>(ViewportSize[0]) * ViewportSize[1] * 4);
    glReadPixels(static_cast<GLint>(ViewportOffset[0]), static_cast<GLint>(ViewportOffset[1]),
                 static_cast<GLsizei>(ViewportSize[0]), static_cast<GLsizei>(ViewportSize[1]), GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// What a blit of the target's texture over the viewport gives: the copy's reference.
std::vector<uint8_t> BlitOverViewport(const ZIRK::Graphics::ImageBase& image, GLuint texture, GLenum filter)
{
    using ZIRK::Graphics::ViewportOffset;
    using ZIRK::Graphics::ViewportSize;
    // A texture can be a blit's source only through a framebuffer, so a temporary one is wrapped
    // around it. The draw framebuffer is left as it is and must be the window's when this is
    // called.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const auto left = static_cast<GLint>(ViewportOffset[0]);
    const auto bottom = static_cast<GLint>(ViewportOffset[1]);
    // The source rows run from the height down to 0, which turns the picture over: texture row 0
    // lands at the top of the viewport, whose own rows count upwards.
    glBlitFramebuffer(0, static_cast<GLint>(image.GetHeight()), static_cast<GLint>(image.GetWidth()), 0, left, bottom,
                      left + static_cast<GLint>(ViewportSize[0]), bottom + static_cast<GLint>(ViewportSize[1]),
                      GL_COLOR_BUFFER_BIT, filter);
    // Back to the window's framebuffer for reading, or ReadViewport would read the target's
    // texture instead of the blit's result.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return ReadViewport();
}

// A window asked for without depth buffer: the copy there runs on the software rasteriser's
// fast path, which must give the blit's pixels all the same.
class GraphicsCopyIntoDepthlessWindowTest : public GraphicsTest::GLGraphicsTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp and put back only after the base TearDown, so the setting
        // covers the fixture's whole life and the tests that follow get a depth buffer again.
        ZIRK::Graphics::SetWindowDepthWanted(false);
        GLGraphicsTest::SetUp();
    }
    void TearDown() override
    {
        GLGraphicsTest::TearDown();
        ZIRK::Graphics::SetWindowDepthWanted(true);
    }
};

// A target of 96 x 54 with hard edges between three colours, enlarged ten times over the
// window by either filter: the copy gives every pixel of the viewport as a blit does.
void ExpectCopyMatchesBlit()
{
    using namespace ZIRK::Graphics;
    // The positions checked further down and the enlargement of exactly ten (960 / 96 and 540 /
    // 54) rest on this viewport size.
    ASSERT_EQ(ViewportSize[0], 960u);
    ASSERT_EQ(ViewportSize[1], 540u);
    ProceduralImageHandle target = DrawRedOverBlueTarget(true);
    PopRenderTarget();
    const auto texture = static_cast<GLuint>(static_cast<ImagePlatformBase&>(*target).GetTextureId());
    for (const int filter : {0, 1})
    {
        target->SetFilter(filter, filter);
        const std::vector<uint8_t> blitted = BlitOverViewport(*target, texture, filter == 0 ? GL_NEAREST : GL_LINEAR);
        // Wipes the blit's pixels from the window, so a copy that drew nothing could not pass by
        // leaving them there.
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(g_GraphicsManager.CopyToViewport(*target));
        const std::vector<uint8_t> copied = ReadViewport();
        ASSERT_EQ(copied.size(), blitted.size());
        size_t differing = 0;
        int largest = 0;
        // Steps a pixel at a time and compares three of its four bytes, leaving alpha out. The
        // largest difference only serves the message, where it tells a rounding error from a wrong
        // picture.
        for (size_t i = 0; i < copied.size(); i += 4)
        {
            differing += std::equal(copied.begin() + i, copied.begin() + i + 3, blitted.begin() + i) ? 0 : 1;
            for (size_t c = i; c < i + 3; ++c)
                largest = std::max(largest, std::abs(copied[c] - blitted[c]));
        }
        EXPECT_EQ(differing, 0u) << (filter == 0 ? "nearest" : "linear") << " filter, largest " << largest;
        // The hard edge in the middle of the window: red above, blue below.
        const size_t width = ViewportSize[0];
        // Row 535, column 5 of the buffer, which starts at the bottom: (535 * 960 + 5) * 4 is the
        // red byte of a pixel near the top left. It guards against the blit and the copy being
        // wrong in the same way.
        const size_t above = ((ViewportSize[1] - 5) * width + 5) * 4;
        EXPECT_EQ(copied[above], 255);
        EXPECT_EQ(copied[above + 2], 0);
        EXPECT_EQ(copied[(5 * width + 5) * 4 + 2], 255);
    }
}

TEST_F(GraphicsCopyToViewportTest, TheCopyGivesTheBlitsPixelsWithEitherFilter)
{
    ExpectCopyMatchesBlit();
}

TEST_F(GraphicsCopyIntoDepthlessWindowTest, TheCopyGivesTheBlitsPixelsWithEitherFilter)
{
    GLint depthBits = -1;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(depthBits, 0) << "the window was made without depth buffer";
    ExpectCopyMatchesBlit();
}

} // namespace
