/*
 * Drives the key binding screen with key events and checks what reaches the input manager, the
 * save folder and the menu's draw log. KeyboardKeys walks to the screen for the keyboard, device
 * 0; Rebind then binds a key at the cursor's row and column, and Bindings reads both slots of an
 * action back. The bindings live in the global input manager, not in the menu, and are stored when
 * the screen is left. The row tables are static functions, tested without opening a menu.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Input/KeyConfigs.h"
#include "MenuFixture.h"
#include "animation/AnmLayerFrame.h"
#include "ui/MenuDrawLog.h"

namespace {

using ZIRK::Input::InputButton;

class KeyConfigMenuTest : public MenuTest
{
protected:
    // Goes through the options and the controller list instead of jumping to the screen: the first
    // Enter opens the list, the second picks its first entry, the keyboard, which makes it the
    // active device. It needs the options cursor on its first row.
    KeyConfigMenu& KeyboardKeys()
    {
        MenuManager& menus = Open(MENU_GAME);
        menus.SetScreen(MENU_OPTIONS);
        Press(GLFW_KEY_ENTER);
        Press(GLFW_KEY_ENTER);
        EXPECT_EQ(menus.GetScreen(), MENU_KEYCONFIG);
        return menus.KeyConfig;
    }
    static void Bindings(int action, InputButton (&out)[2])
    {
        ZIRK::Input::g_InputManager.GetActionBindings(action, 0, out);
    }
    // Confirm on the current row, then the key to bind.
    void Rebind(int key)
    {
        // Enter makes the row wait for a button and the next key pressed becomes the binding, so
        // the two presses must be separate and in this order.
        Press(GLFW_KEY_ENTER);
        Press(key);
    }
};

TEST_F(KeyConfigMenuTest, ABoundKeyMovesToTheNewActionAndLeavesTheOldOneRed)
{
    KeyConfigMenu& keys = KeyboardKeys();
    ASSERT_EQ(KeyConfigMenu::RowAction(keys.GetCursor()), 2);
    Rebind(GLFW_KEY_E);
    InputButton walkUp[2];
    Bindings(2, walkUp);
    EXPECT_EQ(walkUp[0], GLFW_KEY_E);
    InputButton bomb[2];
    Bindings(8, bomb);
    EXPECT_EQ(bomb[0], ZIRK::Input::kButtonNone) << "E was the bomb's only key";
    EXPECT_EQ(bomb[1], ZIRK::Input::kButtonNone);
    EXPECT_FALSE(keys.IsWaitingForButton());

    Press(GLFW_KEY_ESCAPE);
    EXPECT_TRUE(Played(187)) << "leaving with an unbound action is refused";
    EXPECT_EQ(g_MenuManager->GetScreen(), MENU_KEYCONFIG);
}

TEST_F(KeyConfigMenuTest, TheSameKeyInTheOtherSlotLeavesOnlyTheNewSlot)
{
    KeyConfigMenu& keys = KeyboardKeys();
    // Left leads to column 1 because the second key is drawn left of the first.
    Press(GLFW_KEY_LEFT);
    ASSERT_EQ(keys.GetColumn(), 1);
    Rebind(GLFW_KEY_W);
    InputButton walkUp[2];
    Bindings(2, walkUp);
    // W was the first slot's key; a key holds one slot at a time, so binding it to the second
    // empties the first.
    EXPECT_EQ(walkUp[0], ZIRK::Input::kButtonNone);
    EXPECT_EQ(walkUp[1], GLFW_KEY_W);
}

TEST_F(KeyConfigMenuTest, UpFromTheFirstRowReachesTheResetRowAndResetRestoresTheKeys)
{
    KeyConfigMenu& keys = KeyboardKeys();
    Rebind(GLFW_KEY_E);
    Press(GLFW_KEY_UP);
    EXPECT_EQ(keys.GetCursor(), KeyConfigMenu::kResetRow);
    Press(GLFW_KEY_UP);
    EXPECT_EQ(keys.GetCursor(), 16) << "the keyboard's last action row";
    Press(GLFW_KEY_DOWN);
    Press(GLFW_KEY_ENTER);
    InputButton bomb[2];
    Bindings(8, bomb);
    EXPECT_EQ(bomb[0], GLFW_KEY_E);
}

TEST_F(KeyConfigMenuTest, LeavingStoresTheKeysForTheNextStart)
{
    KeyboardKeys();
    Press(GLFW_KEY_DOWN);
    Press(GLFW_KEY_DOWN);
    ASSERT_EQ(KeyConfigMenu::RowAction(g_MenuManager->KeyConfig.GetCursor()), 0);
    Press(GLFW_KEY_LEFT);
    Rebind(GLFW_KEY_J);
    // Leaving is refused while an action has no key, so J must not be the sole key of another
    // action.
    Press(GLFW_KEY_ESCAPE);
    EXPECT_EQ(g_MenuManager->GetScreen(), MENU_CONTROLLER);
    const std::string stored = m_fixture.m_save.ReadFile("inputconfigs.dat");
    EXPECT_NE(stored.find("0-1=\"" + std::to_string(GLFW_KEY_J) + "\""), std::string::npos);

    // A new start reads the stored keys back over the defaults.
    m_fixture.Stop();
    // The input manager outlives the Manager, so its bindings are reset here; otherwise J could
    // still be in memory and the file would prove nothing.
    ZIRK::Input::g_InputManager.ResetBindings(0);
    m_manager = &m_fixture.Start();
    InputButton walkLeft[2];
    Bindings(0, walkLeft);
    EXPECT_EQ(walkLeft[1], GLFW_KEY_J);
}

// A controller the input layer does not know is shown in the mapping view, whose rows and
// highlight stand apart from the keyboard's; the keyboard keeps the normal view.
TEST_F(KeyConfigMenuTest, AnUnknownControllerIsShownInTheMappingView)
{
    const auto drawn = [](MenuManager& menus) {
        MenuDrawLog log;
        MenuDrawLog::Attach(&log);
        menus.Render();
        MenuDrawLog::Attach(nullptr);
        return log.Text;
    };
    MenuManager& menus = Open(MENU_GAME);
    auto* pad = new StandInDevice(44, true);
    ZIRK::Input::g_InputManager.AddDevice(pad);
    menus.ActiveDevice = 44;
    menus.SetScreen(MENU_KEYCONFIG);
    Frames(1);
    Press(GLFW_KEY_LEFT);
    Press(GLFW_KEY_DOWN);
    Press(GLFW_KEY_DOWN);
    std::string frame = drawn(menus);
    EXPECT_NE(frame.find("keyconfig mapping device 44 cursor 2 column 1 waiting 0\n"), std::string::npos) << frame;
    EXPECT_NE(frame.find("keyconfig highlight at 380 48\n"), std::string::npos) << "490 - 110 x column, 23 x row + 2";
    EXPECT_EQ(frame.find("keyconfig device"), std::string::npos) << "no normal view for it";

    // Only the device changes: the view follows it, while cursor 2 and column 1 are kept.
    menus.ActiveDevice = 0;
    frame = drawn(menus);
    EXPECT_NE(frame.find("keyconfig device 0 cursor 2 column 1"), std::string::npos) << frame;
    EXPECT_EQ(frame.find("keyconfig mapping"), std::string::npos);
    ZIRK::Input::g_InputManager.RemoveDevice(pad);
}

TEST_F(KeyConfigMenuTest, MappingAlsoBindsTheMenuActionThatFollows)
{
    const struct
    {
        int action;
        int companion;
    } cases[] = {{0, 20}, {1, 21}, {2, 22}, {3, 23}, {12, 19}, {8, -1}, {14, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyConfigMenu::CompanionAction(c.action), c.companion) << "action " << c.action;
    EXPECT_EQ(KeyConfigMenu::MappingRowAction(13), 12);
    EXPECT_EQ(KeyConfigMenu::MappingRowAction(17), 25);
}

// The keyboard's cursor ring circles the binding it points at: the key names end at 400 for the
// first key and 300 for the second, rows 21 apart from 58; the ring's anchor stands at the column's
// right end, 100 apart, and the ring hangs left of and below it.
TEST_F(KeyConfigMenuTest, TheKeyboardCursorRingCirclesTheBindingOfItsRowAndColumn)
{
    KeyConfigMenu& keys = KeyboardKeys();
    MenuManager& menus = *g_MenuManager;
    ANM2 sheet;
    ASSERT_TRUE(sheet.Load("gfx/ui/main menu/KeyConfigMenu.anm2"));
    sheet.Play("Idle", true);
    const AnmLayerFrame* ring = sheet.MainAnimation.GetLayerFrame(6);
    ASSERT_NE(ring, nullptr);
    // The numbers follow from the moves: the ring's anchor is at x 480 - 100 x lefts, y 2 + 21 x
    // downs, and the key's end at 400 - 100 x lefts, 58 + 21 x downs. Sixteen downs and one left
    // give 380 338 and 300 394.
    const struct
    {
        int downs, lefts;
        const char* line;
        float right, top;
    } cases[] = {{0, 0, "keyconfig highlight at 480 2\n", 400, 58},
                 {1, 0, "keyconfig highlight at 480 23\n", 400, 79},
                 {1, 1, "keyconfig highlight at 380 23\n", 300, 79},
                 {16, 1, "keyconfig highlight at 380 338\n", 300, 394}};
    constexpr float kTextHeight = 12.0f;
    for (const auto& c : cases)
    {
        // The cursor keeps its place between cases, so each starts by walking back to row 0,
        // column 0. Stopping at 0 matters, as one more Up would go to the reset row.
        while (keys.GetCursor() > 0)
            Press(GLFW_KEY_UP);
        while (keys.GetColumn() > 0)
            Press(GLFW_KEY_RIGHT);
        for (int i = 0; i < c.downs; ++i)
            Press(GLFW_KEY_DOWN);
        for (int i = 0; i < c.lefts; ++i)
            Press(GLFW_KEY_LEFT);
        MenuDrawLog log;
        MenuDrawLog::Attach(&log);
        menus.Render();
        MenuDrawLog::Attach(nullptr);
        ASSERT_NE(log.Text.find(c.line), std::string::npos) << c.line << log.Text;
        float x = 0.0f, y = 0.0f;
        ASSERT_EQ(std::sscanf(c.line, "keyconfig highlight at %f %f", &x, &y), 2);
        const float left = x + ring->XPosition - ring->XPivot;
        const float top = y + ring->YPosition - ring->YPivot;
        // The ring must reach from more than 30 left of the key's end to beyond it and span the
        // text's height of 12: for the first case x 370 to 400 and y 58 to 70.
        EXPECT_LT(left, c.right - 30.0f) << c.line;
        EXPECT_GT(left + ring->Width, c.right) << c.line;
        EXPECT_LE(top, c.top) << c.line;
        EXPECT_GE(top + ring->Height, c.top + kTextHeight) << c.line;
    }
}

// The cursor's row puts its first key's end 100 right of its second's, on the first row as on
// the last.
TEST_F(KeyConfigMenuTest, TheFirstKeyOfARowEndsRightOfTheSecond)
{
    KeyConfigMenu& keys = KeyboardKeys();
    // The rows must ascend, since the loop below only moves down.
    for (const int row : {0, 16})
    {
        while (keys.GetCursor() < row)
            Press(GLFW_KEY_DOWN);
        MenuDrawLog log;
        MenuDrawLog::Attach(&log);
        g_MenuManager->Render();
        MenuDrawLog::Attach(nullptr);
        EXPECT_NE(log.Text.find("keyconfig key 0 ends at 400\nkeyconfig key 1 ends at 300\n"), std::string::npos)
            << row << log.Text;
    }
}

// The rows list the actions in the screen's order; past either end there is none.
TEST_F(KeyConfigMenuTest, EachRowBindsItsActionAndNoRowLiesPastEitherEnd)
{
    // The leading -1 stands for row -1, hence the index row + 1: row 0 reads entry 1, action 2.
    const std::vector<int> keyboard = {-1, 2, 3, 0, 1, 6, 7, 4, 5, 8, 9, 10, 11, 13, 17, 16, 18, 12, -1};
    for (int row = -1; row <= 17; ++row)
        EXPECT_EQ(KeyConfigMenu::RowAction(row), keyboard[static_cast<size_t>(row + 1)]) << "row " << row;
    // Same as the keyboard's up to row 12; from row 13 on the two part, 12 here against 17 there,
    // and this list has one row more.
    const std::vector<int> mapping = {-1, 2, 3, 0, 1, 6, 7, 4, 5, 8, 9, 10, 11, 13, 12, 14, 15, 24, 25, -1};
    for (int row = -1; row <= 18; ++row)
        EXPECT_EQ(KeyConfigMenu::MappingRowAction(row), mapping[static_cast<size_t>(row + 1)]) << "row " << row;
}

} // namespace
