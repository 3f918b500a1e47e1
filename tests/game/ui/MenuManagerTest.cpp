/*
 * Drives the menu manager with simulated keys and frames and checks where its screen, camera,
 * cursors, notice and fades end up. A test gets the manager from Open with a first screen, moves
 * on through SetScreen or a key press, and uses Frames to let slides and fades advance. The window
 * size and the input manager are global, so a test that resizes the window puts the size back and
 * one that adds a device removes it.
 */
#include <gtest/gtest.h>

#include "Graphics/DisplayValues.h"
#include "MenuFixture.h"
#include "ui/MenuDrawLog.h"

namespace {

using ZIRK::Math::Vector2;

// Adds nothing to the menu fixture and just gives these tests a suite name of their own.
class MenuManagerTest : public MenuTest
{
};

TEST_F(MenuManagerTest, FirstScreenJumpsWithoutSoundAndLaterOnesSlideWithThePageSound)
{
    MenuManager& menus = Open(MENU_TITLE);
    EXPECT_EQ(menus.GetScreen(), MENU_TITLE);
    EXPECT_FALSE(menus.Scrolling);
    EXPECT_FALSE(Played(8));
    EXPECT_TRUE(menus.FadingIn);

    // This is the second screen of the session, so the camera has somewhere to slide from and the
    // page sound is due.
    menus.SetScreen(MENU_SAVE);
    EXPECT_TRUE(menus.Scrolling);
    EXPECT_TRUE(Played(8));
    const float startY = menus.CameraOffset.Y;
    Frames(1);
    EXPECT_FLOAT_EQ(menus.CameraOffset.Y - startY, -27.0f) << "a tenth of the 270 points to go";
    // Far more than the slide needs: the gap shrinks by a tenth a frame, from 270 to under 10
    // points in 32 frames, and then closes a point at a time, so about ten more frames finish it.
    Frames(200);
    EXPECT_FALSE(menus.Scrolling);
    EXPECT_EQ(menus.CameraOffset, menus.CameraTarget());
}

TEST_F(MenuManagerTest, ScrollEndsWithinOnePointAndNeverStepsLessThanOne)
{
    MenuManager& menus = Open(MENU_TITLE);
    const Vector2 target = menus.CameraTarget();
    // Opening the first screen jumps and leaves this false, so the slide is started by hand.
    menus.Scrolling = true;
    // A tenth of 2 points would be 0.2, so the least step of one point applies and leaves 1 point.
    // The next frame lands exactly on the target and clears Scrolling.
    menus.CameraOffset = target + Vector2(0.0f, 2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(menus.CameraOffset.Y, target.Y + 1.0f);
    EXPECT_TRUE(menus.Scrolling);
    Frames(1);
    EXPECT_EQ(menus.CameraOffset, target);
    EXPECT_FALSE(menus.Scrolling);
}

TEST_F(MenuManagerTest, LargerWindowCentresTheMenuPage)
{
    const float width = ZIRK::Graphics::ScreenWidth;
    const float height = ZIRK::Graphics::ScreenHeight;
    ZIRK::Graphics::ScreenWidth = 640.0f;
    ZIRK::Graphics::ScreenHeight = 360.0f;
    MenuManager& menus = Open(MENU_GAME);
    // The page is 480 by 270, so half the spare room is (640 - 480) / 2 = 80 across and (360 -
    // 270) / 2 = 45 down, added to the game page's own place at -540.
    EXPECT_EQ(menus.CameraTarget(), Vector2(80.0f, -540.0f + 45.0f));
    // The size is global and later tests compute positions from it. The check above is an EXPECT,
    // so a failure still reaches this restore.
    ZIRK::Graphics::ScreenWidth = width;
    ZIRK::Graphics::ScreenHeight = height;
}

// Where Menu Back (Escape) leads from each screen.
struct BackCase
{
    // Screen put up with SetScreen before the key is pressed. The Confirm test below uses the same
    // pairs for Enter.
    int from;
    int to;
};

TEST_F(MenuManagerTest, BackLeadsOneScreenUp)
{
    const BackCase cases[] = {
        {MENU_SAVE, MENU_TITLE},          {MENU_GAME, MENU_SAVE},
        {MENU_CHARACTER, MENU_GAME},      {MENU_CHALLENGE, MENU_GAME},
        {MENU_OPTIONS, MENU_GAME},        {MENU_CONTROLLER, MENU_OPTIONS},
        {MENU_CUSTOMCHALLENGE, MENU_CHALLENGE}, {MENU_KEYCONFIG, MENU_CONTROLLER},
    };
    MenuManager& menus = Open(MENU_TITLE);
    for (const BackCase& c : cases)
    {
        menus.ActiveDevice = 0;
        menus.SetScreen(c.from);
        Press(GLFW_KEY_ESCAPE);
        EXPECT_EQ(menus.GetScreen(), c.to) << "from screen " << c.from;
    }
}

// Where Menu Confirm (Enter) leads with each screen's cursor where it starts.
TEST_F(MenuManagerTest, ConfirmFollowsTheRoadIntoARun)
{
    const BackCase cases[] = {
        {MENU_TITLE, MENU_SAVE},
        {MENU_SAVE, MENU_GAME},
        {MENU_GAME, MENU_CHARACTER},
        {MENU_OPTIONS, MENU_CONTROLLER},
        {MENU_CONTROLLER, MENU_KEYCONFIG},
    };
    MenuManager& menus = Open(MENU_TITLE);
    for (const BackCase& c : cases)
    {
        menus.SetScreen(c.from);
        Press(GLFW_KEY_ENTER);
        EXPECT_EQ(menus.GetScreen(), c.to) << "from screen " << c.from;
    }
    // The slot was loaded by the second case, and the cases after it must not change it.
    EXPECT_EQ(m_manager->GetCurrentSaveSlot(), 1) << "confirming the first slot loads it";
}

TEST_F(MenuManagerTest, OnlyTheCurrentScreenReadsInput)
{
    MenuManager& menus = Open(MENU_GAME);
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.Game.GetCursor(), GameMenu::ENTRY_CHALLENGES) << "down from new run skips the empty continue";
    EXPECT_EQ(menus.Options.GetCursor(), 0);
    // Challenges are counted from 1, so this is the untouched starting value.
    EXPECT_EQ(menus.Challenge.GetSelected(), 1);
    menus.SetScreen(MENU_OPTIONS);
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.Options.GetCursor(), 1);
    EXPECT_EQ(menus.Game.GetCursor(), GameMenu::ENTRY_CHALLENGES);
}

