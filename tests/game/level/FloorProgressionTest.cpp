/*
 * Checks the rules that carry a run from floor to floor: which stage and type come next, which
 * curses a floor gets, what it is called and which rooms the map effects mark. The progression and
 * curse tests work on a bare Level: they set its stage, pass in FloorGenerationInputs and read the
 * result back. The naming fixture loads small XML files that it writes itself, while the map
 * fixture builds one floor from the bundled rooms. Both fixtures use the global file manager and
 * clear it before and after each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "FloorText.h"
#include "RequireContent.h"
#include "Filesys/FileManager.h"
#include "TempDir.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

namespace {

// Stage seeds that are odd keep every stage at type 0.
FloorGenerationInputs PlainInputs()
{
    // The value 1 is divisible by neither 2 nor 3, the two divisors that can select another type.
    // Tests change single fields of the returned copy.
    FloorGenerationInputs inputs;
    inputs.StageSeeds.fill(1);
    return inputs;
}

// Starts from a new level on each call, with type 3 for difficulty 2 and above and type 0
// otherwise. Curses are set before the step because a labyrinth makes it longer.
int32_t NextStage(int32_t stage, const FloorGenerationInputs& inputs, uint32_t curses = 0)
{
    Level level;
    level.SetStage(stage, inputs.Difficulty >= 2 ? 3 : 0);
    level.SetCurses(curses);
    level.SetNextStage(inputs);
    return level.GetStage();
}

TEST(FloorProgressionTest, NextStageTables)
{
    struct Case
    {
        int32_t Challenge;
        int32_t Difficulty;
        uint32_t Curses;
        int32_t Stage;
        int32_t Next;
        bool Wrong;
    };
    // Despite its name, this is the labyrinth curse and not kCurseMaze.
    const uint32_t maze = Level::kCurseLabyrinth;
    // In a plain run 8 leads to 10, passing over 9, and 11 and 12 stay where they are. Challenge
    // 31 runs downwards, from 0 to 11 and on to 1, where it stays. From difficulty 2 the last
    // stage is 7. A labyrinth covers two stages, so 1 leads to 3, and 7 leads to 10 because the 8
    // it would reach is passed as well. On the even stage 2 it has no effect.
    const Case cases[] = {
        {0, 0, 0, 0, 1, false},     {0, 0, 0, 1, 2, false},     {0, 0, 0, 7, 8, false},   {0, 0, 0, 8, 10, false},
        {0, 0, 0, 9, 10, false},    {0, 0, 0, 10, 11, false},   {0, 0, 0, 11, 11, false}, {0, 0, 0, 12, 12, false},
        {0, 0, 0, 13, 0, true},     {31, 0, 0, 0, 11, false},   {31, 0, 0, 1, 1, false},  {31, 0, 0, 2, 1, false},
        {31, 0, 0, 3, 2, false},    {31, 0, 0, 8, 7, false},    {31, 0, 0, 10, 8, false}, {31, 0, 0, 11, 10, false},
        {31, 0, 0, 9, 10, true},    {31, 0, 0, 12, 12, true},   {0, 2, 0, 0, 1, false},   {0, 2, 0, 6, 7, false},
        {0, 3, 0, 7, 7, false},     {0, 2, 0, 8, 0, true},      {0, 0, maze, 1, 3, false}, {0, 0, maze, 5, 7, false},
        {0, 0, maze, 7, 10, false}, {0, 0, maze, 2, 3, false},  {0, 2, maze, 3, 5, false},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps the message of one wrong stage from counting for the
        // next.
        CapturedLog log;
        FloorGenerationInputs inputs = PlainInputs();
        inputs.Challenge = c.Challenge;
        inputs.Difficulty = c.Difficulty;
        EXPECT_EQ(NextStage(c.Stage, inputs, c.Curses), c.Next)
            << "challenge " << c.Challenge << " difficulty " << c.Difficulty << " stage " << c.Stage;
        EXPECT_EQ(log.Contains("Wrong Stage"), c.Wrong) << c.Stage;
    }
}

TEST(FloorProgressionTest, NextStageTypes)
{
    struct Case
    {
        int32_t Stage;
        uint32_t Seed;
        int32_t Achievement;
        int32_t Challenge;
        bool AltRoute;
        int32_t Type;
    };
    const Case cases[] = {
        {0, 2, 86, 0, false, 1},   // stage 1, even seed, its achievement
        {0, 2, 0, 0, false, 0},    // stage 1 without it
        {0, 3, 86, 0, false, 0},   // odd seed
        {6, 2, 0, 0, false, 1},    // stage 7 needs none
        {0, 6, 342, 0, false, 2},  // seed divisible by 3 with the second achievement
        {0, 9, 342, 0, false, 2},  // even when odd
        {8, 9, 345, 0, false, 0},  // stage 10 is decided by the route flag
        {8, 9, 0, 0, true, 1},
        {8, 9, 0, 31, true, 0},
    };
    for (const Case& c : cases)
    {
        FloorGenerationInputs inputs = PlainInputs();
        // The seed belongs to the stage being entered, not the one being left, so it goes into the
        // slot of the target: 10 when leaving 8, otherwise the following stage. The other slots
        // keep the value 1.
        const int32_t next = c.Stage == 8 ? 10 : c.Stage + 1;
        inputs.StageSeeds[next] = c.Seed;
        // Zero stands for no achievement in this table.
        if (c.Achievement != 0)
            inputs.Achievements.set(c.Achievement);
        inputs.Challenge = c.Challenge;
        inputs.SetStateFlag(19, c.AltRoute);
        Level level;
        level.SetStage(c.Stage, 0);
        level.SetNextStage(inputs);
        EXPECT_EQ(level.GetStageType(), c.Type) << "to stage " << next << " seed " << c.Seed;
    }

    // Stage 11 leads to itself, so the type set by hand must survive a step that does not change
    // the stage.
    Level chest;
    chest.SetStage(11, 1);
    chest.SetNextStage(PlainInputs());
    EXPECT_EQ(chest.GetStageType(), 1) << "stage 11 keeps its type";

    // Seed 1 would give type 0 in a plain run; difficulty 2 has to give type 3 instead.
    FloorGenerationInputs wave = PlainInputs();
    wave.Difficulty = 2;
    Level waveLevel;
    waveLevel.SetStage(2, 3);
    waveLevel.SetNextStage(wave);
    EXPECT_EQ(waveLevel.GetStageType(), 3);

    CapturedLog log;
    FloorGenerationInputs unseeded = PlainInputs();
    unseeded.StartSeedSet = false;
    NextStage(2, unseeded);
    EXPECT_TRUE(log.Contains("Error: Game Start Seed was not set.\n"));
}

TEST(FloorProgressionTest, NextStageAvailabilityAndAbsoluteStage)
{
    struct Case
    {
        int32_t Stage;
        int32_t Difficulty;
        int32_t Challenge;
        int32_t EndStage;
        bool Daily;
        int32_t Goal;
        bool Available;
    };
    // An end or goal stage of 13 lies beyond the last stage and so sets no limit. Standing on the
    // end stage of a challenge, or on the goal of a daily run, means there is no next one. The
    // last row shows that an end stage of 6 is ignored when no challenge is active.
    const Case cases[] = {
        {10, 0, 0, 13, false, 13, true}, {11, 0, 0, 13, false, 13, false}, {7, 2, 0, 13, false, 13, false},
        {6, 2, 0, 13, false, 13, true},  {6, 0, 4, 6, false, 13, false},   {5, 0, 4, 6, false, 13, true},
        {8, 0, 0, 13, true, 8, false},   {8, 0, 0, 6, false, 13, true},
    };
    for (const Case& c : cases)
    {
        FloorGenerationInputs inputs = PlainInputs();
        inputs.Difficulty = c.Difficulty;
        inputs.Challenge = c.Challenge;
        inputs.ChallengeEndStage = c.EndStage;
        inputs.DailyRunActive = c.Daily;
        inputs.DailyGoalStage = c.Goal;
        Level level;
        level.SetStage(c.Stage, 0);
        EXPECT_EQ(level.IsNextStageAvailable(inputs), c.Available) << c.Stage;
    }

    // With difficulty 2 a stage maps to its counterpart in a plain run, for example 4 to 7, and
    // stage 6 has none and gives 0. With difficulty 0 the stage comes back unchanged.
    const std::pair<int32_t, int32_t> waveStages[] = {{1, 1}, {2, 3}, {4, 7}, {5, 10}, {6, 0}};
    for (const auto& [stage, absolute] : waveStages)
    {
        Level level;
        level.SetStage(stage, 3);
        EXPECT_EQ(level.GetAbsoluteStage(2), absolute) << stage;
        EXPECT_EQ(level.GetAbsoluteStage(0), stage);
    }
}

// Rolls the curse of a floor on the given stage from the given stage seed.
uint32_t RollOn(int32_t stage, uint32_t seed, const FloorGenerationInputs& inputs)
{
    // Stage and floor seed are both in place before the roll, since its result depends on both.
    Level level;
    level.SetStage(stage, 0);
    level.SeedFloor(seed);
    level.RollCurses(inputs);
    return level.GetCurses();
}

TEST(FloorProgressionTest, CurseRollFollowsTheStageAndTheRules)
{
    FloorGenerationInputs daily = PlainInputs();
    daily.DailyRunActive = true;
    std::set<uint32_t> evenStage;
    std::set<uint32_t> waveStage;
    int32_t cursed = 0;
    FloorGenerationInputs wave = daily;
    wave.Difficulty = 2;
    // The stages differ between the two sets: daily inputs roll on stage 2, where no labyrinth may
    // appear, and difficulty 2 inputs on stage 1.
    for (uint32_t seed = 1000; seed < 3000; ++seed)
    {
        const uint32_t curse = RollOn(2, seed, daily);
        EXPECT_EQ(curse, RollOn(2, seed, daily)) << "the same seed gives the same curse";
        evenStage.insert(curse);
        waveStage.insert(RollOn(1, seed, wave));
        cursed += curse != 0 ? 1 : 0;
    }
    EXPECT_EQ(evenStage.count(Level::kCurseLabyrinth), 0u) << "labyrinth only on odd stages";
    // The exact set shows that each of the other five curses does turn up in 2000 rolls. The 0
    // stands for floors without a curse.
    EXPECT_EQ(evenStage, (std::set<uint32_t>{0, Level::kCurseDarkness, Level::kCurseLost, Level::kCurseUnknown,
                                              Level::kCurseMaze, Level::kCurseBlind}));
    EXPECT_EQ(waveStage.count(Level::kCurseLost) + waveStage.count(Level::kCurseMaze), 0u);
    // One floor in five rolls a curse in a daily run, less the curses a stage refuses.
    EXPECT_GT(cursed, 250);
    // One in five of 2000 seeds is 400, the middle of the two bounds.
    EXPECT_LT(cursed, 550);

    // Without collectible 260, about 40 of these 200 seeds would roll a curse. The same result for
    // every seed shows that the roll is off while forced curses still pass through the stage
    // rules.
    FloorGenerationInputs immune = daily;
    immune.Collectibles.push_back(260);
    immune.Challenge = 5;
    immune.ChallengeForcedCurses = Level::kCurseBlind | Level::kCurseLabyrinth;
    for (uint32_t seed = 1000; seed < 1200; ++seed)
        EXPECT_EQ(RollOn(2, seed, immune), Level::kCurseBlind) << "no roll; forced curses stay, labyrinth not on stage 2";

    // This date brings its own curses, and collectible 260 does not stop them. 0x4C is 0x40 + 0x08
    // + 0x04, so three flags are set.
    FloorGenerationInputs threeCurses = PlainInputs();
    threeCurses.DailySpecialDate = 38;
    threeCurses.Collectibles.push_back(260);
    EXPECT_EQ(RollOn(3, 1234, threeCurses), 0x4Cu);

    FloorGenerationInputs dark = PlainInputs();
    dark.Challenge = 5;
    dark.ChallengeForcedCurses = Level::kCurseDarkness;
    EXPECT_EQ(RollOn(9, 1234, dark), 0u) << "stage 9 is never dark";
    // Collectible 260 is not held here, so a rolled curse could join the forced one. The mask
    // leaves such extra flags out of the comparison.
    EXPECT_EQ(RollOn(3, 1234, dark) & Level::kCurseDarkness, Level::kCurseDarkness);
}

// Loads a small stage list and curse list with made-up names, so the expected strings do not
// depend on the bundled resources.
class FloorNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stages 1 and 2 take their name from id 1, stages 3 and 4 from id 4, and type 3 on stage
        // 1 from id 19. The room files named here are never written, so LoadStages has to succeed
        // without them.
        m_dir.WriteFile("stages.xml", "<stages root=\"rooms/\">"
                                      "<stage id=\"1\" name=\"Cellar\" path=\"a.xml\"/>"
                                      "<stage id=\"4\" name=\"Vault\" path=\"b.xml\"/>"
                                      "<stage id=\"19\" name=\"Hoard\" path=\"c.xml\"/>"
                                      "</stages>");
        // Here the name Maze belongs to id 2, which is the labyrinth flag in the curse test below.
        m_dir.WriteFile("curses.xml", "<curses><curse id=\"1\" name=\"Dark\"/><curse id=\"2\" name=\"Maze\"/>"
                                      "<curse id=\"3\" name=\"Lost\"/></curses>");
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((m_dir.Path() + "/").c_str());
        ASSERT_TRUE(m_config.LoadStages("stages.xml"));
        ASSERT_TRUE(m_config.LoadCurses("curses.xml", false));
    }
    void TearDown() override { ZIRK::Filesys::g_FileManager.Clear(); }

    TempDir m_dir;
    RoomConfig m_config;
};

TEST_F(FloorNamesTest, StageNamesTakeTheirSuffixes)
{
    struct Case
    {
        int32_t Stage;
        int32_t Type;
        uint32_t Curses;
        int32_t Counter;
        const char* Name;
    };
    const Case cases[] = {
        {0, 0, 0, 0, ""},
        {1, 0, 0, 0, "Cellar I"},
        {2, 0, 0, 0, "Cellar II"},
        {3, 0, 0, 0, "Vault I"},
        {4, 0, Level::kCurseLabyrinth, 0, "Vault XL"},
        {1, 3, Level::kCurseLabyrinth, 0, "Hoard"},
        {1, 0, 0, 3, "Cellar III?"},
        {1, 0, 0, 10, "Cellar X!"},
        {1, 0, 0, 50, "Cellar L!!"},
        {1, 0, 0, 100, "Cellar C!!!"},
        {1, 0, 0, 500, "Cellar D!V"},
        {1, 0, 0, 1000, "Cellar M... Please stop."},
        {1, 0, 0, 1001, "Cellar MI Spikes"},
        {1, 0, Level::kCurseLabyrinth, 4, "Cellar IV?! XL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Level::GetStageDisplayName(m_config, c.Stage, c.Type, c.Curses, c.Counter, false), c.Name)
            << c.Stage << " " << c.Counter;
    EXPECT_NE(Level::GetStageDisplayName(m_config, 1, 0, 0, 0, true), "Cellar I") << "garbled";

    // Zero and negative numbers give an empty string. 1994 uses three subtractive pairs: M, CM
    // (900), XC (90) and IV (4).
    const std::pair<int32_t, const char*> numerals[] = {{0, ""}, {-3, ""}, {4, "IV"}, {9, "IX"}, {14, "XIV"},
                                                         {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}};
    for (const auto& [number, text] : numerals)
        EXPECT_EQ(RomanNumeral(number), text) << number;
}

TEST_F(FloorNamesTest, CursesAreNamedAndChallengeCursesStay)
{
    Level level;
    EXPECT_EQ(level.GetCurseName(m_config), "");
    level.SetCurses(Level::kCurseLost | Level::kCurseLabyrinth);
    EXPECT_EQ(level.GetCurseName(m_config), "Maze") << "the lowest curse names the floor";

    FloorGenerationInputs inputs = PlainInputs();
    inputs.Challenge = 4;
    inputs.ChallengeForcedCurses = Level::kCurseBlind;
    inputs.ChallengeBlockedCurses = Level::kCurseUnknown;
    level.SetCurses(0);
    CapturedLog log;
    // The challenge acts on both sides of this call: it blocks Unknown, which was asked for, and
    // brings in Blind, which was not.
    level.AddCurse(Level::kCurseLost | Level::kCurseUnknown, true, inputs, m_config);
    EXPECT_EQ(level.GetCurses(), Level::kCurseLost | Level::kCurseBlind);
    EXPECT_TRUE(log.Contains("Lost")) << "the added curse's own name is shown";
    // Lost goes, but Blind stays because the challenge forces it.
    level.RemoveCurse(Level::kCurseBlind | Level::kCurseLost, inputs);
    EXPECT_EQ(level.GetCurses(), Level::kCurseBlind);
    level.AddCurse(Level::kCurseLabyrinth | Level::kCurseDarkness, false, inputs, m_config);
    // Of the three curses now set, only Darkness can be cleared. Blind is forced by the challenge,
    // and the labyrinth stays too, although no challenge forces it.
    level.RemoveCurses(inputs);
    EXPECT_EQ(level.GetCurses(), Level::kCurseLabyrinth | Level::kCurseBlind);
}

} // namespace

namespace {

// Holds one floor with a fixed seed, built from the bundled rooms, so the map effects are tried on
// a real room list.
class FloorMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        SKIP_UNLESS_BUILT(m_config.LoadStages("stages.xml"), "the bundled stages and rooms");
        FloorText::Request request;
        request.StageSeed = 4242;
        request.Stage = 3;
        ASSERT_TRUE(FloorText::Build(m_config, request, m_level));
    }
    void TearDown() override { ZIRK::Filesys::g_FileManager.Clear(); }

    // The display flags of every listed room, with its layout type.
    std::vector<std::pair<int32_t, uint32_t>> Flags() const
    {
        // The flags are copied at the time of the call, so a test calls this again after each
        // effect.
        std::vector<std::pair<int32_t, uint32_t>> flags;
        for (int32_t slot = 0; slot < m_level.GetRoomCount(); ++slot)
        {
            const RoomDescriptor* record = m_level.GetRoomInSlot(slot);
            flags.emplace_back(record->Data->Type, record->DisplayFlags);
        }
        return flags;
    }

    // Declared before the level and so destroyed after it, because the level's room records point
    // to layouts that the configuration keeps.
    RoomConfig m_config;
    Level m_level;
};

bool IsSecret(int32_t type)
{
    return type == ROOM_SECRET || type == ROOM_SUPERSECRET;
}

TEST_F(FloorMapTest, MapEffectsMarkTheirRoomsAndAreRebuiltWhenTheCompassGoes)
{
    // The compass sets value 4 on special rooms and leaves ordinary and both kinds of secret rooms
    // at 0. With false passed in, it does not set state flag 7.
    m_level.ApplyCompassEffect(false);
    for (const auto& [type, flags] : Flags())
        EXPECT_EQ(flags, type == ROOM_DEFAULT || IsSecret(type) ? 0u : 4u) << type;
    EXPECT_FALSE(m_level.GetStateFlag(7));

    // Both maps are applied while the compass marks are still there, so removing the compass has
    // to work out again what the maps alone would show.
    m_level.ApplyMapEffect();
    m_level.ApplyBlueMapEffect();
    EXPECT_TRUE(m_level.GetStateFlag(8));
    EXPECT_TRUE(m_level.GetStateFlag(9));
    m_level.RemoveCompassEffect();
    for (const auto& [type, flags] : Flags())
    {
        // The map's own marks come back; the compass's icons only on rooms the map also drew.
        const uint32_t expected = IsSecret(type) ? 4u : (type == ROOM_DEFAULT ? 1u : 5u);
        EXPECT_EQ(flags, expected) << type;
    }

    m_level.ShowMap();
    // The mask keeps values 1 and 4 and ignores other flags. Secret rooms go from 4 to 5 here,
    // while super secret rooms stay at 4.
    for (const auto& [type, flags] : Flags())
        EXPECT_EQ(flags & 5u, type == ROOM_SUPERSECRET ? 4u : 5u) << type;
    EXPECT_TRUE(m_level.GetStateFlag(10));
}

} // namespace
