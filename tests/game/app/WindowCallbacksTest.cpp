#include <gtest/gtest.h>

#include "ManagerTestSupport.h"
#include "app/WindowCallbacks.h"
#include "app/WindowLayout.h"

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
    OnWindowResize(2560, 1440);
    EXPECT_EQ(ScreenWidth, 512.0f);
    EXPECT_EQ(PointScale, 5.0f);
    EXPECT_TRUE(m_manager->IsLayoutChanged());
    EXPECT_TRUE(m_fixture.log.Contains("[INFO] - Viewport: 2560x1440\n"));
    EXPECT_TRUE(m_fixture.log.Contains("Framebuffer Width: 2560 \n Render Width: 1024 \n Window Width: 2560 \n "
                                       "Multiplier: 5.999990 \n DP per point: 1.000000 \n Point Scale: 2.000000 \n"));

    // The same size again, and a minimised window, leave the layout alone.
    ScreenWidth = -1.0f;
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
    OnWindowFocus(false);
    EXPECT_FALSE(m_manager->IsWindowFocused());
    OnWindowFocus(true);
    EXPECT_TRUE(m_manager->IsWindowFocused());
}

} // namespace