// A controller with no known layout and nothing bound to Menu Confirm raises the notice past the
// save screen; the notice holds the input, and the press that puts it away reaches no screen.
TEST_F(MenuManagerTest, AnUnrecognizedControllerRaisesItsNoticeOnce)
{
    // Renders one frame into a draw log and returns the text, so a check can ask whether the
    // notice was drawn.
    const auto drawn = [](MenuManager& menus) {
        MenuDrawLog log;
        MenuDrawLog::Attach(&log);
        menus.Render();
        // The log is a local, so it is detached before the lambda returns; later drawing would
        // otherwise write to a dead object.
        MenuDrawLog::Attach(nullptr);
        return log.Text;
    };
    MenuManager& menus = Open(MENU_TITLE);
    auto* bound = new StandInDevice(43, true);
    ZIRK::Input::g_InputManager.AddDevice(bound);
    // The game screen is one where the notice may appear, so just the binding keeps it away here.
    menus.SetScreen(MENU_GAME);
    Frames(1);
    EXPECT_EQ(menus.UnrecognizedController, 0) << "Menu Confirm is bound on it";
    ZIRK::Input::g_InputManager.RemoveDevice(bound);

    menus.SetScreen(MENU_TITLE);
    auto* pad = new StandInDevice(42, false);
    ZIRK::Input::g_InputManager.AddDevice(pad);
    Frames(1);
    EXPECT_EQ(menus.UnrecognizedController, 0) << "not on the title screen";
    menus.SetScreen(MENU_GAME);
    Frames(1);
    // Holds the id of the device the notice is about, or 0 when there is none. The rest of the
    // test needs the notice up, hence the ASSERT.
    ASSERT_EQ(menus.UnrecognizedController, 42);
    EXPECT_TRUE(menus.Popup.IsVisible());
    EXPECT_NE(drawn(menus).find("unrecognized controller 42"), std::string::npos);
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.Game.GetCursor(), GameMenu::ENTRY_NEW_RUN) << "the notice holds the input";
    // With the cursor on the new run entry, an Enter that got through would have opened the
    // character screen.
    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(menus.GetScreen(), MENU_GAME) << "the game menu did not see the Confirm";
    EXPECT_EQ(drawn(menus).find("unrecognized controller"), std::string::npos);
    // The pad is still attached during these frames, so a notice that came back would swallow the
    // Down that follows.
    Frames(10);
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.Game.GetCursor(), GameMenu::ENTRY_CHALLENGES) << "dismissed for the rest of the program";
    EXPECT_EQ(drawn(menus).find("unrecognized controller"), std::string::npos);
    ZIRK::Input::g_InputManager.RemoveDevice(pad);
}

