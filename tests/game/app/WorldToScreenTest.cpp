/*
 * Checks how WorldToScreenPoint scales a world position, centres it on the screen and, when asked,
 * snaps it to framebuffer pixels. The result depends on layout globals that the tests change, so
 * the fixture saves all four before each test and puts them back after it.
 */
#include <gtest/gtest.h>

#include "Math/Vector2.h"
#include "core/WindowLayout.h"

namespace {

using ZIRK::Math::Vector2;

class WorldToScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved[0] = ScreenWidth;
        m_saved[1] = ScreenHeight;
        m_saved[2] = PixelsPerPoint;
        m_saved[3] = PointScale;
    }
    void TearDown() override
    {
        ScreenWidth = m_saved[0];
        ScreenHeight = m_saved[1];
        PixelsPerPoint = m_saved[2];
        PointScale = m_saved[3];
    }

    float m_saved[4] = {};
};

TEST_F(WorldToScreenTest, DefaultLayoutIsTheSmallLogicalScreen)
{
    // Reads the globals as it finds them, so it also relies on other tests in the same process
    // restoring them.
    EXPECT_EQ(ScreenWidth, 480.0f);
    EXPECT_EQ(ScreenHeight, 270.0f);
    EXPECT_EQ(PixelsPerPoint * PointScale, 2.0f);
}

TEST_F(WorldToScreenTest, MapsTheRoomOntoTheScreenCentre)
{
    // World point (320, 280) lands in the middle of the screen, and distances from it shrink by
    // 0.65. For x = 60 that is 240 - 260 * 0.65 = 71, and for y = 140 it is 135 - 140 * 0.65 = 44.
    EXPECT_EQ(WorldToScreenPoint(Vector2(320, 280), false), Vector2(240, 135));
    // The top-left of the walkable area sits at the field's corner.
    EXPECT_EQ(WorldToScreenPoint(Vector2(60, 140), false), Vector2(71, 44));

    ScreenWidth = 512;
    ScreenHeight = 288;
    EXPECT_EQ(WorldToScreenPoint(Vector2(320, 280), false), Vector2(256, 144));
}

TEST_F(WorldToScreenTest, SnapRoundsToWholeFramebufferPixels)
{
    const Vector2 world(61, 141);
    const Vector2 raw = WorldToScreenPoint(world, false);
    EXPECT_NEAR(raw.X, 71.65f, 1e-4f);
    EXPECT_NEAR(raw.Y, 44.65f, 1e-4f);
    // Two framebuffer pixels per game pixel: halves.
    EXPECT_EQ(WorldToScreenPoint(world, true), Vector2(71.5f, 44.5f));

    PixelsPerPoint = 2;
    PointScale = 2;
    // Now four framebuffer pixels to a point, so quarters: 71.65 * 4 = 286.6 rounds to 287, and
    // 287 / 4 = 71.75.
    EXPECT_EQ(WorldToScreenPoint(world, true), Vector2(71.75f, 44.75f));
    PixelsPerPoint = 1;
    PointScale = 1;
    EXPECT_EQ(WorldToScreenPoint(world, true), Vector2(72, 45));
}

} // namespace
