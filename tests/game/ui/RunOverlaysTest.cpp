/*
 * Checks the calculations behind the pause and death screens through their static functions,
 * without opening either screen. The pause part turns player stats into small levels and moves the
 * item list's scroll position over entries that may be gone. The death part maps stages and player
 * types to icon frames and picks the killer's portrait from an entity configuration written to a
 * temporary folder. The tests are tables of input and expected result, so a new rule mostly means
 * a new row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TempDir.h"
#include "entity/EntityConfig.h"
#include "player/PlayerStats.h"
#include "ui/DeathScreen.h"
#include "ui/PauseScreen.h"

namespace {

TEST(PauseScreenTest, StatisticsBecomeLevelsOneToSeven)
{
    PlayerStats base;
    base.MoveSpeed = 1.0f;
    base.MaxFireDelay = 10;
    base.Damage = 3.5f;
    base.ShotSpeed = 1.0f;
    base.TearFallingSpeed = 0.2f;
    base.TearHeight = -23.75f;
    base.Luck = 0.0f;
    struct Case
    {
        const char* Name;
        void (*Change)(PlayerStats&);
        int Levels[PauseScreen::kStatCount];
    };
    // Each row changes one stat of the base, so one level at most differs from the first row. Fire
    // delay runs the other way round: 10 gives level 1, 7 gives 2 and 2 gives 7. Damage 0 and 100
    // show the limits 1 and 7, and luck 3.9 gives 3.
    const Case cases[] = {
        {"a fresh character", [](PlayerStats&) {}, {2, 1, 2, 2, 2, 1}},
        {"speed 2.0", [](PlayerStats& s) { s.MoveSpeed = 2.0f; }, {4, 1, 2, 2, 2, 1}},
        {"fire delay 2", [](PlayerStats& s) { s.MaxFireDelay = 2; }, {2, 7, 2, 2, 2, 1}},
        {"fire delay 7", [](PlayerStats& s) { s.MaxFireDelay = 7; }, {2, 2, 2, 2, 2, 1}},
        {"damage 0", [](PlayerStats& s) { s.Damage = 0.0f; }, {2, 1, 1, 2, 2, 1}},
        {"damage 100", [](PlayerStats& s) { s.Damage = 100.0f; }, {2, 1, 7, 2, 2, 1}},
        {"shot speed 1.3", [](PlayerStats& s) { s.ShotSpeed = 1.3f; }, {2, 1, 2, 4, 2, 1}},
        {"luck 3.9", [](PlayerStats& s) { s.Luck = 3.9f; }, {2, 1, 2, 2, 2, 3}},
        {"negative luck", [](PlayerStats& s) { s.Luck = -2.0f; }, {2, 1, 2, 2, 2, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        PlayerStats stats = base;
        c.Change(stats);
        // Starts at zero, which is no valid level, so an entry left unwritten fails the
        // comparison.
        int levels[PauseScreen::kStatCount] = {};
        PauseScreen::ComputeStatLevels(stats, levels);
        EXPECT_EQ(std::vector<int>(levels, levels + 6), std::vector<int>(c.Levels, c.Levels + 6));
    }
}

TEST(PauseScreenTest, TheItemListScrollsOverHeldEntriesOnly)
{
    const std::vector<bool> full24(24, true);
    EXPECT_EQ(PauseScreen::ScrollForward(0, full24), 0) << "24 items fit: no step";
    EXPECT_EQ(PauseScreen::LastScroll(0, full24), 0);

    const std::vector<bool> full25(25, true);
    EXPECT_GT(PauseScreen::LastScroll(0, full25), 0) << "the lower arrow shows";
    // A step passes four held entries, here 0 to 3.
    const int scrolled = PauseScreen::ScrollForward(0, full25);
    EXPECT_EQ(scrolled, 4);
    EXPECT_LE(PauseScreen::LastScroll(scrolled, full25), scrolled) << "one step hides the arrow";
    EXPECT_EQ(PauseScreen::ScrollBack(scrolled, full25), 0);

    // The second and third newest entries were given away.
    std::vector<bool> gaps(30, true);
    gaps[1] = gaps[2] = false;
    // Entries 1 and 2 are not held, so the four passed are 0, 3, 4 and 5, which ends at 6. Going
    // back from 9 passes 8, 7, 6 and 5 and meets no gap.
    EXPECT_EQ(PauseScreen::ScrollForward(0, gaps), 6);
    EXPECT_EQ(PauseScreen::ScrollBack(6, gaps), 0);
    EXPECT_EQ(PauseScreen::ScrollBack(9, gaps), 5);
}

TEST(DeathScreenTest, FloorAndCharacterIcons)
{
    // Stages 1 to 8 share an icon in pairs. After that the order breaks: 9 has icon 5, while 10
    // and 11 share 4. Stages 0 and 13 have none, given as -1.
    const std::pair<int, int> floors[] = {{0, -1}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 3},
                                          {8, 3},  {9, 5}, {10, 4}, {11, 4}, {12, 6}, {13, -1}};
    for (const auto& [stage, icon] : floors)
        EXPECT_EQ(DeathScreen::FloorIcon(stage), icon) << "stage " << stage;
    // Type 12 reuses icon 3, so later types are one behind their number; 16 and 17 share 15, which
    // puts 18 two behind.
    const std::pair<int, int> characters[] = {{0, 0}, {3, 3}, {11, 11}, {12, 3}, {13, 12},
                                              {15, 14}, {16, 15}, {17, 15}, {18, 16}};
    for (const auto& [type, icon] : characters)
        EXPECT_EQ(DeathScreen::CharacterIcon(type), icon) << "player type " << type;
}

TEST(DeathScreenTest, TheKillerPortraitComesFromItsConfigurationItsSpawnerOrTheCause)
{
    TempDir dir;
    dir.WriteFile("entities2.xml", R"(<entities anm2root="gfx/" version="5">
  <entity id="10" variant="0" name="walker" portrait="12" />
  <entity id="20" variant="0" name="big one" boss="true" portrait="40" />
  <entity id="237" variant="0" name="never a boss portrait" boss="true" portrait="41" />
  <entity id="9" variant="0" name="shot" />
</entities>)");
    EntityConfig config;
    ASSERT_TRUE(config.Load((dir / "entities2.xml").c_str(), false));
    struct Case
    {
        const char* Name;
        DeathScreen::Killer Killer;
        int Frame;
        bool Boss;
    };
    // The killer's own portrait comes first, then its spawner's, then the cause flags, and frame
    // 149 when nothing fits. The last row shows that a spawner without a configuration entry ends
    // at 149 even though flag 0x80 alone would give 65. Flags go by list order, not by bit value
    // alone: 0x80 with 0x2 gives 66, the frame of 0x2.
    const Case cases[] = {
        {"a monster", {10, 0, 0, 0, 0}, 12, false},
        {"a boss", {20, 0, 0, 0, 0}, 40, true},
        {"type 237 stays on the monster layer", {237, 0, 0, 0, 0}, 41, false},
        {"a shot without portrait falls to its spawner", {9, 0, 20, 0, 0}, 40, true},
        {"a bomb", {4, 0, 0, 0, 0x80}, 65, false},
        {"a cause flag", {0, 0, 0, 0, 0x200}, 67, false},
        {"the first flag of the list wins", {0, 0, 0, 0, 0x80 | 0x2}, 66, false},
        {"flag 0x4", {0, 0, 0, 0, 0x4}, 65, false},
        {"nothing known", {0, 0, 0, 0, 0x8}, 149, false},
        {"an unknown spawner", {9, 0, 55, 0, 0x80}, 149, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const DeathScreen::Portrait portrait = DeathScreen::ChoosePortrait(config, c.Killer);
        EXPECT_EQ(portrait.Frame, c.Frame);
        EXPECT_EQ(portrait.Boss, c.Boss);
    }
}

} // namespace