TEST_F(MenuManagerTest, HooksResetTheScreensThatAreLeft)
{
    MenuManager& menus = Open(MENU_SAVE);
    // Any value other than the starting 1 would do, so that the reset can be seen.
    menus.Character.Selected = 7;
    menus.NextRunSeeds.AddSeedEffect(3);
    menus.SetScreen(MENU_GAME);
    EXPECT_EQ(menus.Character.Selected, 1) << "leaving the save screen for the game screen resets the wheel";
    EXPECT_FALSE(menus.NextRunSeeds.HasAnySeedEffect());

    menus.SetScreen(MENU_CHALLENGE);
    m_manager->GetPersistentGameData().EditRecord().Achievements[0] = 0;
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.Challenge.GetSelected(), 2);
    menus.SetScreen(MENU_GAME);
    EXPECT_EQ(menus.Challenge.GetSelected(), 1) << "leaving the challenge screen resets its cursor";
    EXPECT_EQ(menus.GetScreenPosition(MENU_CHALLENGE).Y, -216.0f);
}

TEST_F(MenuManagerTest, ScrollSettersFollowTheirRows)
{
    MenuManager& menus = Open(MENU_TITLE);
    // Rows 0 to 2 leave the page at -1080, and each row from 3 on moves it 18 points: row 6 gives
    // -1080 - 4 * 18 = -1152. It stops five rows down at -1170, so row 13 equals row 7.
    const struct
    {
        int row;
        float y;
    } options[] = {{0, -1080}, {2, -1080}, {3, -1098}, {6, -1152}, {7, -1170}, {13, -1170}};
    for (const auto& c : options)
    {
        menus.SetOptionsScroll(c.row);
        EXPECT_EQ(menus.GetScreenPosition(MENU_OPTIONS).Y, c.y) << "options row " << c.row;
    }
    // Up to the last row the page moves (row - 2) * height from -1890, so row 12 gives -1890 - 10
    // * 21 = -2100. Past it the move is last * height: row 13 gives -1890 - 12 * 21 = -2142, and
    // row 17 gives -1890 - 10 * 27 = -2160.
    const struct
    {
        int row;
        int height;
        int last;
        float y;
    } keys[] = {{2, 21, 12, -1890}, {3, 21, 12, -1911}, {12, 21, 12, -2100}, {13, 21, 12, -2142}, {17, 27, 10, -2160}};
    for (const auto& c : keys)
    {
        menus.SetKeyConfigScroll(c.row, c.height, c.last);
        EXPECT_EQ(menus.GetScreenPosition(MENU_KEYCONFIG).Y, c.y) << "key row " << c.row;
    }
    menus.SetCharacterScroll(1);
    EXPECT_EQ(menus.GetScreenPosition(MENU_CHARACTER).X, -480.0f);
    menus.SetCharacterScroll(0);
    EXPECT_EQ(menus.GetScreenPosition(MENU_CHARACTER).X, 0.0f);
}

TEST_F(MenuManagerTest, HintsHideForGoodAfterTheFirstInputPastTheTitle)
{
    MenuManager& menus = Open(MENU_TITLE);
    menus.ActiveDevice = 0;
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_Z, GLFW_PRESS);
    Frames(1);
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_Z, GLFW_RELEASE);
    EXPECT_TRUE(menus.ShowHints) << "input on the title keeps them";
    menus.SetScreen(MENU_GAME);
    // Time alone must not hide the hints, however long the screen stands.
    Frames(200);
    EXPECT_TRUE(menus.ShowHints);
    menus.ActiveDevice = 0;
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_Z, GLFW_PRESS);
    Frames(1);
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_Z, GLFW_RELEASE);
    EXPECT_FALSE(menus.ShowHints);
    menus.SetScreen(MENU_SAVE);
    Frames(5);
    EXPECT_FALSE(menus.ShowHints);
}

TEST_F(MenuManagerTest, RunStartFadesForFortyFramesAndMissingSeedIsLogged)
{
    MenuManager& menus = Open(MENU_TITLE);
    // Without a seed StartRun writes the error to the log, yet the fade still runs.
    menus.NextRunSeeds.ClearStartSeed();
    menus.StartRun(ZIRK::Graphics::Color(0, 0, 0, 1));
    EXPECT_NE(m_fixture.log.Text().find("Error: Game Start Seed was not set."), std::string::npos);
    // Equal steps of a fortieth give 0.975 after 39 frames, and the next one completes the fade.
    // The small tolerance below allows for rounding in the repeated additions.
    Frames(39);
    EXPECT_LT(menus.FadeOutAlpha, 1.0f);
    Frames(1);
    EXPECT_GE(menus.FadeOutAlpha, 1.0f - 1e-4f);
}

} // namespace
