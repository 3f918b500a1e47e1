#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <string>

#include "Graphics/PC/PassTimer.h"
#include "Graphics/PC/WindowDepth.h"
#include "ManagerGLTestSupport.h"

namespace {

using ZIRK::Graphics::g_PassTimer;

constexpr int kFadeFrames = 90;

// The Manager drawing the menu and its cursor for real, at a render target of the window's own size
// (960 x 540) with nothing to correct or filter: a window with a depth buffer takes the frame
// straight, one without takes it as a copy of the render surface.
class ManagerDepthlessWindowGLTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ZIRK::Graphics::SetWindowDepthWanted(GetParam());
        StartManagerWithGraphics(m_fixture,
                                 "[Options]\r\nMouseControl=1\r\nMaxRenderScale=2\r\nGamma=1\r\nExposure=1\r\n"
                                 "WindowWidth=960\r\nWindowHeight=540\r\n",
                                 m_manager);
    }
    void TearDown() override
    {
        g_PassTimer.SetEnabled(false);
        ZIRK::Graphics::SetWindowDepthWanted(true);
        StopManagerWithGraphics(m_fixture, m_manager);
    }

    // The passes one logic step and frame went through.
    std::string PassesOfOneFrame()
    {
        g_PassTimer.Reset();
        g_PassTimer.SetEnabled(true);
        m_manager->Update();
        m_manager->Render();
        g_PassTimer.Mark(nullptr);
        g_PassTimer.SetEnabled(false);
        std::string names;
        for (int i = 0; i < g_PassTimer.GetPassCount(); ++i)
            names += std::string(g_PassTimer.GetPass(i).Name) + " ";
        return names;
    }

    ManagerFixture m_fixture;
    Manager* m_manager = nullptr;
};

TEST_P(ManagerDepthlessWindowGLTest, OnlyAWindowWithoutDepthTakesTheFrameAsACopyOfTheRenderSurface)
{
    const bool depthWanted = GetParam();
    GLint depthBits = -1;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    ASSERT_EQ(depthBits > 0, depthWanted);
    ASSERT_EQ(ZIRK::Graphics::RenderTargetWidth, 960u);

    // The cursor is what this frame shows over black, its tip on the window's point (300, 200).
    ZIRK::Input::g_InputManager.OnCursorPos(300.0, 200.0);
    m_manager->RequestMenu(Manager::kTitleScreen, ZIRK::Graphics::Color(0, 0, 0, 1));
    // The title screen fades in from black.
    for (int frame = 0; frame < kFadeFrames; ++frame)
        PassesOfOneFrame();
    ASSERT_EQ(m_manager->GetState(), Manager::STATE_MENU);
    const std::string passes = PassesOfOneFrame();
    EXPECT_EQ(passes.find("scale") != std::string::npos, !depthWanted) << passes;
    if (depthWanted)
        return;

    // The window shows the render surface texel for texel, its rows bottom first.
    ZIRK::Graphics::ProceduralImageBase* surface = m_manager->GetRenderSurface();
    ASSERT_NE(surface, nullptr);
    int differing = 0;
    int lit = 0;
    for (uint32_t y = 190; y < 250; ++y)
        for (uint32_t x = 290; x < 350; ++x)
        {
            uint8_t texel[4] = {};
            uint8_t pixel[4] = {};
            ASSERT_TRUE(surface->GetTexelRegion(x, y, 1, 1, texel));
            glReadPixels(static_cast<GLint>(x), static_cast<GLint>(539 - y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            differing += texel[0] != pixel[0] || texel[1] != pixel[1] || texel[2] != pixel[2] ? 1 : 0;
            lit += pixel[0] + pixel[1] + pixel[2] > 0 ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, 0) << "the cursor reached the window";
}

INSTANTIATE_TEST_SUITE_P(WindowDepth, ManagerDepthlessWindowGLTest, ::testing::Bool());

} // namespace
