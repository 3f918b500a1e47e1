#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "BuildDir.h"
#include "Platform/OnlineClient.h"
#include "System/LeaderboardManager.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "ui/MenuManager.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "MenuDrivenGameTest.h"

namespace {

using namespace ZIRK::Graphics;

constexpr int kFrameBudget = 3000;

// The game started without any option; the progress screens and the daily run's screen are
// reached from the game menu by key presses, each pictured and left again.
class ProgressMenusRunTest : public MenuDrivenGameTest
{
protected:
    // The program's entry starts the local online services; here the test does, on a folder of its own.
    void SetUp() override
    {
        MenuDrivenGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(ZIRK::Platform::StartOnlineClient((m_dir / "home/").c_str()));
        ASSERT_TRUE(ZIRK::System::g_LeaderboardManager.Init());
    }
    void TearDown() override
    {
        ZIRK::Platform::StopOnlineClient();
        MenuDrivenGameTest::TearDown();
    }
    // A frame of the program's loop, the online services' answers delivered first.
    static void OnlineFrame()
    {
        if (ZIRK::Platform::IsOnlineUserAvailable())
            ZIRK::Platform::RunOnlineClientCallbacks();
        RunFrame();
    }
    // Confirm on the current screen leads to the screen, which is pictured; back returns.
    void VisitAndReturn(int screen, const char* picture, int back)
    {
        ASSERT_TRUE(TapUntil(XK_Return, screen));
        Settle();
        EXPECT_TRUE(SaveMenuScreenshot(picture));
        ASSERT_TRUE(TapUntil(XK_Escape, back));
        Settle();
    }
};

TEST_F(ProgressMenusRunTest, KeysLeadFromTheTitleToEachProgressScreenAndBack)
{
    ASSERT_NE(g_Manager, nullptr);
    ASSERT_TRUE(ReachMenus(kFrameBudget));
    ASSERT_TRUE(TapUntil(XK_Return, MENU_SAVE));
    ASSERT_TRUE(TapUntil(XK_Return, MENU_GAME));
    Settle();

    for (int tap = 0; tap < 6 && g_MenuManager->Game.GetCursor() != GameMenu::ENTRY_STATS; ++tap)
        Tap(XK_Down);
    ASSERT_EQ(g_MenuManager->Game.GetCursor(), GameMenu::ENTRY_STATS);
    ASSERT_TRUE(TapUntil(XK_Return, MENU_STATS));
    Settle();
    EXPECT_TRUE(SaveMenuScreenshot("stats"));

    VisitAndReturn(MENU_COLLECTION, "collection", MENU_STATS);
    Tap(XK_Down);
    Tap(XK_Down);
    ASSERT_EQ(g_MenuManager->Stats.GetCursor(), StatsMenu::ENTRY_BESTIARY) << "a new slot has no secret to show";
    VisitAndReturn(MENU_BESTIARY, "bestiary", MENU_STATS);
    ASSERT_TRUE(TapUntil(XK_Escape, MENU_GAME));

    // The daily run's screen asks the local board, then shows today's rows.
    ASSERT_TRUE(TapUntil(XK_Tab, MENU_DAILY));
    for (int frame = 0; frame < 300 && g_MenuManager->Daily.GetState() < DailyRunMenu::STATE_NOT_PLAYED &&
                        !g_MenuManager->Daily.HasConnectionFailed();
         ++frame)
        OnlineFrame();
    EXPECT_EQ(g_MenuManager->Daily.GetState(), DailyRunMenu::STATE_NOT_PLAYED);
    Settle();
    EXPECT_TRUE(SaveMenuScreenshot("daily"));
    Tap(XK_Down);
    ASSERT_EQ(g_MenuManager->Daily.GetCursor(), DailyRunMenu::ROW_BOARD);
    Tap(XK_Return);
    for (int frame = 0; frame < 120; ++frame)
        OnlineFrame();
    EXPECT_TRUE(g_MenuManager->Daily.GetBoard().IsActive());
    EXPECT_TRUE(SaveMenuScreenshot("leaderboard"));
    Tap(XK_Escape);
    for (int frame = 0; frame < 120 && g_MenuManager->Daily.GetBoard().IsActive(); ++frame)
        OnlineFrame();
    EXPECT_FALSE(g_MenuManager->Daily.GetBoard().IsActive());
    ASSERT_TRUE(TapUntil(XK_Escape, MENU_GAME));
}

} // namespace
