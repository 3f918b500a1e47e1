/*
 * Calls the window callbacks directly, as the windowing library would, and checks what arrives in
 * the layout globals, the options, the Manager and the input manager. The resize, move and focus
 * tests share a started Manager. The input test runs without one and puts a scripted platform
 * under the global input manager.
 */
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "Input/Manager.h"
#include "ManagerTestSupport.h"
#include "ScriptedInputPlatform.h"
#include "app/Game.h"
#include "app/WindowCallbacks.h"
#include "core/WindowLayout.h"

namespace {

class WindowCallbacksTest : public ::testing::Test
{
protected:
    void SetUp() override { m_manager = &m_fixture.Start(); }
    void TearDown() override
    {
        // Back to the default window for the other tests.
        OnWindowResize(960, 540);
    }

    ManagerFixture m_fixture;
    Manager* m_manager = nullptr;
};

TEST_F(WindowCallbacksTest, NewSizeRecomputesTheLayoutOnce)
{
    ASSERT_NE(g_Game, nullptr);
    // Checked before the resize, so that the true below can only come from it.
    EXPECT_FALSE(g_Game->HaveSurfacesChanged());
    OnWindowResize(2560, 1440);
    // The scale of 5 divides the window evenly: 2560 / 5 = 512.
    EXPECT_EQ(ScreenWidth, 512.0f);
    EXPECT_EQ(PointScale, 5.0f);
    EXPECT_TRUE(m_manager->IsLayoutChanged());
    EXPECT_TRUE(g_Game->HaveSurfacesChanged()) << "the run's surfaces follow the new screen size";
    EXPECT_TRUE(m_fixture.log.Contains("[INFO] - Viewport: 2560x1440\n"));
    // The text has to match to the character. Its Point Scale of 2 is a separate figure from the
    // PointScale global, which is 5 here.
    EXPECT_TRUE(m_fixture.log.Contains("Framebuffer Width: 2560 \n Render Width: 1024 \n Window Width: 2560 \n "
                                       "Multiplier: 5.999990 \n DP per point: 1.000000 \n Point Scale: 2.000000 \n"));

    // The same size again, and a minimised window, leave the layout alone.
    ScreenWidth = -1.0f;
    // The -1 written just above is a marker that a recomputed layout would overwrite.
    OnWindowResize(2560, 1440);
    OnWindowResize(0, 0);
    EXPECT_EQ(ScreenWidth, -1.0f);
}

TEST_F(WindowCallbacksTest, MovingRecordsThePositionEvenWithoutResizing)
{
    OnWindowMove(300, 120);
    EXPECT_EQ(m_manager->GetOptions().WindowPosX, 300);
    EXPECT_EQ(m_manager->GetOptions().WindowPosY, 120);
}

TEST_F(WindowCallbacksTest, FocusIsHandedToTheManager)
{
    // Focus is lost first, so the true that follows cannot be a value left from the start.
    OnWindowFocus(false);
    EXPECT_FALSE(m_manager->IsWindowFocused());
    OnWindowFocus(true);
    EXPECT_TRUE(m_manager->IsWindowFocused());
}

TEST(WindowInputTest, KeysAndCursorReachTheKeyboardDevice)
{
    using ZIRK::Input::g_InputManager;
    ScriptedInputPlatform platform;
    g_InputManager.SetInputPlatform(&platform);
    ASSERT_TRUE(g_InputManager.Init());
    g_InputManager.StopDetection();

    // Events are fed in before Update, and the button state is read after it.
    OnWindowKey(GLFW_KEY_A, GLFW_PRESS);
    OnWindowCursor(12.0, 34.0);
    g_InputManager.Update();
    EXPECT_TRUE(g_InputManager.IsButtonPressed(GLFW_KEY_A, 0));
    OnWindowKey(GLFW_KEY_A, GLFW_RELEASE);
    g_InputManager.Update();
    EXPECT_FALSE(g_InputManager.IsButtonPressed(GLFW_KEY_A, 0));
    // The platform is a local, so the global input manager is shut down and then made to let go of
    // it before the test returns.
    g_InputManager.Shutdown();
    g_InputManager.SetInputPlatform(nullptr);
}

} // namespace
