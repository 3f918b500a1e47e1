/*
 * Walks the game from the title page into a run by key presses alone, with a detour through the
 * options. Each key step must reach its expected screen or cursor entry before the next one
 * starts, so a fatal ASSERT guards the path, while screenshots and side checks use EXPECT and let
 * the walk go on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "BuildDir.h"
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

// Caps each wait separately, not the whole test: reaching the menus and starting the run get 3000
// frames each.
constexpr int kFrameBudget = 3000;

// The game started without any option, driven by key presses only.
class MenuRunTest : public MenuDrivenGameTest
{
};

TEST_F(MenuRunTest, KeysLeadFromTheTitleThroughASaveSlotAndACharacterToTheFirstFloor)
{
    ASSERT_NE(g_Manager, nullptr);
    ASSERT_TRUE(ReachMenus(kFrameBudget));
    ASSERT_NE(g_MenuManager, nullptr);
    EXPECT_EQ(g_MenuManager->GetScreen(), MENU_TITLE);
    Settle();
    EXPECT_TRUE(SaveMenuScreenshot("title"));

    ASSERT_TRUE(TapUntil(XK_Return, MENU_SAVE));
    Settle();
    EXPECT_TRUE(SaveMenuScreenshot("save-select"));
    ASSERT_TRUE(TapUntil(XK_Return, MENU_GAME));
    EXPECT_EQ(g_Manager->GetCurrentSaveSlot(), 1);
    Settle();

    Tap(XK_Up);
    // Return opens whichever entry the cursor is on, so its place is checked first.
    ASSERT_EQ(g_MenuManager->Game.GetCursor(), GameMenu::ENTRY_OPTIONS);
    ASSERT_TRUE(TapUntil(XK_Return, MENU_OPTIONS));
    Settle();
    EXPECT_TRUE(SaveMenuScreenshot("options"));
    ASSERT_TRUE(TapUntil(XK_Escape, MENU_GAME));
    // The cursor is still on the options entry after Escape, so one Down undoes the earlier Up.
    Tap(XK_Down);
    ASSERT_EQ(g_MenuManager->Game.GetCursor(), GameMenu::ENTRY_NEW_RUN);

    ASSERT_TRUE(TapUntil(XK_Return, MENU_CHARACTER));
    Settle();
    EXPECT_TRUE(SaveMenuScreenshot("character-select"));
    Tap(XK_Return);
    // No menu screen follows this Return, so the manager's state is polled instead.
    for (int frame = 0; frame < kFrameBudget && g_Manager->GetState() != ::Manager::STATE_GAME; ++frame)
        RunFrame();
    ASSERT_EQ(g_Manager->GetState(), ::Manager::STATE_GAME);
    EXPECT_EQ(g_MenuManager, nullptr) << "the menus are gone once the run starts";
    // Fatal, because the checks below dereference it.
    ASSERT_NE(g_Game, nullptr);
    EXPECT_EQ(g_Game->GetLevel().GetStage(), 1);
    EXPECT_NE(g_Game->GetRoom(), nullptr);
    EXPECT_NE(g_Game->GetPlayer(0), nullptr);
    EXPECT_FALSE(g_Game->IsDebugRun());
}

} // namespace
