/*
 * Compares menu frames as text: MenuDrawLog takes down the drawing steps as lines, and the tests
 * match them against expected ones. DrawSettled does the common work: it switches the screen, runs
 * the menus until everything has come to rest, then logs one last Render. Since a frame draws the
 * other screens too, a change to one screen's drawing can also show up in the text expected for
 * the character screen.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MenuFixture.h"
#include "ui/MenuDrawLog.h"

namespace {

class MenuDrawTest : public MenuTest
{
protected:
    // A frame once the camera and the hints have settled on the screen, one line a drawing step.
    std::string DrawSettled(MenuManager& menus, int screen)
    {
        menus.SetScreen(screen);
        // 200 frames are given for the movement to finish. Update and Render both run, so whatever
        // advances in either one comes to rest; a frame logged too soon would hold positions on
        // the way.
        for (int frame = 0; frame < 200; ++frame)
        {
            Frames(1);
            menus.Render();
        }
        MenuDrawLog log;
        MenuDrawLog::Attach(&log);
        menus.Render();
        // The log is a local and must be detached before the method returns, or a later Render
        // would write to a dead object. The text is returned as a copy.
        MenuDrawLog::Attach(nullptr);
        return log.Text;
    }
    // The challenge sheet's 35 rows, 22 apart from -120: the names of the challenges open in a
    // new slot, question marks for the locked ones.
    static std::string ChallengeRows()
    {
        // Rows missing here are expected as locked. A change in what a new slot has open has to be
        // made here too, or the character screen's test fails.
        const std::map<int, std::string> open = {{1, "Lantern Walk"}, {2, "Bare Hands"},      {3, "Thin Ice"},
                                                 {6, "Paper Lungs"},  {9, "Dim Halls"},       {12, "Deep Well"},
                                                 {14, "Borrowed Light"}, {16, "Three Cards"}, {24, "Locked Doors"}};
        std::string rows;
        for (int row = 1; row <= 35; ++row)
        {
            const auto name = open.find(row);
            rows += "challenge row " + std::to_string(row) + " '" + (name != open.end() ? name->second : "???") +
                    "' at 92 " + std::to_string(-120 + 22 * (row - 1)) + "\n";
        }
        return rows;
    }
};

// Every screen is drawn in every frame; on the character screen the camera stands on its page.
TEST_F(MenuDrawTest, CharacterScreenFrameDrawsEveryScreenAndTheWheelBackToFront)
{
    MenuManager& menus = Open(MENU_TITLE);
    // Holds the frame in drawing order. Option rows are 18 apart from 24, each label 410 right of
    // and 266 below its row. The portraits go from the smallest scale, 0.490, to 1.000 for the
    // selected one, so nearer ones cover those behind; pairs mirror each other around x 240, as
    // 269.2 and 210.8 do. ChallengeRows stands as an operand of its own because it is computed at
    // run time, while the literals after it are joined into one.
    const std::string expected = "camera 0.0 -810.0 screen 5\n"
                                 "title 0 -810\n"
                                 "title hint 'Press Space to start' at 246\n" +
                                 ChallengeRows() +
                                 "challenge selected 1\n"
                                 "game cursor 0 at 0 -270\n"
                                 "row Controls at 150 24\n"
                                 "label 'Controls' at 560 290\n"
                                 "row SFX at 150 42\n"
                                 "label 'Sound' at 560 308\n"
                                 "row Music at 150 60\n"
                                 "label 'Music' at 560 326\n"
                                 "row MapOpacity at 150 78\n"
                                 "label 'Map opacity' at 560 344\n"
                                 "row Fullscreen at 150 96\n"
                                 "label 'Full screen' at 560 362\n"
                                 "row Filter at 150 114\n"
                                 "label 'Smooth filter' at 560 380\n"
                                 "row Gamma at 150 132\n"
                                 "label 'Gamma' at 560 398\n"
                                 "row Popups at 150 150\n"
                                 "label 'Pop-ups' at 560 416\n"
                                 "row Language at 150 168\n"
                                 "label 'English text' at 560 434\n"
                                 "row ActiveCam at 150 186\n"
                                 "label 'Following camera' at 560 452\n"
                                 "row ExtraHUD at 150 204\n"
                                 "label 'Recent items' at 560 470\n"
                                 "row HUDOffset at 150 222\n"
                                 "label 'HUD inset' at 560 488\n"
                                 "row FoundHUD at 150 240\n"
                                 "label 'Found items' at 560 506\n"
                                 "row ChargeBars at 150 258\n"
                                 "label 'Charge bars' at 560 524\n"
                                 "options cursor 0 row Controls\n"
                                 "portrait 08_Player7 at 240.0 71.3 scale 0.490\n"
                                 "portrait 07_Player6 at 269.2 72.7 scale 0.508\n"
                                 "portrait 09_Player8 at 210.8 72.7 scale 0.508\n"
                                 "portrait 05_Player5 at 295.9 77.1 scale 0.562\n"
                                 "portrait 10_Player9 at 184.1 77.1 scale 0.562\n"
                                 "portrait 04_Player3 at 315.6 85.0 scale 0.658\n"
                                 "portrait 12_Player13 at 164.4 85.0 scale 0.658\n"
                                 "portrait 03_Player2 at 319.0 96.1 scale 0.794\n"
                                 "portrait 15_Player15 at 161.0 96.1 scale 0.794\n"
                                 "portrait 00_Random at 186.3 107.7 scale 0.935\n"
                                 "portrait 02_Vezozorod at 293.7 107.7 scale 0.935\n"
                                 "portrait 01_Vemor at 240.0 113.0 scale 1.000\n"
                                 "character selected 1 difficulty 0 state 0 seed '' front 1\n"
                                 "controllers 0 cursor 0\n"
                                 "keyconfig highlight at 480 2\n"
                                 "keyconfig key 0 ends at 400\n"
                                 "keyconfig key 1 ends at 300\n"
                                 "keyconfig device 0 cursor 0 column 0 waiting 0\n"
                                 "custom selected 36 pieces 1\n"
                                 "drawing 1 at 95 116\n"
                                 "drawing 2 at 240 120\n"
                                 "drawing 3 at 385 120\n"
                                 "save state 0 cursor 0 choice 0 drawings 01_Backdrop01.png 01_Backdrop01.png "
                                 "01_Backdrop01.png\n"
                                 "hints back 'Esc' 0 select 'Space' 0\n";
    EXPECT_EQ(DrawSettled(menus, MENU_CHARACTER), expected);
}

// The first line of each frame: where the camera settles for each screen, and the title's
// place relative to it.
TEST_F(MenuDrawTest, CameraSettlesOnEachScreensPlace)
{
    const struct
    {
        int screen;
        // The challenge screen's -216 is what ChallengeMenu::CameraY gives for rows 1 to 4, so the
        // cursor has to stand on one of them.
        const char* firstLines;
    } cases[] = {
        {MENU_TITLE, "camera 0.0 0.0 screen 1\ntitle 0 0\n"},
        {MENU_SAVE, "camera 0.0 -270.0 screen 2\ntitle 0 -270\n"},
        {MENU_GAME, "camera 0.0 -540.0 screen 3\ntitle 0 -540\n"},
        {MENU_CHALLENGE, "camera 480.0 -216.0 screen 7\ntitle 480 -216\n"},
        {MENU_OPTIONS, "camera -480.0 -1080.0 screen 10\ntitle -480 -1080\n"},
        {MENU_CONTROLLER, "camera -480.0 -1620.0 screen 11\ntitle -480 -1620\n"},
        {MENU_KEYCONFIG, "camera -480.0 -1890.0 screen 12\ntitle -480 -1890\n"},
        {MENU_CUSTOMCHALLENGE, "camera 950.0 -216.0 screen 15\ntitle 950 -216\n"},
    };
    // One set of menus serves all cases, so a camera move starts where the case before ended; the
    // longest goes from -480 -1890, the key screen, to 950 -216, the custom list.
    MenuManager& menus = Open(MENU_TITLE);
    for (const auto& c : cases)
    {
        const std::string frame = DrawSettled(menus, c.screen);
        // Cuts the frame to the expected length, so later lines do not matter here; a frame
        // shorter than that still compares unequal. The whole frame is printed on failure.
        EXPECT_EQ(frame.substr(0, std::string(c.firstLines).size()), c.firstLines) << frame;
    }
}

TEST_F(MenuDrawTest, TheTitleShowsNoHintsAndTheOtherScreensShowBoth)
{
    MenuManager& menus = Open(MENU_TITLE);
    // The number after each label is how far the hint is moved off its place: 90 on the title, 0
    // where it is shown. Settling matters here, since a hint on its way could log a value in
    // between.
    EXPECT_NE(DrawSettled(menus, MENU_TITLE).find("hints back 'Esc' 90 select 'Space' 90\n"), std::string::npos);
    EXPECT_NE(DrawSettled(menus, MENU_GAME).find("hints back 'Esc' 0 select 'Space' 0\n"), std::string::npos);
}

} // namespace
