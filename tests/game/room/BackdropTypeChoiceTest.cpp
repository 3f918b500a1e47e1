/*
 * Pins down which backdrop number Choose returns for plain facts about a room, with no graphics or
 * room object needed. Each test sets the facts it is about and leaves the others at their
 * defaults. A boss id or off-grid index outranks the room type, some room types have a fixed
 * backdrop or go by their layout, and ordinary rooms follow the stage, with a seeded draw on floor
 * 12.
 */
#include <gtest/gtest.h>

#include <set>

#include "Math/RNG.h"
#include "room/BackdropTypeChoice.h"

namespace {

using Facts = BackdropTypeChoice::Facts;

Facts RoomOfType(int type)
{
    Facts facts;
    facts.RoomType = type;
    return facts;
}

// No stage is set, so the answers rest on the room type; types 10, 11, 14, 17 and 22 share
// backdrop 14.
TEST(BackdropTypeChoiceTest, RoomTypesWithABackdropOfTheirOwn)
{
    const struct
    {
        int roomType;
        int backdrop;
    } cases[] = {{2, 20},  {3, 26},  {7, 23},  {9, 25},  {10, 14}, {11, 14}, {14, 14}, {17, 14},
                 {22, 14}, {12, 19}, {13, 7},  {15, 15}, {16, 29}, {18, 21}, {19, 22}, {20, 17},
                 {21, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(BackdropTypeChoice::Choose(RoomOfType(c.roomType)), c.backdrop) << "room type " << c.roomType;
}

// Both rooms have type 2, which alone would give 20, so 18 and 27 show that the other fact won.
TEST(BackdropTypeChoiceTest, TheBossAndTheOffGridRoomComeBeforeTheRoomType)
{
    Facts boss = RoomOfType(2);
    boss.BossID = 55;
    EXPECT_EQ(BackdropTypeChoice::Choose(boss), 18);
    Facts offGrid = RoomOfType(2);
    offGrid.RoomIndex = -8;
    EXPECT_EQ(BackdropTypeChoice::Choose(offGrid), 27);
}

// The wave flag matters only for some variants: 1 changes from 15 to 25, while 0 gives 10 either
// way. A variant without a backdrop of its own gives 0.
TEST(BackdropTypeChoiceTest, SuperSecretRoomsPickByLayoutVariantAndWave)
{
    const struct
    {
        int variant;
        bool wave;
        int backdrop;
    } cases[] = {{0, false, 10},  {0, true, 10},   {1, false, 15}, {1, true, 25},  {4, false, 2},
                 {10, false, 26}, {14, false, 20}, {17, true, 26}, {19, false, 1}, {20, false, 0},
                 {20, true, 20},  {25, true, 10},  {25, false, 0}, {26, true, 0},  {-1, false, 0}};
    for (const auto& c : cases)
    {
        Facts facts = RoomOfType(8);
        facts.LayoutVariant = c.variant;
        facts.WaveMode = c.wave;
        EXPECT_EQ(BackdropTypeChoice::Choose(facts), c.backdrop) << c.variant << (c.wave ? " wave" : "");
    }
}

TEST(BackdropTypeChoiceTest, OrdinaryRoomsTakeTheStagesBackdrop)
{
    // The first four rows fit 3 * ((stage - 1) / 2) + stageType + 1 in whole numbers: stage 8 with
    // type 2 gives 9 + 2 + 1 = 12. Stage 10 with type 1 leaves that pattern with 15. The last row
    // shows an unlisted room type and stage falling back to 1.
    const struct
    {
        int roomType;
        int stage;
        int stageType;
        int layoutStage;
        bool lastBoss;
        int backdrop;
    } cases[] = {
        {1, 1, 0, 0, false, 1},   {1, 2, 1, 0, false, 2},   {4, 3, 2, 0, false, 6},  {5, 8, 2, 0, false, 12},
        {6, 9, 0, 0, false, 13},  {1, 10, 1, 0, false, 15}, {1, 11, 1, 0, false, 17}, {0, 1, 0, 0, false, 1},
        // The wave floors map onto the stage backdrops.
        {1, 2, 3, 0, false, 4},   {1, 3, 3, 0, false, 7},   {1, 4, 3, 0, false, 10}, {1, 5, 3, 0, false, 14},
        {1, 6, 3, 0, false, 20},  {5, 7, 3, 0, true, 28},   {5, 6, 3, 0, true, 28},  {5, 7, 3, 0, false, 20},
        // Floor 12 takes the layout's own stage when it has one.
        {1, 12, 0, 8, false, 8},  {1, 1, 0, 8, false, 1},   {99, 17, 0, 0, false, 1},
    };
    for (const auto& c : cases)
    {
        Facts facts = RoomOfType(c.roomType);
        facts.Stage = c.stage;
        facts.StageType = c.stageType;
        facts.LayoutStageID = c.layoutStage;
        facts.LastBossRoom = c.lastBoss;
        EXPECT_EQ(BackdropTypeChoice::Choose(facts), c.backdrop)
            << "stage " << c.stage << " type " << c.stageType << " layout " << c.layoutStage;
    }
}

TEST(BackdropTypeChoiceTest, FloorTwelveWithoutALayoutStageDrawsFromTheDecorationSeed)
{
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        Facts facts = RoomOfType(1);
        facts.Stage = 12;
        facts.DecorationSeed = seed;
        RNG rng;
        // Repeats the expected draw with its own generator: the second argument must stay 7, and 1
        // + RandomInt(17) gives 1 to 17.
        rng.SetSeed(seed, 7);
        const int chosen = BackdropTypeChoice::Choose(facts);
        EXPECT_EQ(chosen, 1 + static_cast<int>(rng.RandomInt(17))) << seed;
        // Asking again must give the same answer, so no generator state may carry over between
        // calls.
        EXPECT_EQ(BackdropTypeChoice::Choose(facts), chosen);
        seen.insert(chosen);
    }
    // The set is sorted, so its ends are the lowest and highest choice; 200 seeds must reach both
    // limits.
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 17);
}

} // namespace
