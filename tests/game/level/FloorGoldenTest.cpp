/*
 * Builds whole floors from the bundled rooms and pins them down in two ways: as text compared with
 * stored golden files, and as counts and room positions read off the finished level. A test fills
 * a FloorText::Request with seed, stage and inputs, and passes it to FloorText::Build with the
 * fixture's room configuration. It then either describes the level as text or walks its room
 * slots. Seeds are constants or computed from loop counters, so the expected counts are exact
 * numbers, not estimates.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "BuildDir.h"
#include "FloorText.h"
#include "Filesys/FileManager.h"
#include "TestDataDir.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

namespace {

// Floors built from the bundled rooms against golden text files under tests/data/floors/.
// Set ZIRK_WRITE_GOLDEN=1 to write them anew after a deliberate change, and read the diff
// like code: a changed draw order moves every later room.
class FloorGoldenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file manager is a global shared by the whole test program, so what an earlier test
        // left is dropped first. The root has to be set before LoadStages, which names its file
        // relative to it. A failed load is a fatal failure in SetUp, and GoogleTest then leaves
        // out the test body.
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        ASSERT_TRUE(m_config.LoadStages("stages.xml"));
    }
    void TearDown() override { ZIRK::Filesys::g_FileManager.Clear(); }

    // The text comes back even when the build failed; success is told only through built, which
    // may be null.
    std::string Floor(const FloorText::Request& request, bool* built = nullptr)
    {
        auto level = std::make_unique<Level>();
        const bool ok = FloorText::Build(m_config, request, *level);
        if (built != nullptr)
            *built = ok;
        return FloorText::Describe(*level, request);
    }

    static void ExpectGolden(const std::string& name, const std::string& text)
    {
        const std::string path = TestDataDir() + "/floors/" + name;
        // In writing mode the file is written first and then compared with the same text. The
        // temporary stream closes at the end of its statement, which flushes it before the read
        // below. Both streams are binary, so line ends are compared byte for byte. A golden file
        // that cannot be opened reads as an empty string and fails against any non-empty text.
        if (std::getenv("ZIRK_WRITE_GOLDEN") != nullptr)
            std::ofstream(path, std::ios::binary) << text;
        std::ifstream golden(path, std::ios::binary);
        EXPECT_EQ(text, std::string(std::istreambuf_iterator<char>(golden), std::istreambuf_iterator<char>()))
            << name;
    }

    // GoogleTest makes a new fixture for each test, so the floors of one test share this
    // configuration but separate tests do not.
    RoomConfig m_config;
};

TEST_F(FloorGoldenTest, SeveralSeedsOfOneStage)
{
    std::string text;
    // The golden file holds the floors in this order, so moving a seed changes the file even if no
    // floor changes.
    for (uint32_t seed : {0x1234ABCDu, 0x00000001u, 0xDEADBEEFu, 0x7F00FF01u, 0x9E3779B9u})
    {
        FloorText::Request request;
        request.StageSeed = seed;
        request.Stage = 3;
        text += Floor(request) + "\n";
    }
    ExpectGolden("seeds_stage3.txt", text);
}

TEST_F(FloorGoldenTest, EveryStageNormalAndHard)
{
    for (int32_t difficulty : {0, 1})
    {
        std::string text;
        for (int32_t stage = 1; stage <= 12; ++stage)
        {
            // Stage 9 has a golden file of its own, made by WaveFloorsAndStageNine. Without it and
            // without the second type of stage 12, each difficulty gives 10 * 2 + 1 = 21 floors.
            if (stage == 9)
                continue;
            for (int32_t type : {0, 1})
            {
                if (stage == 12 && type == 1)
                    continue;
                FloorText::Request request;
                // Stage and type both enter the seed: stage 3 with type 1 gives 0x5EED0000 + 49 =
                // 0x5EED0031. Difficulty does not, so both files start a given floor from the same
                // seed.
                request.StageSeed = 0x5EED0000u + static_cast<uint32_t>(stage * 16 + type);
                request.Stage = stage;
                request.StageType = type;
                request.Inputs.Difficulty = difficulty;
                text += Floor(request) + "\n";
            }
        }
        ExpectGolden(difficulty == 0 ? "stages_normal.txt" : "stages_hard.txt", text);
    }
}

TEST_F(FloorGoldenTest, LabyrinthFloorsHaveTwoBossRooms)
{
    std::string text;
    for (int32_t stage : {1, 3, 5})
    {
        FloorText::Request request;
        request.StageSeed = 0x1AB00000u + static_cast<uint32_t>(stage);
        request.Stage = stage;
        // The curse is put straight into the request, so no roll decides it. The stages are odd
        // because the curse rules refuse a labyrinth on even ones.
        request.Curses = Level::kCurseLabyrinth;
        text += Floor(request) + "\n";
    }
    ExpectGolden("labyrinth.txt", text);
}

TEST_F(FloorGoldenTest, WaveFloorsAndStageNine)
{
    std::string text;
    for (int32_t stage = 1; stage <= 7; ++stage)
    {
        FloorText::Request request;
        request.StageSeed = 0x6EED0000u + static_cast<uint32_t>(stage);
        request.Stage = stage;
        // Type 3 and difficulty 2 are set as a pair, as in FixedFloorsKeepTheirShape. The stage 9
        // floor below leaves both at their defaults and goes into a separate file.
        request.StageType = 3;
        request.Inputs.Difficulty = 2;
        text += Floor(request) + "\n";
    }
    ExpectGolden("wave.txt", text);

    FloorText::Request nine;
    nine.StageSeed = 0x99990009u;
    nine.Stage = 9;
    ExpectGolden("stage9.txt", Floor(nine));
}

TEST_F(FloorGoldenTest, TheSameSeedGivesTheSameFloor)
{
    FloorText::Request request;
    request.StageSeed = 0xABCDEF01u;
    request.Stage = 5;
    request.Curses = Level::kCurseLabyrinth;
    const std::string first = Floor(request);
    // The room weights live in m_config, which outlasts the level made by each Floor call. They
    // are reset so that the first build cannot influence the draws of the second.
    m_config.ResetRoomWeights();
    EXPECT_EQ(Floor(request), first);
}

// A miniboss room is the stronger kind one time in eighty, in thirty or ten after two earlier
// achievements, and one in five once any one of the later ones is unlocked: the floors of three
// hundred seeds, counted.
TEST_F(FloorGoldenTest, AnyOneLaterAchievementMakesStrongerMinibossesCommon)
{
    // An achievement of -1 means that none is set. The counts fit the odds: 17 at one in five
    // points to about 85 miniboss rooms in 300 floors, and 85 / 80 is about 1, 85 / 30 about 3 and
    // 85 / 10 about 9.
    const struct
    {
        int32_t Achievement;
        int Stronger;
    } cases[] = {{-1, 1}, {4, 3}, {33, 10}, {49, 17}, {50, 17}, {55, 17}};
    // This one level is built over for all 6 * 300 = 1800 floors, so the counts rely on Build
    // leaving no room of the floor before.
    auto level = std::make_unique<Level>();
    for (const auto& c : cases)
    {
        int stronger = 0;
        for (uint32_t i = 1; i <= 300; ++i)
        {
            FloorText::Request request;
            // The product wraps at 32 bits: i = 1 gives 2654435761 and i = 2 gives 1013904226. The
            // factor is odd, so different values of i can never give the same seed.
            request.StageSeed = i * 2654435761u;
            request.Stage = 3;
            if (c.Achievement >= 0)
                request.Inputs.Achievements.set(static_cast<size_t>(c.Achievement));
            ASSERT_TRUE(FloorText::Build(m_config, request, *level)) << i;
            for (int32_t slot = 0; slot < level->GetRoomCount(); ++slot)
            {
                const RoomConfig::Room* data = level->GetRoomInSlot(slot)->Data;
                // The stronger kind is recognised by its variant, 2100 up to and including 2169.
                // Rooms are counted, not floors.
                if (data->Type == ROOM_MINIBOSS && data->Variant >= 2100 && data->Variant < 2170)
                    ++stronger;
            }
        }
        EXPECT_EQ(stronger, c.Stronger) << "achievement " << c.Achievement;
    }
}

// The third victory lap and later ones have no shop; the second still has one on every floor.
TEST_F(FloorGoldenTest, NoShopFromTheThirdVictoryLapOn)
{
    auto level = std::make_unique<Level>();
    for (const int32_t laps : {2, 3})
    {
        int shops = 0;
        for (uint32_t i = 1; i <= 20; ++i)
        {
            FloorText::Request request;
            request.StageSeed = i * 2654435761u;
            request.Stage = 2;
            request.Inputs.VictoryLaps = laps;
            ASSERT_TRUE(FloorText::Build(m_config, request, *level)) << i;
            for (int32_t slot = 0; slot < level->GetRoomCount(); ++slot)
                shops += level->GetRoomInSlot(slot)->Data->Type == ROOM_SHOP ? 1 : 0;
        }
        EXPECT_EQ(shops, laps < 3 ? 20 : 0) << laps << " laps";
    }
}

// Shops stop after the sixth stage; the shop trinket keeps them on the seventh and eighth.
TEST_F(FloorGoldenTest, TheShopTrinketKeepsShopsOnTheTwoStagesAfterTheSixth)
{
    constexpr int32_t kShopTrinket = 110;
    struct Row
    {
        int32_t Stage;
        bool Trinket;
        int32_t Shops;
    };
    // Each row sums ten floors, so 10 matches one shop per floor and 0 means none at all. Stage 6
    // is the baseline that needs no trinket.
    const Row rows[] = {{6, false, 10}, {7, false, 0}, {7, true, 10}, {8, false, 0}, {8, true, 10}};
    auto level = std::make_unique<Level>();
    for (const Row& row : rows)
    {
        int32_t shops = 0;
        for (uint32_t i = 1; i <= 10; ++i)
        {
            FloorText::Request request;
            request.StageSeed = i * 2654435761u;
            request.Stage = row.Stage;
            if (row.Trinket)
                request.Inputs.Trinkets.push_back(kShopTrinket);
            ASSERT_TRUE(FloorText::Build(m_config, request, *level)) << row.Stage << " seed " << i;
            for (int32_t slot = 0; slot < level->GetRoomCount(); ++slot)
                shops += level->GetRoomInSlot(slot)->Data->Type == ROOM_SHOP ? 1 : 0;
        }
        EXPECT_EQ(shops, row.Shops) << "stage " << row.Stage << (row.Trinket ? " with" : " without") << " the trinket";
    }
}

TEST_F(FloorGoldenTest, ThousandSeedsPerStageAllGenerate)
{
    auto level = std::make_unique<Level>();
    for (int32_t stage = 1; stage <= 12; ++stage)
    {
        std::set<std::string> different;
        for (uint32_t i = 1; i <= 1000; ++i)
        {
            FloorText::Request request;
            request.StageSeed = i * 2654435761u;
            request.Stage = stage;
            // Type and difficulty change at different paces, so the seeds cover every pairing. Up
            // to stage 8, i = 1, 2, 3, 4 gives types 1, 2, 0, 1 and difficulties 0, 0, 1, 1. Later
            // stages alternate between types 0 and 1.
            request.StageType = static_cast<int32_t>(i % (stage <= 8 ? 3 : 2));
            request.Inputs.Difficulty = static_cast<int32_t>((i / 3) % 2);
            ASSERT_TRUE(FloorText::Build(m_config, request, *level)) << "stage " << stage << " seed " << i;
            ASSERT_GT(level->GetRoomCount(), 0);
            for (int32_t slot = 0; slot < level->GetRoomCount(); ++slot)
                ASSERT_NE(level->GetRoomInSlot(slot)->Data, nullptr) << "stage " << stage << " seed " << i;
            // The set drops equal texts, so a size of 20 proves that the first twenty floors all
            // differ. The other 980 are only built and checked for layouts.
            if (i <= 20)
                different.insert(FloorText::Describe(*level, request));
        }
        EXPECT_EQ(different.size(), 20u) << "stage " << stage;
    }
}

} // namespace

namespace {

TEST_F(FloorGoldenTest, FixedFloorsKeepTheirShape)
{
    for (int32_t stage = 1; stage <= 7; ++stage)
    {
        auto level = std::make_unique<Level>();
        FloorText::Request request;
        request.StageSeed = 0x6EED0100u + static_cast<uint32_t>(stage);
        request.Stage = stage;
        request.StageType = 3;
        request.Inputs.Difficulty = 2;
        ASSERT_TRUE(FloorText::Build(m_config, request, *level));
        // The grid is 13 cells wide, so cell 84 is column 6 of row 6, its exact centre. Cell 85,
        // checked below, is the next one to the right.
        EXPECT_EQ(level->GetStartingRoomIndex(), 84);
        EXPECT_EQ(level->GetGridSlot(84), 0) << "the first room covers the start cell";
        int treasures = 0;
        for (int32_t slot = 0; slot < level->GetRoomCount(); ++slot)
            treasures += level->GetRoomInSlot(slot)->Data->Type == 4 ? 1 : 0;
        // Up to stage 6 the last boss room index is slot 0, the start room itself. On stage 7 it
        // is slot 2, and the treasure rooms are not checked.
        if (stage <= 6)
        {
            EXPECT_EQ(level->GetSpecialTreasureRoomIndex(), 85) << stage;
            EXPECT_EQ(treasures, stage == 6 ? 0 : 2) << stage;
            EXPECT_EQ(level->GetLastBossRoomListIndex(), 0);
        }
        else
            EXPECT_EQ(level->GetLastBossRoomListIndex(), 2);
    }

    auto nine = std::make_unique<Level>();
    FloorText::Request request;
    request.StageSeed = 0x99990019u;
    request.Stage = 9;
    ASSERT_TRUE(FloorText::Build(m_config, request, *nine));
    EXPECT_EQ(nine->GetGridSlot(84), 0);
    ASSERT_NE(nine->GetRoomByIdx(-9).Data, nullptr);
    EXPECT_EQ(nine->GetRoomByIdx(-9).Data->StageID, 13);
    EXPECT_EQ(nine->GetRoomByIdx(-9).Data->Subtype, 1);
    EXPECT_EQ(nine->GetRoomByIdx(-8).Data, nullptr) << "stage 9 fills -9, not -8";
    const RoomDescriptor& boss = nine->GetRoomByIdx(58);
    // From cell 58, adding 1, 13 and 14 gives the cells to the right, below and diagonally below.
    // Comparing addresses shows that they share one record and are not equal copies.
    for (int32_t cell : {59, 71, 72})
        EXPECT_EQ(&nine->GetRoomByIdx(cell), &boss) << "a two-by-two room is one record from each cell";
    // The boss room, not the start room, is the floor's last boss room.
    ASSERT_NE(boss.Data, nullptr);
    EXPECT_EQ(boss.Data->Type, 5);
    EXPECT_EQ(nine->GetLastBossRoomListIndex(), boss.ListIndex);
    EXPECT_EQ(nine->GetLastBossRoomListIndex(), nine->GetGridSlot(58));
    EXPECT_NE(nine->GetLastBossRoomListIndex(), nine->GetGridSlot(84));
}

TEST_F(FloorGoldenTest, ASecondSecretRoomIsNeverBesideTheFirst)
{
    auto level = std::make_unique<Level>();
    int doubled = 0;
    for (uint32_t i = 1; i <= 100; ++i)
    {
        FloorText::Request request;
        request.StageSeed = i * 2654435761u;
        request.Stage = 2;
        request.Inputs.Trinkets = {102};
        ASSERT_TRUE(FloorText::Build(m_config, request, *level));
        std::vector<int32_t> secrets;
        for (int32_t slot = 0; slot < level->GetRoomCount(); ++slot)
            if (level->GetRoomInSlot(slot)->Data->Type == 7)
                secrets.push_back(level->GetRoomInSlot(slot)->GridIndex);
        ASSERT_LE(secrets.size(), 2u);
        if (secrets.size() < 2)
            continue;
        ++doubled;
        // Column is the remainder by 13 and row the quotient. Cells 84 and 97 are (6, 6) and (6,
        // 7), a distance of 1, so they would share a wall and fail. Diagonal neighbours such as 84
        // and 98 have distance 2 and are allowed.
        const int32_t dx = std::abs(secrets[0] % 13 - secrets[1] % 13);
        const int32_t dy = std::abs(secrets[0] / 13 - secrets[1] / 13);
        EXPECT_NE(dx + dy, 1) << "seed " << i;
    }
    // Floors with fewer than two secret rooms are skipped above, so this keeps the test from
    // passing without having compared enough pairs.
    EXPECT_GT(doubled, 50);
}

TEST_F(FloorGoldenTest, HorsemanReplacesTheFirstBossUntilMetOrEntered)
{
    auto level = std::make_unique<Level>();
    FloorText::Request request;
    request.Stage = 1;
    int checked = 0;
    for (uint32_t i = 1; i <= 20; ++i)
    {
        request.StageSeed = i * 2654435761u;
        ASSERT_TRUE(FloorText::Build(m_config, request, *level));
        const int32_t slot = level->GetFirstBossRoomListIndex();
        const RoomConfig::Room* before = level->GetRoomInSlot(slot)->Data;
        FloorGenerationInputs inputs;
        inputs.SetStateFlag(0, true);
        // State flag 0 records that the horseman was met. While it is set the call refuses; once
        // cleared, the call succeeds and sets it again.
        EXPECT_FALSE(level->ForceHorsemanBoss(1, m_config, inputs)) << "met already";
        inputs.SetStateFlag(0, false);
        ASSERT_TRUE(level->ForceHorsemanBoss(1, m_config, inputs));
        EXPECT_TRUE(inputs.GetStateFlag(0));
        const RoomConfig::Room* after = level->GetRoomInSlot(slot)->Data;
        // The call can succeed and leave the same layout in place, so the replacement is checked
        // only where the pointer changed. The new layout has to keep the old shape, since the room
        // already has its place on the grid.
        if (after != before)
        {
            EXPECT_EQ(after->Subtype, 9);
            EXPECT_EQ(after->Shape, before->Shape);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);

    // The request still holds the last seed of the loop. Building again gives a floor whose boss
    // room has not been through ForceHorsemanBoss, so the visit count is the one thing that makes
    // the call refuse.
    ASSERT_TRUE(FloorText::Build(m_config, request, *level));
    const int32_t slot = level->GetFirstBossRoomListIndex();
    level->GetRoomByIdx(level->GetRoomInSlot(slot)->GridIndex).VisitedCount = 1;
    const RoomConfig::Room* before = level->GetRoomInSlot(slot)->Data;
    FloorGenerationInputs inputs;
    EXPECT_FALSE(level->ForceHorsemanBoss(1, m_config, inputs)) << "the boss room was entered";
    EXPECT_EQ(level->GetRoomInSlot(slot)->Data, before);
    EXPECT_FALSE(inputs.GetStateFlag(0));
}

} // namespace
