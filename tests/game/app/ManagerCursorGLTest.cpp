#include <gtest/gtest.h>

#include <array>

#include "ManagerGLTestSupport.h"

namespace {

using Pixel = std::array<int, 4>;

constexpr int kTolerance = 3;
// The cursor's outline is the only dark colour of its frame; the surface starts white.
constexpr int kDarkest = 64;

// The Manager drawing for real under the virtual X server. The render scale is capped at 1,
// so the 960 x 540 window shows a 480 x 270 frame drawn into "Render Surface (Manager)" one
// texel per game pixel, where it is read back.
class ManagerCursorGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartManagerWithGraphics(m_fixture,
                                 "[Options]\r\nMouseControl=1\r\nMaxRenderScale=1\r\nWindowWidth=960\r\nWindowHeight=540\r\n",
                                 m_manager);
    }
    void TearDown() override { StopManagerWithGraphics(m_fixture, m_manager); }

    // Moves the mouse to a point of the window (in window points) and runs one pass.
    void PassWithMouseAt(double x, double y)
    {
        ZIRK::Input::g_InputManager.OnCursorPos(x, y);
        Pass();
    }
    void Pass()
    {
        m_manager->Update();
        m_manager->Render();
    }

    Pixel Read(uint32_t x, uint32_t y)
    {
        uint8_t bytes[4] = {};
        ZIRK::Graphics::ProceduralImageBase* surface = m_manager->GetRenderSurface();
        EXPECT_NE(surface, nullptr);
        if (surface != nullptr)
        {
            EXPECT_TRUE(surface->GetTexelRegion(x, y, 1, 1, bytes));
        }
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }
    void ExpectOutline(uint32_t x, uint32_t y)
    {
        const Pixel actual = Read(x, y);
        for (int i = 0; i < 3; ++i)
            EXPECT_LT(actual[i], kDarkest) << "channel " << i << " at " << x << "," << y;
        EXPECT_EQ(actual[3], 255) << "at " << x << "," << y;
    }
    void ExpectUntouched(uint32_t x, uint32_t y)
    {
        const Pixel actual = Read(x, y);
        for (int i = 0; i < 4; ++i)
            EXPECT_GE(actual[i], 255 - kTolerance) << "channel " << i << " at " << x << "," << y;
    }

    ManagerFixture m_fixture;
    Manager* m_manager = nullptr;
};

TEST_F(ManagerCursorGLTest, CursorTipLandsOnTheMouseInGamePixels)
{
    ASSERT_EQ(ZIRK::Graphics::ScreenWidth, 480.0f);
    ASSERT_EQ(ZIRK::Graphics::RenderTargetWidth, 480u);

    // Before the first request nothing runs or draws, the cursor neither.
    PassWithMouseAt(300.0, 200.0);
    EXPECT_EQ(m_manager->GetCursorTimer(), 300);
    ExpectUntouched(149, 104);

    m_manager->RequestMenu(Manager::kTitleScreen, ZIRK::Graphics::Color(0, 0, 0, 1));
    Pass();
    ASSERT_EQ(m_manager->GetState(), Manager::STATE_MENU);
    // The tip texel of the arrow sits on (150, 100); its outline runs down its left side.
    ExpectOutline(149, 104);
    ExpectOutline(150, 99);
    ExpectUntouched(147, 104);

    PassWithMouseAt(100.0, 60.0);
    ExpectOutline(49, 34);
    ExpectOutline(50, 29);
}

// The screen filter's surface is set to repeat at its edges; the other two surfaces keep the
// clamping every image starts with.
TEST_F(ManagerCursorGLTest, OnlyTheFilterSurfaceRepeatsAtItsEdges)
{
    ASSERT_NE(m_manager, nullptr);
    const struct
    {
        const char* name;
        ZIRK::Graphics::ProceduralImageBase* surface;
        int wrap;
    } cases[] = {
        {"filter", m_manager->GetFilterSurface(), 0},
        {"colour correction", m_manager->GetColorCorrectionSurface(), 1},
        {"render", m_manager->GetRenderSurface(), 1},
    };
    for (const auto& c : cases)
    {
        ASSERT_NE(c.surface, nullptr) << c.name;
        EXPECT_EQ(c.surface->GetWrapS(), c.wrap) << c.name;
        EXPECT_EQ(c.surface->GetWrapT(), c.wrap) << c.name;
    }
}

} // namespace
