/*
 * Checks the menu that switches special seeds on and off for the next run, from its list to its
 * keys and drawing. The layout tests parse small XML texts and compare the resulting entries
 * without opening a menu. The screen tests open the menu, unlock seeds in the slot's record,
 * rebuild the list, then drive it with key presses and frames. Three pieces of state meet there:
 * the record decides which seeds can be listed, NextRunSeeds holds the active ones, and the cursor
 * is an index into the entries. Drawing is judged by the text a draw log collects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "System/XmlDocument.h"
#include "save/PersistentGameData.h"
#include "ui/SpecialSeedsMenu.h"

namespace {

using Entry = SpecialSeedsMenu::Entry;

// The parts of an entry that the layout tests compare. The defaulted equality lets one EXPECT_EQ
// check a whole list, including its order; Y is compared exactly, which suits the whole-number
// heights used here.
struct Listed
{
    int Type;
    int SeedId;
    float Y;
    bool operator==(const Listed&) const = default;
};

// Lays the text out into the caller's layout and returns its entries cut down to Listed. Both data
// and layout are the caller's objects because the read can change the record, and tests look at
// the texts in the layout afterwards.
std::vector<Listed> Read(const char* text, PersistentGameData& data, SpecialSeedsMenu::Layout& layout)
{
    XmlDocument document;
    document.Parse(text, "seedmenu.xml");
    SpecialSeedsMenu::ReadLayout(document.Root("entryDialog"), document.Root("seedmenu"), data, layout);
    std::vector<Listed> listed;
    for (const Entry& entry : layout.Entries)
        listed.push_back({entry.Type, entry.SeedId, entry.Y});
    return listed;
}

TEST(SpecialSeedsLayoutTest, TheListHoldsTheUnlockedSeedsBetweenSingleSpacers)
{
    constexpr int S = SpecialSeedsMenu::ENTRY_SPACER;
    constexpr int R = SpecialSeedsMenu::ENTRY_RESET;
    constexpr int C = SpecialSeedsMenu::ENTRY_CONFIRM;
    constexpr int E = SpecialSeedsMenu::ENTRY_SEED;
    // Puts the awkward cases in one list: spacers around seeds that may be locked, two spacers in
    // a row, an unknown element and a spacer at the very end. Seed 3 has no implemented attribute
    // and is still listed once unlocked.
    const char* text = "<entryDialog unlock=\"Got\" enable=\"On\" />"
                       "<seedmenu><reset name=\"R\"/><spacer/><seed id=\"3\" name=\"a\"/><spacer/><spacer/>"
                       "<seed id=\"4\" name=\"b\" implemented=\"True\"/><spacer/><confirm name=\"C\"/><odd/>"
                       "<spacer/></seedmenu>";
    struct Case
    {
        const char* Name;
        std::vector<int> Unlocked;
        std::vector<Listed> Expected;
    };
    // Each Y is the sum of the heights above it: 19 for the reset entry, 6 for a spacer, 16 for a
    // seed. With only seed 4 unlocked that gives 0, 19, 19 + 6 = 25, 25 + 16 = 41 and 41 + 6 = 47.
    // Seed 3 takes no room, the spacers around it merge into one, and the spacer after the confirm
    // entry is dropped.
    const Case cases[] = {
        {"all locked", {}, {{R, 0, 0}, {S, 0, 19}, {C, 0, 25}}},
        {"one unlocked", {4}, {{R, 0, 0}, {S, 0, 19}, {E, 4, 25}, {S, 0, 41}, {C, 0, 47}}},
        {"both unlocked",
         {3, 4},
         {{R, 0, 0}, {S, 0, 19}, {E, 3, 25}, {S, 0, 41}, {E, 4, 47}, {S, 0, 63}, {C, 0, 69}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        PersistentGameData data;
        for (int id : c.Unlocked)
            data.EditRecord().SpecialSeeds[id] = 1;
        SpecialSeedsMenu::Layout layout;
        EXPECT_EQ(Read(text, data, layout), c.Expected);
        EXPECT_EQ(layout.UnlockText, "Got");
        EXPECT_EQ(layout.EnableText, "On");
    }
}

TEST(SpecialSeedsLayoutTest, ASeedNotImplementedIsNeverListedAndForgottenByAWritableSlot)
{
    struct Case
    {
        const char* Implemented;
        bool Listed;
        bool ReadOnly;
        bool KeptUnlocked;
    };
    // Either spelling of true and the number 2 count as implemented; false, yes and 0 do not. The
    // last row is a read-only slot: the seed is still left out of the list, but its unlock stays
    // in the record and the slot is not marked dirty.
    const Case cases[] = {{"true", true, false, true},  {"True", true, false, true},  {"2", true, false, true},
                          {"false", false, false, false}, {"yes", false, false, false}, {"0", false, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Implemented);
        const std::string text = std::string("<seedmenu><seed id=\"12\" name=\"x\" implemented=\"") + c.Implemented +
                                 "\"/></seedmenu>";
        PersistentGameData data;
        data.EditRecord().SpecialSeeds[12] = 1;
        data.ReadOnly = c.ReadOnly;
        // Cleared after the unlock above, so that a set flag later can only come from the read
        // itself.
        data.Dirty = false;
        SpecialSeedsMenu::Layout layout;
        layout.UnlockText = "kept";
        EXPECT_EQ(Read(text.c_str(), data, layout).size(), c.Listed ? 1u : 0u);
        EXPECT_EQ(data.GetRecord().SpecialSeeds[12] != 0, c.KeptUnlocked);
        EXPECT_EQ(data.Dirty, !c.KeptUnlocked);
        EXPECT_EQ(layout.UnlockText, "kept") << "a missing dialog keeps the texts";
    }
}

// The placeholder is replaced wherever it occurs, also twice in one name and by a number of two
// digits, and a name without it comes back unchanged.
TEST(SpecialSeedsLayoutTest, NamesShowTheNumberOfActiveSeeds)
{
    EXPECT_EQ(SpecialSeedsMenu::ExpandName("Done ({numseeds} on)", 3), "Done (3 on)");
    EXPECT_EQ(SpecialSeedsMenu::ExpandName("{numseeds}/{numseeds}", 12), "12/12");
    EXPECT_EQ(SpecialSeedsMenu::ExpandName("plain", 5), "plain");
}

// The screen opened on the built layout, with some seeds of the slot unlocked.
class SpecialSeedsMenuTest : public MenuTest
{
protected:
    // The menus reload the slot as they open, so the seeds are unlocked after.
    SpecialSeedsMenu& Open(std::initializer_list<int> unlocked)
    {
        // The base class name is needed because this fixture's own Open hides the one that takes a
        // screen.
        MenuManager& menus = MenuTest::Open(MENU_SPECIALSEED);
        for (int id : unlocked)
            m_manager->GetPersistentGameData().EditRecord().SpecialSeeds[id] = 1;
        // Rebuilds the list from the record just edited; the entries built while opening do not
        // know about these unlocks.
        menus.SpecialSeeds.Refresh();
        return menus.SpecialSeeds;
    }
    // Finds the first entry of that type and seed, or -1 if there is none. Entries that are not
    // seeds carry seed id 0, so the default finds the reset and confirm entries.
    static int IndexOf(const SpecialSeedsMenu& screen, int type, int seed = 0)
    {
        const std::vector<Entry>& entries = screen.GetEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Type == type && entries[i].SeedId == seed)
                return static_cast<int>(i);
        return -1;
    }
    // Steps the cursor down to the entry, as the player would.
    void MoveTo(const SpecialSeedsMenu& screen, int index)
    {
        // The cursor wraps, so going down reaches any entry it can stand on. The limit of 40
        // presses ends the loop for an index it can never reach, such as the -1 of a failed
        // search. The ASSERT then leaves only this helper, and the calling test runs on.
        for (int step = 0; step < 40 && screen.GetCursor() != index; ++step)
            Press(GLFW_KEY_DOWN);
        ASSERT_EQ(screen.GetCursor(), index);
    }
    Seeds& Next() { return g_MenuManager->NextRunSeeds; }
};

TEST_F(SpecialSeedsMenuTest, ConfirmingASeedSwitchesOffThoseItExcludesAndSwitchesItselfOff)
{
    SpecialSeedsMenu& screen = Open({1, 3, 41});
    Next().AddSeedEffect(1);
    Next().AddSeedEffect(3);
    MoveTo(screen, IndexOf(screen, SpecialSeedsMenu::ENTRY_SEED, 41));
    Press(GLFW_KEY_ENTER);
    EXPECT_TRUE(Next().HasSeedEffect(41));
    EXPECT_FALSE(Next().HasSeedEffect(1)) << "the two exclude each other";
    EXPECT_TRUE(Next().HasSeedEffect(3));
    // The cursor has not moved, so the second press meets the same entry, now active, and switches
    // it off.
    Press(GLFW_KEY_ENTER);
    EXPECT_FALSE(Next().HasSeedEffect(41));
    EXPECT_TRUE(Next().HasSeedEffect(3));
    EXPECT_EQ(g_MenuManager->GetScreen(), MENU_SPECIALSEED);
}

TEST_F(SpecialSeedsMenuTest, OnTheResetEntryActiveSeedsShowRedAndConfirmingSwitchesAllOff)
{
    SpecialSeedsMenu& screen = Open({3, 14, 41});
    Next().AddSeedEffect(3);
    Next().AddSeedEffect(41);
    // The colours and the key press below depend on the cursor resting on the reset entry, which
    // is where it stands after opening.
    ASSERT_EQ(screen.GetCursor(), IndexOf(screen, SpecialSeedsMenu::ENTRY_RESET));
    SeedsMenuDrawLog log;
    SeedsMenuDrawLog::Attach(&log);
    screen.Render();
    // Detached before the local log goes out of scope, so that later drawing does not write to a
    // dead object.
    SeedsMenuDrawLog::Attach(nullptr);
    // Counts each occurrence of the red in the log by searching again from one character past the
    // last hit.
    const size_t red = [&] {
        size_t count = 0;
        for (size_t at = log.Text.find("150 44 44"); at != std::string::npos; at = log.Text.find("150 44 44", at + 1))
            ++count;
        return count;
    }();
    EXPECT_EQ(red, 2u) << "the two active seeds";
    EXPECT_NE(log.Text.find("colour 189 181 179"), std::string::npos) << "14 cannot join 3: greyed further";
    Press(GLFW_KEY_ENTER);
    EXPECT_FALSE(Next().HasAnySeedEffect());
}

TEST_F(SpecialSeedsMenuTest, HoldingDownWrapsAtOnceThenRepeatsAfterThirtyFramesEveryFive)
{
    SpecialSeedsMenu& screen = Open({1, 2, 3});
    const std::vector<Entry>& entries = screen.GetEntries();
    const int last = static_cast<int>(entries.size()) - 1;
    MoveTo(screen, last);
    // The entry that many steps down from the last one, over spacers and round the end.
    const auto stepsDown = [&](int steps) {
        // Works out the expected index independently of the menu: each step moves on at least
        // once, then past spacers, and the modulo turns the index after the last entry into 0.
        int index = last;
        while (steps-- > 0)
            do
                index = (index + 1) % static_cast<int>(entries.size());
            while (entries[static_cast<size_t>(index)].Type == SpecialSeedsMenu::ENTRY_SPACER);
        return index;
    };
    struct Case
    {
        int Frames;
        int Moves;
    };
    // The moves fall on held frames 1, 31, 36 and 41. From frame 31 on the count is 2 + (frames -
    // 31) / 5 rounded down, so 35 frames still give 2 and 36 give 3.
    const Case cases[] = {{1, 1}, {30, 1}, {31, 2}, {35, 2}, {36, 3}, {41, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Frames);
        // The case before left the cursor elsewhere, and stepsDown counts from the last entry.
        MoveTo(screen, last);
        Frames(2);
        Hold(GLFW_KEY_DOWN, c.Frames);
        EXPECT_EQ(screen.GetCursor(), stepsDown(c.Moves));
    }
    EXPECT_EQ(stepsDown(1), 0) << "past the last entry comes the first";
}

TEST_F(SpecialSeedsMenuTest, ForgettingTheLastSeedLeavesTheCursorOnTheNewLastEntry)
{
    SpecialSeedsMenu& screen = Open({2, 41});
    Next().AddSeedEffect(41);
    const int last = static_cast<int>(screen.GetEntries().size()) - 1;
    // The test needs the seed to be the final entry, so that forgetting it leaves the old cursor
    // index past the end of the list.
    ASSERT_EQ(last, IndexOf(screen, SpecialSeedsMenu::ENTRY_SEED, 41));
    MoveTo(screen, last);
    // Q and E must already be down when Tab arrives, so both get a frame of their own first.
    // Forgetting clears the unlock in the record and also switches the seed off for the next run.
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_Q, GLFW_PRESS);
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_E, GLFW_PRESS);
    Frames(1);
    Press(GLFW_KEY_TAB);
    // The input manager is global, so keys left down here would carry over into later tests.
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_Q, GLFW_RELEASE);
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_E, GLFW_RELEASE);
    EXPECT_EQ(m_manager->GetPersistentGameData().GetRecord().SpecialSeeds[41], 0);
    EXPECT_FALSE(Next().HasSeedEffect(41));
    EXPECT_EQ(IndexOf(screen, SpecialSeedsMenu::ENTRY_SEED, 41), -1);
    EXPECT_EQ(screen.GetCursor(), static_cast<int>(screen.GetEntries().size()) - 1);
    EXPECT_NE(screen.GetEntries().back().Type, SpecialSeedsMenu::ENTRY_SPACER);
}

TEST_F(SpecialSeedsMenuTest, TheCameraKeepsALowCursorEntryOnThePage)
{
    SpecialSeedsMenu& screen = Open({1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15});
    for (int index : {IndexOf(screen, SpecialSeedsMenu::ENTRY_SEED, 1), IndexOf(screen, SpecialSeedsMenu::ENTRY_SEED, 15)})
    {
        MoveTo(screen, index);
        const float y = screen.GetEntries()[static_cast<size_t>(index)].Y;
        // The page moves up only by what the entry's Y plus 82 exceeds 135. An entry at 53 or less
        // leaves it at -810, while one at 100 would give -810 - 47 = -857.
        EXPECT_FLOAT_EQ(g_MenuManager->GetScreenPosition(MENU_SPECIALSEED).Y, -810.0f - std::max(0.0f, y + 82.0f - 135.0f))
            << "entry at " << y;
    }
}

TEST_F(SpecialSeedsMenuTest, TheGarblingSeedGarblesForTwentyNineFramesOnly)
{
    SpecialSeedsMenu& screen = Open({9});
    Next().AddSeedEffect(9);
    Frames(1);
    EXPECT_EQ(screen.GetGarbleFrames(), 1);
    const auto names = [&screen] {
        SeedsMenuDrawLog log;
        SeedsMenuDrawLog::Attach(&log);
        screen.Render();
        SeedsMenuDrawLog::Attach(nullptr);
        std::string shown;
        // Cuts out each drawn name, from its "seed entry " prefix up to the " at " before its
        // position, and puts one on each line.
        for (size_t at = log.Text.find("seed entry "); at != std::string::npos; at = log.Text.find("seed entry ", at + 1))
            shown += log.Text.substr(at, log.Text.find(" at ", at) - at) + "\n";
        return shown;
    };
    const std::string garbled = names();
    Frames(40);
    // After 41 frames with the seed active the counter stands at 30: it stops there, and at that
    // value the names are drawn plain.
    EXPECT_EQ(screen.GetGarbleFrames(), 30);
    const std::string after = names();
    Next().RemoveSeedEffect(9);
    Frames(1);
    EXPECT_EQ(screen.GetGarbleFrames(), 0);
    // The line break at the end makes the match cover the name to its last character.
    const std::string plain = "seed entry GARBLED NAMES\n";
    EXPECT_EQ(garbled.find(plain), std::string::npos) << garbled;
    EXPECT_NE(after.find(plain), std::string::npos) << "plain again once the garbling ends: " << after;
}

TEST_F(SpecialSeedsMenuTest, TheCharacterScreenOpensItOnlyWithASeedUnlockedAndBackReturns)
{
    MenuManager& menus = MenuTest::Open(MENU_CHARACTER);
    Press(GLFW_KEY_Q);
    EXPECT_EQ(menus.GetScreen(), MENU_CHARACTER);
    m_manager->GetPersistentGameData().EditRecord().SpecialSeeds[5] = 1;
    Press(GLFW_KEY_Q);
    ASSERT_EQ(menus.GetScreen(), MENU_SPECIALSEED);
    // No Refresh is called here, so finding seed 5 shows that entering the screen rebuilds the
    // list itself.
    EXPECT_NE(IndexOf(menus.SpecialSeeds, SpecialSeedsMenu::ENTRY_SEED, 5), -1) << "read afresh on entering";
    Press(GLFW_KEY_ESCAPE);
    EXPECT_EQ(menus.GetScreen(), MENU_CHARACTER);
    Press(GLFW_KEY_Q);
    ASSERT_EQ(menus.GetScreen(), MENU_SPECIALSEED);
    // The confirm entry is the second way back, next to Escape.
    MoveTo(menus.SpecialSeeds, IndexOf(menus.SpecialSeeds, SpecialSeedsMenu::ENTRY_CONFIRM));
    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(menus.GetScreen(), MENU_CHARACTER);
}

} // namespace
