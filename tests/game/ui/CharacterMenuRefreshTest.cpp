#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "app/ModProgramHost.h"
#include "ui/MenuFrame.h"

namespace {

// A new mod set starts the character screen again while the menus exist; without them there is
// nothing to start again.
TEST_F(MenuTest, ANewModSetStartsTheCharacterScreenAgainOnlyWhileTheMenusExist)
{
    MenuManager& menus = Open(MENU_GAME);
    ModProgramHost host;
    const struct
    {
        bool Menus;
        int SelectedAfter;
    } cases[] = {{true, 1}, {false, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Menus ? "menus" : "no menus");
        MenuFrame* const frame = g_MenuFrame;
        if (!c.Menus)
            g_MenuFrame = nullptr;
        menus.Character.Selected = 5;
        host.RefreshCharacterMenu();
        g_MenuFrame = frame;
        EXPECT_EQ(menus.Character.Selected, c.SelectedAfter);
    }
}

} // namespace
