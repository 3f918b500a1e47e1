/*
 * Checks the list-like menus: how the game menu, the challenge lists and the controller list move,
 * wrap, skip locked or empty places and answer a confirm. Key presses go in through the fixture,
 * and the result is read from the menu object, the Manager's run start request or the draw log.
 * Camera positions, paper pieces, shortened names and completion marks come from static functions,
 * which are called directly with chosen values. Entering the game menu puts its cursor back on new
 * run, so screen changes within a test matter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "MenuFixture.h"
#include "animation/AnmLayerFrame.h"
#include "ui/MenuDrawLog.h"
#include "save/PersistentGameData.h"
#include "ui/CompletionWidget.h"

namespace {

class ListMenusTest : public MenuTest
{
};

// Down held from new run: at once, then at 50 and every 10 after; continue is skipped.
TEST_F(ListMenusTest, GameMenuRepeatsAHeldDirectionAndSkipsAnEmptyContinue)
{
    const struct
    {
        // Frame 1 moves at once, 51 adds the first repeat and 61 the second; 50 is the last frame
        // before a repeat.
        int frames;
        int cursor;
    } cases[] = {{1, GameMenu::ENTRY_CHALLENGES}, {50, GameMenu::ENTRY_CHALLENGES}, {51, GameMenu::ENTRY_MODS},
                 {61, GameMenu::ENTRY_STATS}};
    for (const auto& c : cases)
    {
        MenuManager& menus = Open(MENU_SAVE);
        menus.SetScreen(MENU_GAME);
        ASSERT_EQ(menus.Game.GetCursor(), GameMenu::ENTRY_NEW_RUN);
        Hold(GLFW_KEY_DOWN, c.frames);
        EXPECT_EQ(menus.Game.GetCursor(), c.cursor) << c.frames << " frames held";
    }
    MenuManager& menus = *g_MenuManager;
    menus.SetScreen(MENU_SAVE);
    menus.SetScreen(MENU_GAME);
    Press(GLFW_KEY_UP);
    EXPECT_EQ(menus.Game.GetCursor(), GameMenu::ENTRY_OPTIONS) << "up from new run wraps to options";
    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(menus.GetScreen(), MENU_OPTIONS);
}

TEST_F(ListMenusTest, ChallengeCursorWrapsAndSkipsLockedChallenges)
{
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_CHALLENGE);
    const int first = menus.Challenge.GetSelected();
    EXPECT_EQ(first, 1);
    Press(GLFW_KEY_UP);
    const int last = menus.Challenge.GetSelected();
    EXPECT_TRUE(m_manager->ChallengePrerequisitesMet(last, m_manager->GetPersistentGameData()));
    for (int id = last + 1; id <= 35; ++id)
        EXPECT_FALSE(m_manager->ChallengePrerequisitesMet(id, m_manager->GetPersistentGameData()))
            << "challenge " << id << " was skipped";
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.Challenge.GetSelected(), 1) << "down from the last unlocked one wraps to 1";
}

TEST_F(ListMenusTest, ChallengeCameraFollowsTheCursorBetweenRowsFiveAndThirtyTwo)
{
    // The camera moves 22 a row and stops at both ends: row 5 gives -216 - 22 = -238, row 20 gives
    // -216 - 16 x 22 = -568, and from row 33 on it stays at -854.
    const struct
    {
        int selected;
        float y;
    } cases[] = {{1, -216}, {4, -216}, {5, -238}, {20, -568}, {32, -832}, {33, -854}, {35, -854}};
    for (const auto& c : cases)
        EXPECT_EQ(ChallengeMenu::CameraY(c.selected), c.y) << "row " << c.selected;
}

// Each challenge's name is written on its own row of the sheet: inside the cursor's ring of that
// row, above its rule, left of its lock; a locked one shows question marks.
TEST_F(ListMenusTest, EachChallengeNameSitsOnItsRowBetweenTheCursorRingAndTheRule)
{
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_CHALLENGE);
    MenuDrawLog log;
    MenuDrawLog::Attach(&log);
    menus.Render();
    MenuDrawLog::Attach(nullptr);
    ANM2 sheet;
    ASSERT_TRUE(sheet.Load("gfx/ui/main menu/ChallengeMenu.anm2"));
    sheet.Play("Idle", true);
    constexpr int kCursor = 2, kLock = 13, kRule = 14;
    constexpr float kTextHeight = 12.0f;
    const struct
    {
        int row;
        const char* name;
        float y;
    } rows[] = {{1, "Lantern Walk", -120}, {2, "Bare Hands", -98}, {4, "???", -54}, {35, "???", 628}};
    for (const auto& r : rows)
    {
        char line[96];
        std::snprintf(line, sizeof(line), "challenge row %d '%s' at 92 %.0f\n", r.row, r.name, r.y);
        EXPECT_NE(log.Text.find(line), std::string::npos) << line << log.Text;
        // Rows count from 1 and a layer's frames from 0, hence row - 1. The frame is returned by
        // value, so the three boxes do not depend on later changes to the sheet, and a missing
        // layer fails the test without a null being read.
        const auto box = [&](int layer) {
            sheet.SetLayerFrame(layer, r.row - 1);
            const AnmLayerFrame* frame = sheet.MainAnimation.GetLayerFrame(layer);
            EXPECT_NE(frame, nullptr) << "layer " << layer << " row " << r.row;
            return frame != nullptr ? *frame : AnmLayerFrame{};
        };
        const AnmLayerFrame ring = box(kCursor);
        const AnmLayerFrame rule = box(kRule);
        const AnmLayerFrame lock = box(kLock);
        EXPECT_LT(ring.XPosition, 92.0f) << r.row;
        EXPECT_LE(ring.YPosition, r.y) << r.row;
        EXPECT_GE(ring.YPosition + ring.Height, r.y + kTextHeight) << r.row;
        EXPECT_GE(rule.YPosition, r.y + kTextHeight) << r.row << ": the rule runs under the name";
        EXPECT_LE(rule.YPosition, ring.YPosition + ring.Height) << r.row;
        EXPECT_GE(lock.YPosition, ring.YPosition) << r.row;
        EXPECT_GT(lock.XPosition, 92.0f + 150.0f) << r.row << ": the lock stands at the row's end";
    }
}

TEST_F(ListMenusTest, ConfirmedChallengeStartsWithAFreshCustomSeed)
{
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_CHALLENGE);
    Press(GLFW_KEY_ENTER);
    EXPECT_TRUE(menus.FadingOut);
    // The request may come some frames after the fade begins, so frames are stepped until it is
    // pending, 60 at most.
    for (int frame = 0; frame < 60 && !m_manager->GetRunStartRequest().pending; ++frame)
        Frames(1);
    ASSERT_TRUE(m_manager->GetRunStartRequest().pending);
    EXPECT_EQ(m_manager->GetRunStartRequest().challenge, 1);
    EXPECT_TRUE(m_manager->GetRunStartRequest().seeds.IsCustomRun());
    EXPECT_NE(m_manager->GetRunStartRequest().seeds.GetStartSeed(), 0u);
}

TEST_F(ListMenusTest, CustomListWithoutModChallengesRefusesAndWrapsOnItsOnlyPlace)
{
    // A count of 36 covers the ids up to 35 and means that no mod adds one; the custom list begins
    // at 36 and is empty here.
    ASSERT_EQ(m_manager->GetChallengeCount(), 36);
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_CHALLENGE);
    Press(GLFW_KEY_TAB);
    ASSERT_EQ(menus.GetScreen(), MENU_CUSTOMCHALLENGE);
    Press(GLFW_KEY_ENTER);
    EXPECT_TRUE(Played(187));
    EXPECT_FALSE(menus.FadingOut);
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.CustomChallenge.GetSelected(), 36);
    Press(GLFW_KEY_UP);
    EXPECT_EQ(menus.CustomChallenge.GetSelected(), 35);
}

TEST_F(ListMenusTest, CustomPaperGrowsWithTheListAndLooksTheSameEveryFrame)
{
    // The argument is the count of all challenges: 36 leaves the custom list empty and still gives
    // one piece, 40 holds four custom ones and gives four.
    EXPECT_EQ(ChallengeMenuCustom::PaperPieces(36), 1);
    EXPECT_EQ(ChallengeMenuCustom::PaperPieces(40), 4);
    int first[8];
    int second[8];
    // Two separate calls have to agree, so the sequence cannot depend on an earlier call;
    // otherwise the paper would change from frame to frame.
    ChallengeMenuCustom::PieceSequence(8, first);
    ChallengeMenuCustom::PieceSequence(8, second);
    EXPECT_EQ(std::memcmp(first, second, sizeof(first)), 0);
    // The state 12345 stepped by the shifts 5, 9, 7 gives 6522683, 3235131964, 1664229950, 925071093.
    EXPECT_EQ(first[0], 4);
    // The expected pieces equal the state's remainder by 5, plus 1: 3235131964 leaves 4, so piece
    // 5, and 1664229950 leaves 0, so piece 1.
    EXPECT_EQ(first[1], 5);
    EXPECT_EQ(first[2], 1);
    EXPECT_EQ(first[3], 4);
    EXPECT_EQ(ChallengeMenuCustom::CameraY(40, 56), -216.0f);
    EXPECT_EQ(ChallengeMenuCustom::CameraY(45, 56), -341.0f);
}

TEST_F(ListMenusTest, ControllerNamesAreCutAfterSixteenCharacters)
{
    // The name of 18 characters is kept whole. At 19, the first 16 are kept and two dots added,
    // which makes 18 again, so a shown name never outgrows the longest uncut one.
    const struct
    {
        const char* name;
        const char* shown;
    } cases[] = {{"Keyboard", "Keyboard"},
                 {"Eighteen chars pad", "Eighteen chars pad"},
                 {"Nineteen chars pads", "Nineteen chars p.."}};
    for (const auto& c : cases)
    {
        char shown[ControllerSelectMenu::kNameSize];
        ControllerSelectMenu::ShortenName(c.name, shown);
        EXPECT_STREQ(shown, c.shown);
    }
}

TEST_F(ListMenusTest, ControllerListNamesTheKeyboardAndOpensItsKeys)
{
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_OPTIONS);
    Press(GLFW_KEY_ENTER);
    ASSERT_EQ(menus.GetScreen(), MENU_CONTROLLER);
    EXPECT_EQ(menus.ControllerSelect.GetEntryCount(), 1);
    EXPECT_EQ(menus.ControllerSelect.GetEntry(0).Device, 0);
    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(menus.GetScreen(), MENU_KEYCONFIG);
    EXPECT_EQ(menus.ActiveDevice, 0);
}

TEST_F(ListMenusTest, CompletionMarksReadTheColumnOfThePlayerType)
{
    PersistentGameData data;
    // A counter of 2 is a mark won on hard, 1 on normal; only the column of player type 3 is
    // filled.
    data.EditRecord().Counters[PersistentGameData::GetCompletionCounterIndex(27, 3)] = 2;
    data.EditRecord().Counters[PersistentGameData::GetCompletionCounterIndex(173, 3)] = 1;
    int marks[CompletionWidget::kKindCount];
    EXPECT_EQ(CompletionWidget::ReadMarks(data, 3, marks), 2);
    EXPECT_EQ(marks[1], 2) << "the first kind shows on layer 1, hard";
    EXPECT_EQ(marks[0], 1) << "the last kind shows on layer 0, normal";
    EXPECT_EQ(marks[5], 0);
    EXPECT_EQ(CompletionWidget::ReadMarks(data, 18, marks), 0) << "a mod's character has no marks";
    // Type 2 has its own column, left empty here, so the marks of type 3 must not show.
    EXPECT_EQ(CompletionWidget::ReadMarks(data, 2, marks), 0);
}

} // namespace
