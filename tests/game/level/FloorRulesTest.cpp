/*
 * Checks the rules that draw a floor: how many rooms it gets, which placements are refused, what
 * happens when the content lacks a needed room, and which boss is chosen. Many tests repeat a draw
 * over a range of fixed seeds, pass in the run's state as FloorGenerationInputs and compare the
 * gathered answers with the expected ones. Choosing a boss also writes state flags back into those
 * inputs, so each choice gets new ones. The content tests write a small set of stage files to a
 * temporary directory, load it and build whole floors from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../room/RoomFixtures.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "TempDir.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

namespace {

using namespace room_fixtures;

// The multiplier is odd, so different i give different seeds even when the product wraps past 32
// bits: 2 becomes 1013904226. Zero would stay zero; the callers count from 1.
uint32_t SpreadSeed(uint32_t i)
{
    return i * 2654435761u;
}

// A level seeded as floor start seeds it, for the rules that draw from its generator.
std::unique_ptr<Level> SeededLevel(uint32_t seed, int32_t stage, int32_t stageType, uint32_t curses = 0)
{
    auto level = std::make_unique<Level>();
    level->SetStage(stage, stageType);
    level->SeedFloor(seed);
    level->SetCurses(curses);
    return level;
}

TEST(FloorRoomCountTest, RoomsPerStageCurseAndMode)
{
    const struct
    {
        int32_t Stage;
        uint32_t Curses;
        int32_t Difficulty;
        int32_t Challenge;
        std::set<int32_t> Counts;
    } cases[] = {
        {1, 0, 0, 0, {8, 9}},
        {1, Level::kCurseLabyrinth, 0, 0, {14, 16}},
        {1, Level::kCurseLost, 0, 0, {12, 13}},
        {1, 0, 1, 0, {10, 11, 12}},
        {4, 0, 0, 0, {18, 19}},
        {8, 0, 0, 0, {20}},
        {8, Level::kCurseLabyrinth, 0, 0, {36}},
        {12, 0, 0, 0, {50, 51, 52, 53, 54}},
        {3, 0, 0, 21, {40, 41, 42, 43, 44}},
    };
    // Comparing whole sets checks both ways: no other count may turn up, and each listed one must
    // appear within 100 seeds. The labyrinth is not a plain doubling, since stage 8 goes from 20
    // to 36, and on stage 1 it gives 14 or 16 but not 15.
    for (const auto& c : cases)
    {
        std::set<int32_t> seen;
        for (uint32_t i = 1; i <= 100; ++i)
        {
            auto level = SeededLevel(SpreadSeed(i), c.Stage, 0, c.Curses);
            FloorGenerationInputs inputs;
            inputs.Difficulty = c.Difficulty;
            inputs.Challenge = c.Challenge;
            // The curse roll has drawn from its copy of the floor generator by now.
            RNG roll = level->GetRNG();
            // The copy leaves the level's own generator where it was. Without this draw the count
            // would come from the number that belongs to the curse roll.
            roll.Next();
            seen.insert(level->DrawRoomCount(roll, inputs));
        }
        EXPECT_EQ(seen, c.Counts) << "stage " << c.Stage << " curses " << c.Curses << " difficulty " << c.Difficulty;
    }
}

TEST(FloorPlacementTest, TheRoomAfterTheHundredTwentyEighthIsRefused)
{
    RoomLayout layout;
    auto level = SeededLevel(1, 1, 0);
    LevelGenerator::Room room;
    // The 128 rooms take the cells from (0, 0) to (10, 9), one each. The refused room repeats the
    // last cell, which is already taken, so it is the log line that shows the limit stopped it.
    for (int32_t i = 0; i < 128; ++i)
    {
        room.X = i % 13;
        room.Y = (i / 13) % 13;
        ASSERT_TRUE(level->PlaceRoom(room, &layout, static_cast<uint32_t>(i + 1))) << i;
    }
    CapturedLog log;
    EXPECT_FALSE(level->PlaceRoom(room, &layout, 1));
    EXPECT_EQ(level->GetRoomCount(), 128);
    EXPECT_TRUE(log.Contains("[warn] Could not place room, limit of 128 exceeded!")) << log.Text();
}

TEST(FloorPlacementTest, ARoomWithoutLayoutIsNotPlaced)
{
    auto level = SeededLevel(1, 1, 0);
    LevelGenerator::Room room;
    room.X = 6;
    room.Y = 6;
    CapturedLog log;
    EXPECT_FALSE(level->PlaceRoom(room, nullptr, 1));
    EXPECT_EQ(level->GetRoomCount(), 0);
    EXPECT_EQ(level->GetGridSlot(84), -1);
    EXPECT_TRUE(log.Contains("Level::place_room data is NULL!"));
}

TEST(FloorPlacementTest, ARoomCoversEveryCellOfItsShapeAndSeedsItsRecord)
{
    RoomLayout big;
    big.Shape = 9;
    big.Width = 26;
    big.Height = 14;
    auto level = SeededLevel(1, 1, 0);
    LevelGenerator::Room room;
    room.X = 3;
    room.Y = 4;
    room.Shape = 9;
    room.DoorMask = 0x81;
    ASSERT_TRUE(level->PlaceRoom(room, &big, 0x1234u));
    EXPECT_EQ(level->GetGridSlot(3 + 13 * 4), -1) << "the missing quarter";
    for (int32_t cell : {4 + 13 * 4, 3 + 13 * 5, 4 + 13 * 5})
        EXPECT_EQ(&level->GetRoomByIdx(cell), &level->GetRoomByIdx(4 + 13 * 4)) << cell;
    const RoomDescriptor& record = level->GetRoomByIdx(4 + 13 * 5);
    // GridIndex keeps the corner of the bounding square, 3 + 13 * 4 = 55, though the room does not
    // cover it. SafeGridIndex is a cell the room does cover.
    EXPECT_EQ(record.GridIndex, 55);
    EXPECT_EQ(record.SafeGridIndex, 56);
    EXPECT_EQ(record.AllowedDoors, 0x81);
    // The three seeds are successive draws of one generator, so their order is part of the rule:
    // decoration, spawn, award.
    RNG seeds;
    seeds.SetSeed(0x1234u, 12);
    EXPECT_EQ(record.DecorationSeed, seeds.Next());
    EXPECT_EQ(record.SpawnSeed, seeds.Next());
    EXPECT_EQ(record.AwardSeed, seeds.Next());
}

// Thin content: the rooms one floor needs, leaving out what a test names.
class FloorContentTest : public ::testing::Test
{
protected:
    // The file manager is global to the process, so it is cleared on both sides of a test to keep
    // one test's files out of the next.
    void SetUp() override { ZIRK::Filesys::g_FileManager.Clear(); }
    void TearDown() override { ZIRK::Filesys::g_FileManager.Clear(); }

    // The first type 1 room and the bosses are written in any case; leaveOut only thins the list
    // of other special rooms. Stage 0 gets the special rooms, stage 1 the four ordinary ones of
    // difficulty 1 to 4. The index names s0.xml and s1.xml, while the rooms go into .stb files of
    // the same base name. A second call in one test overwrites these files and loads into the same
    // m_config.
    void WriteContent(std::set<int> leaveOut)
    {
        std::vector<CompiledRoom> special;
        special.push_back(MakeRoom(Plan().Type(1).Variant(2).Doors(FourDoors())));
        for (int boss = 0; boss <= 73; ++boss)
            special.push_back(MakeRoom(Plan().Type(5).Variant(1000 + boss).Subtype(boss).Doors(FourDoors())));
        const std::vector<std::pair<int, int>> rooms = {{8, 0},  {7, 0},  {2, 0},  {2, 10}, {2, 11}, {4, 0},
                                                        {4, 1},  {3, 0},  {22, 0}, {16, 0}, {17, 0}};
        int variant = 1;
        for (auto [type, subtype] : rooms)
            if (leaveOut.count(type) == 0)
                special.push_back(
                    MakeRoom(Plan().Type(type).Variant(variant++).Subtype(subtype).Doors(FourDoors())));
        std::vector<CompiledRoom> chapter;
        for (int v = 0; v < 4; ++v)
            chapter.push_back(MakeRoom(Plan().Type(1).Variant(v).Difficulty(1 + v).Doors(FourDoors())));
        std::string xml = "<stages root=\"" + m_dir.Path() + "\">";
        for (auto& [id, list] : std::vector<std::pair<int, std::vector<CompiledRoom>*>>{{0, &special}, {1, &chapter}})
        {
            const std::string name = "s" + std::to_string(id);
            xml += "<stage id=\"" + std::to_string(id) + "\" name=\"" + name + "\" path=\"" + name + ".xml\"/>";
            m_dir.WriteFile(name + ".stb", StageFile(*list));
        }
        m_dir.WriteFile("stages.xml", xml + "</stages>");
        ASSERT_TRUE(m_config.LoadStages((m_dir / "stages.xml").c_str()));
    }

    // One draw is spent for the curse roll before the generator reaches BuildFloor, as in a floor
    // start. The inputs come by value, so flags set while building do not reach the caller.
    bool Build(Level& level, uint32_t seed, FloorGenerationInputs inputs = {})
    {
        level.SetStage(1, 0);
        level.SeedFloor(seed);
        RNG roll = level.GetRNG();
        roll.Next();
        return level.BuildFloor(roll, m_config, inputs);
    }

    TempDir m_dir;
    RoomConfig m_config;
};

TEST_F(FloorContentTest, OptionalRoomsAreSilentlyAbsent)
{
    WriteContent({});
    auto level = std::make_unique<Level>();
    for (uint32_t i = 1; i <= 20; ++i)
    {
        ASSERT_TRUE(Build(*level, SpreadSeed(i))) << i;
        std::set<int> types;
        for (int32_t slot = 0; slot < level->GetRoomCount(); ++slot)
            types.insert(level->GetRoomInSlot(slot)->Data->Type);
        // The content also offers types 3, 16, 17 and 22, yet none of them may turn up on stage 1
        // with default inputs.
        EXPECT_TRUE(types.count(5) && types.count(2) && types.count(4) && types.count(8)) << i;
        for (int type : types)
            EXPECT_TRUE(type == 1 || type == 2 || type == 4 || type == 5 || type == 7 || type == 8) << type;
    }
}

TEST_F(FloorContentTest, AShopOrTreasureRoomThatCannotBePlacedFailsBoundedly)
{
    // A missing shop or treasure room fails each attempt until the limit of 1000 ends the search
    // and leaves no rooms behind. Setting its bit in ExcludedRoomTypes, 1 << 4 = 16 for type 4,
    // removes the need, and the same seed succeeds.
    for (int missing : {2, 4})
    {
        WriteContent({missing});
        auto level = std::make_unique<Level>();
        CapturedLog log;
        EXPECT_FALSE(Build(*level, SpreadSeed(5))) << missing;
        EXPECT_EQ(level->GetRoomCount(), 0);
        EXPECT_TRUE(log.Contains("failed to generate level too often, giving up")) << missing;
        EXPECT_TRUE(log.Contains("Level: no floor for stage 1 after 1000 attempts, giving up")) << missing;

        FloorGenerationInputs excluded;
        excluded.ExcludedRoomTypes = 1u << missing;
        EXPECT_TRUE(Build(*level, SpreadSeed(5), excluded)) << "an excluded room is not asked for";
    }
}

struct BossCase
{
    int32_t Stage;
    int32_t StageType;
    int32_t Challenge;
    int32_t DailyDate;
    std::vector<int32_t> Achievements;
    int32_t Expected;
};

TEST(BossChoiceTest, FixedAnswersByChallengeStageAndDate)
{
    const BossCase cases[] = {
        {1, 0, 32, 0, {}, 30},  {7, 1, 32, 0, {}, 30},   {6, 0, 0, 0, {}, 6},     {6, 2, 0, 0, {}, 6},
        {8, 0, 0, 0, {}, 8},    {8, 1, 0, 0, {34}, 25},  {11, 1, 0, 0, {}, 40},   {11, 0, 0, 0, {}, 54},
        {10, 1, 0, 0, {}, 39},  {10, 0, 0, 0, {}, 24},   {12, 0, 0, 0, {}, 70},   {1, 0, 0, 13, {}, 60},
        {2, 0, 0, 13, {}, 43},  {3, 0, 0, 13, {}, 50},   {4, 0, 0, 13, {}, 23},   {5, 0, 0, 13, {}, 51},
        {7, 0, 0, 13, {}, 15},  {9, 0, 0, 0, {}, 63},
    };
    // Thirty seeds per row show that these answers do not depend on the generator. Challenge 32
    // gives 30 on stage 1 and stage 7 alike, and on stages 10 and 11 the stage type decides.
    for (const BossCase& c : cases)
        for (uint32_t i = 1; i <= 30; ++i)
        {
            auto level = SeededLevel(SpreadSeed(i), c.Stage, c.StageType);
            FloorGenerationInputs inputs;
            inputs.Challenge = c.Challenge;
            inputs.DailySpecialDate = c.DailyDate;
            for (int32_t id : c.Achievements)
                inputs.Achievements.set(id);
            EXPECT_EQ(level->ChooseBoss(c.Stage, inputs), c.Expected) << "stage " << c.Stage << "/" << c.StageType;
        }
}

TEST(BossChoiceTest, TheTwoFloorsOfAChapterTakeTheTwoEntries)
{
    // Without achievements the first chapter's table holds 2 and 1; flag 4 says which the
    // first floor took.
    std::set<int32_t> afterSecond;
    std::set<int32_t> afterFirst;
    for (uint32_t i = 1; i <= 300; ++i)
    {
        // Flag 4 set means the first floor took boss 1, which leaves 2 for stage 2; cleared, it
        // leaves 1. Bosses from outside the table are tolerated, so the checks ask only about 1
        // and 2.
        for (bool firstTookSecondEntry : {false, true})
        {
            auto level = SeededLevel(SpreadSeed(i), 2, 0);
            FloorGenerationInputs inputs;
            inputs.SetStateFlag(4, firstTookSecondEntry);
            (firstTookSecondEntry ? afterSecond : afterFirst).insert(level->ChooseBoss(2, inputs));
        }
        auto first = SeededLevel(SpreadSeed(i), 1, 0);
        FloorGenerationInputs inputs;
        const int32_t boss = first->ChooseBoss(1, inputs);
        if (boss == 1)
        {
            EXPECT_TRUE(inputs.GetStateFlag(4));
        }
        if (boss == 2)
        {
            EXPECT_FALSE(inputs.GetStateFlag(4));
        }
    }
    EXPECT_TRUE(afterSecond.count(2));
    EXPECT_FALSE(afterSecond.count(1));
    EXPECT_TRUE(afterFirst.count(1));
    EXPECT_FALSE(afterFirst.count(2));
}

TEST(BossChoiceTest, AnAlternativeMetOnceIsNotTakenAgain)
{
    std::set<int32_t> fresh;
    std::set<int32_t> met;
    for (uint32_t i = 1; i <= 400; ++i)
    {
        // Each seed is tried with flag 23 cleared and set. Choosing boss 53 sets the flag itself,
        // so a later choice in the same run passes it over.
        for (bool alreadyMet : {false, true})
        {
            auto level = SeededLevel(SpreadSeed(i), 7, 0);
            FloorGenerationInputs inputs;
            inputs.SetStateFlag(23, alreadyMet);
            const int32_t boss = level->ChooseBoss(7, inputs);
            (alreadyMet ? met : fresh).insert(boss);
            if (!alreadyMet && boss == 53)
            {
                EXPECT_TRUE(inputs.GetStateFlag(23));
            }
        }
    }
    EXPECT_TRUE(fresh.count(53));
    EXPECT_FALSE(met.count(53));
}

TEST(BossChoiceTest, DoubleTroubleBasesByStage)
{
    const struct
    {
        int32_t Stage;
        int32_t Base;
    } cases[] = {{1, 0}, {2, 0}, {3, 3700}, {4, 3700}, {5, 3750}, {6, 0}, {7, 3800}, {8, 0}, {12, 0}};
    // Challenge 34 takes chance out of it, so the stage alone decides the base. The generator may
    // move only when a base comes back; a draw on the other stages would shift what is drawn after
    // it.
    for (const auto& c : cases)
    {
        auto level = SeededLevel(SpreadSeed(1), c.Stage, 0);
        FloorGenerationInputs inputs;
        inputs.Challenge = 34;
        const uint32_t before = level->GetRNG().GetSeed();
        EXPECT_EQ(level->ChooseDoubleTrouble(c.Stage, inputs), c.Base) << c.Stage;
        EXPECT_EQ(level->GetRNG().GetSeed() != before, c.Base != 0) << "only the two-boss stages draw";
    }
    // Without the challenge it is a matter of chance: 2000 / 25 = 80 hits are expected, with a
    // margin of 40 to either side. The seeds are fixed, so the count repeats from run to run.
    int hits = 0;
    for (uint32_t i = 1; i <= 2000; ++i)
    {
        auto level = SeededLevel(SpreadSeed(i), 5, 0);
        hits += level->ChooseDoubleTrouble(5, FloorGenerationInputs{}) == 3750 ? 1 : 0;
    }
    EXPECT_GT(hits, 40) << "one floor in 25";
    EXPECT_LT(hits, 120);
}

} // namespace
