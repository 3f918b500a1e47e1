#include <gtest/gtest.h>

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

constexpr int kFrameBudget = 3000;

class SaveImportRunTest : public MenuDrivenGameTest
{
};

// From the title the keys reach the save screen's Import button; the offer and, after yes,
// the outcome note are drawn over the page, and both are kept as screenshots.
TEST_F(SaveImportRunTest, TheImportOfferAndItsOutcomeAreDrawnOverTheSaveScreen)
{
    ASSERT_NE(g_Manager, nullptr);
    ASSERT_TRUE(ReachMenus(kFrameBudget));
    ASSERT_NE(g_MenuManager, nullptr);
    ASSERT_TRUE(TapUntil(XK_Return, MENU_SAVE));
    Settle();
    SaveSelectMenu& saves = g_MenuManager->SaveSelect;
    while (saves.GetCursor() != 2)
        Tap(XK_Right);
    Tap(XK_Down);
    ASSERT_EQ(saves.GetCursor(), SaveSelectMenu::CURSOR_IMPORT);
    Tap(XK_Return);
    for (int frame = 0; frame < 40; ++frame)
        RunFrame();
    ASSERT_TRUE(saves.GetImportPrompt().IsPlaying("Idle"));
    EXPECT_TRUE(SaveMenuScreenshot("import-offer"));
    Tap(XK_Left);
    Tap(XK_Return);
    for (int frame = 0; frame < 40; ++frame)
        RunFrame();
    ASSERT_TRUE(saves.GetImportPrompt().IsPlaying("ShowBlank"));
    EXPECT_EQ(saves.GetImportMessage(0), "Save #1: Failed to import!\n") << "no first edition beside this save folder";
    EXPECT_TRUE(SaveMenuScreenshot("import-outcome"));
    Tap(XK_Return);
    for (int frame = 0; frame < 40; ++frame)
        RunFrame();
    EXPECT_EQ(saves.GetState(), SaveSelectMenu::STATE_CHOOSING);
    EXPECT_EQ(g_MenuManager->GetScreen(), MENU_SAVE);
}

} // namespace
