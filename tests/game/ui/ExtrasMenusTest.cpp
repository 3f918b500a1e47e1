/*
 * Plays the endings screen and the mods screen by key presses and checks the cursor, the cutscene
 * asked of the Manager and the marker files left on disk. The mod tests write a small mod folder
 * and scan it into the global mod list before the menu opens, so the screen has two entries to
 * work on. The neighbour, paper and scroll rules are static functions of the menus and are checked
 * from tables without a menu open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "MenuFixture.h"
#include "TempDir.h"
#include "app/Options.h"
#include "mods/ModManager.h"
#include "save/PersistentGameData.h"

namespace {

class ExtrasMenusTest : public MenuTest
{
protected:
    void TearDown() override
    {
        // The mod list is global and outlives the fixture, so the entries scanned here must go
        // before the next test.
        g_ModManager.ClearMods();
        MenuTest::TearDown();
    }
    // Two mods in a folder of their own, scanned into the program's mod list.
    void AddMods()
    {
        for (const char* name : {"alpha", "beta"})
            m_mods.WriteFile(std::string(name) + "/metadata.xml",
                             std::string("<metadata><name>") + name + "</name><directory>" + name +
                                 "</directory></metadata>");
        // Emptied first, so that the count of two below covers this folder alone.
        g_ModManager.ClearMods();
        g_ModManager.ScanMods(m_mods.Path(), true);
        ASSERT_EQ(g_ModManager.GetMods().size(), 2u);
    }
    bool Marked(const char* mod) const { return std::filesystem::exists(m_mods / (std::string(mod) + "/disable.it")); }
    // The index is a cutscene number, as CutsceneOfLayer returns it, and not a cursor entry.
    void Watch(int cutscene) { m_manager->GetPersistentGameData().EditRecord().Cutscenes[cutscene] = 1; }
    // Confirm pressed for one frame: the request is seen before the Manager carries it out.
    void Confirm()
    {
        ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_ENTER, GLFW_PRESS);
        m_manager->Update();
        ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_ENTER, GLFW_RELEASE);
    }

    // GoogleTest builds a new fixture for each test, so the markers one test writes are not there
    // for the next.
    TempDir m_mods;
};

TEST_F(ExtrasMenusTest, EndingEntriesMapToTheirCutscenesAndNeighbours)
{
    // Left and right do not always undo each other: entries 9 and 10 both go right to 17, and 10
    // and 11 both go left to 3. The ends wrap, with 0 going left to 21 and 21 going right to 0.
    const struct
    {
        int Entry;
        int Cutscene;
        int Right;
        int Left;
    } cases[] = {{0, 3, 7, 21}, {6, 2, 13, 20}, {9, 11, 17, 2}, {10, 12, 17, 3}, {11, 13, 18, 3},
                 {15, 17, 1, 8}, {20, 23, 6, 13}, {21, 22, 0, 14}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Entry);
        EXPECT_EQ(EndingsMenu::CutsceneOfLayer(EndingsMenu::LayerOfEntry(c.Entry)), c.Cutscene);
        EXPECT_EQ(EndingsMenu::RightOf(c.Entry), c.Right);
        EXPECT_EQ(EndingsMenu::LeftOf(c.Entry), c.Left);
    }
    // The fallback 3 is also the cutscene of entry 0.
    EXPECT_EQ(EndingsMenu::CutsceneOfLayer(6), 3) << "a layer without an entry";
    EXPECT_EQ(EndingsMenu::CutsceneOfLayer(25), 3);
}

TEST_F(ExtrasMenusTest, AWatchedEndingPlaysAgainAndAnUnwatchedOneRefuses)
{
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_CUTSCENE);
    Frames(1);
    Press(GLFW_KEY_UP);
    ASSERT_EQ(menus.Endings.GetCursor(), 21) << "up from the first entry wraps to the last";
    Confirm();
    EXPECT_TRUE(Played(187));
    EXPECT_EQ(m_manager->GetRequestedCutscene(), -1);
    Frames(1);

    // Entry 21 under the cursor stands for cutscene 22, so this is the record that lets the second
    // Confirm through.
    Watch(22);
    Confirm();
    EXPECT_EQ(m_manager->GetRequestedCutscene(), 22);
}

TEST_F(ExtrasMenusTest, EndingsCursorWrapsDownAndBackReturnsToTheStats)
{
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_CUTSCENE);
    Press(GLFW_KEY_RIGHT);
    EXPECT_EQ(menus.Endings.GetCursor(), 7);
    // The first press goes back from 7 to 0, the second wraps from 0 to 21.
    Press(GLFW_KEY_LEFT);
    Press(GLFW_KEY_LEFT);
    EXPECT_EQ(menus.Endings.GetCursor(), 21);
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.Endings.GetCursor(), 0);
    Press(GLFW_KEY_ESCAPE);
    EXPECT_EQ(menus.GetScreen(), MENU_STATS);
}

TEST_F(ExtrasMenusTest, AModIsSwitchedByItsMarkerAndTheChoiceHoldsForTheNextScan)
{
    AddMods();
    m_manager->GetOptions().EnableMods = 1;
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_MODS);
    Press(GLFW_KEY_ENTER);
    EXPECT_FALSE(g_ModManager.GetMods()[0]->Selected);
    EXPECT_TRUE(Marked("alpha"));
    EXPECT_TRUE(menus.Mods.HasChanged());
    Press(GLFW_KEY_DOWN);
    Press(GLFW_KEY_ENTER);
    Press(GLFW_KEY_ENTER);
    EXPECT_FALSE(Marked("beta")) << "off and on again leaves no marker";
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.Mods.GetCursor(), 0) << "down from the last mod wraps";
    Press(GLFW_KEY_UP);
    EXPECT_EQ(menus.Mods.GetCursor(), 1);

    // A second manager shares no memory with the global one, so what it reports can come only from
    // the folder: alpha is off by its disable.it, beta is on without one.
    ModManager restarted;
    restarted.ScanMods(m_mods.Path(), true);
    ASSERT_EQ(restarted.GetMods().size(), 2u);
    EXPECT_FALSE(restarted.GetMods()[0]->Selected);
    EXPECT_TRUE(restarted.GetMods()[1]->Selected);
    restarted.ClearMods();
}

TEST_F(ExtrasMenusTest, WithModsSwitchedOffOnlyTheTabKeyActs)
{
    AddMods();
    m_manager->GetOptions().EnableMods = 0;
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_MODS);
    // Both keys would act on alpha or the cursor if mods were on; here neither leaves a trace.
    Press(GLFW_KEY_ENTER);
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.Mods.GetCursor(), 0);
    EXPECT_FALSE(Marked("alpha"));
    EXPECT_FALSE(menus.Mods.HasChanged());
    Press(GLFW_KEY_TAB);
    EXPECT_EQ(m_manager->GetOptions().EnableMods, 1);
    EXPECT_TRUE(menus.Mods.HasChanged());
}

TEST_F(ExtrasMenusTest, ModsPaperAndScrollFollowTheListLength)
{
    const std::pair<int, int> segments[] = {{0, 1}, {1, 1}, {2, 2}, {40, 32}};
    for (const auto& [mods, count] : segments)
        EXPECT_EQ(ModsMenu::SegmentCount(mods), count) << mods << " mods";
    // With ten mods the list rests at -216 up to cursor 4, then moves 25 for each of the cursors
    // 5, 6 and 7, and stays at -291 from there to the last.
    const struct
    {
        int Cursor;
        int Mods;
        float Y;
    } scrolls[] = {{0, 10, -216}, {4, 10, -216}, {5, 10, -241}, {6, 10, -266}, {7, 10, -291}, {9, 10, -291}};
    for (const auto& c : scrolls)
        EXPECT_EQ(ModsMenu::ScrollY(c.Cursor, c.Mods), c.Y) << "cursor " << c.Cursor;
}

} // namespace
