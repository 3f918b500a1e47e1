/*
 * Checks the bookkeeping of a draw timer on plain objects, with no graphics fixture: draws are
 * reported by hand and the kinds gathered are read back. A draw is opened with BeginDraw and
 * closed with EndDraw, which takes what tells its kind and its index count. A new timer is
 * switched off, so the tests that expect kinds call SetEnabled first. Leaving out an image is
 * asked by its path alone and needs no draw at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "Graphics/PC/DrawTimer.h"

namespace {

using ZIRK::Graphics::DrawTimer;

constexpr uint32_t kTimedAlphaBlend[4] = {1, 7, 1, 7};
constexpr uint32_t kTimedReplaceBlend[4] = {1, 0, 1, 0};

TEST(GraphicsDrawTimerTest, SwitchedOffItRecordsNothing)
{
    DrawTimer timer;
    timer.BeginDraw();
    timer.EndDraw("target", "image.png", kTimedAlphaBlend, false, 6);
    EXPECT_EQ(timer.GetKindCount(), 0);
}

// A kind is the target, the image, the blend factors and the depth test: a draw that differs
// in any of them is another kind, and draws of one kind add up their quads.
TEST(GraphicsDrawTimerTest, DrawsOfOneTargetImageBlendAndDepthTestAddUp)
{
    DrawTimer timer;
    timer.SetEnabled(true);
    // The second draw passes this string's own characters instead of the literal, so it joins kind
    // 0 only if names are matched by text and not by address.
    const std::string image = "image.png";
    struct Draw
    {
        const char* Target;
        const char* Image;
        const uint32_t (&Blend)[4];
        bool Depth;
        uint32_t Indices;
    };
    const Draw draws[] = {
        {"target", "image.png", kTimedAlphaBlend, false, 12},
        {"target", image.c_str(), kTimedAlphaBlend, false, 6},
        {"target", "image.png", kTimedReplaceBlend, false, 6},
        {"target", "image.png", kTimedAlphaBlend, true, 6},
        {"other", "image.png", kTimedAlphaBlend, false, 6},
        {"target", nullptr, kTimedAlphaBlend, false, 6},
    };
    for (const Draw& draw : draws)
    {
        timer.BeginDraw();
        timer.EndDraw(draw.Target, draw.Image, draw.Blend, draw.Depth, draw.Indices);
    }

    ASSERT_EQ(timer.GetKindCount(), 5);
    EXPECT_STREQ(timer.GetKind(0).Name, "target <- image.png [1 7 1 7]");
    EXPECT_EQ(timer.GetKind(0).Draws, 2u);
    // Six indices make a quad, so the first two draws give (12 + 6) / 6 = 3 quads.
    EXPECT_EQ(timer.GetKind(0).Quads, 3u);
    EXPECT_STREQ(timer.GetKind(1).Name, "target <- image.png [1 0 1 0]");
    EXPECT_STREQ(timer.GetKind(2).Name, "target <- image.png [1 7 1 7] depth");
    EXPECT_STREQ(timer.GetKind(3).Name, "other <- image.png [1 7 1 7]");
    EXPECT_STREQ(timer.GetKind(4).Name, "target <- - [1 7 1 7]");
    EXPECT_EQ(timer.GetKind(4).Draws, 1u);

    timer.Reset();
    EXPECT_EQ(timer.GetKindCount(), 0);
}

TEST(GraphicsDrawTimerTest, KindsBeyondTheCapacityShareTheLastOne)
{
    DrawTimer timer;
    timer.SetEnabled(true);
    // Two kinds too many: the first kMaxKinds images take a slot each and the two after them fall
    // into the last slot, which ends with 1 + 2 = 3 draws while the slot before it keeps 1.
    const int kinds = DrawTimer::kMaxKinds + 2;
    for (int i = 0; i < kinds; ++i)
    {
        const std::string image = "image" + std::to_string(i);
        timer.EndDraw("target", image.c_str(), kTimedAlphaBlend, false, 6);
    }

    ASSERT_EQ(timer.GetKindCount(), DrawTimer::kMaxKinds);
    EXPECT_EQ(timer.GetKind(DrawTimer::kMaxKinds - 1).Draws, 3u);
    EXPECT_EQ(timer.GetKind(DrawTimer::kMaxKinds - 2).Draws, 1u);
}

TEST(GraphicsDrawTimerTest, LeavesOutTheImagesWhosePathHoldsTheText)
{
    struct Case
    {
        const char* LeftOut;
        const char* Image;
        bool Expected;
    };
    // A null text leaves nothing out, and an image without a path is kept even when a text is set.
    const Case cases[] = {
        {nullptr, "gfx/monsters/walker.png", false},
        {"monsters/", "gfx/monsters/walker.png", true},
        {"monsters/", "gfx/effects/poof.png", false},
        {"monsters/", nullptr, false},
    };
    for (const Case& c : cases)
    {
        DrawTimer timer;
        timer.SetLeftOut(c.LeftOut);
        EXPECT_EQ(timer.LeavesOut(c.Image), c.Expected) << (c.LeftOut != nullptr ? c.LeftOut : "none") << " / "
                                                        << (c.Image != nullptr ? c.Image : "none");
    }
}

} // namespace
