/*
 * Table-driven checks of how a run's score is built up and stored. A ScoreSheet gathers counts
 * while the run goes on, through CountRoom, CountRoomVisit and CountPickup or by direct
 * assignment, while RunFacts describes the run's state when it is scored. GetFinalScore combines
 * the two, leaves each bonus and penalty in the sheet's fields and returns the total. The other
 * tests pin the order of the stored words, the weight of room shapes and the points of each
 * pickup.
 */
#include <gtest/gtest.h>

#include <functional>

#include "save/ScoreSheet.h"

namespace {

// Rows are filled by position, so the numbers must keep the order of these fields. Setup receives
// both objects because the input to a score is split between them.
struct Case
{
    const char* Name;
    std::function<void(ScoreSheet&, ScoreSheet::RunFacts&)> Setup;
    int32_t Stage;
    int32_t Schwag;
    int32_t Exploration;
    int32_t Rush;
    int32_t TimePenalty;
    int32_t DamagePenalty;
    int32_t ItemPenalty;
    int32_t Final;
};

// In the rows without a rush, Final is the four bonuses less the three penalties, as in 5000 + 330
// + 320 - 423 - 28 - 18 = 5181.
TEST(ScoreSheetTest, TheBonusesPenaltiesAndFinalScoreAddUpAsAWholeTable)
{
    const Case cases[] = {
        {"a fresh sheet on stage 1 counts no stage", [](ScoreSheet&, ScoreSheet::RunFacts& f) { f.Stage = 1; },
         500, 0, 0, 0, 0, 0, 0, 500},
        {"a run ended on stage 2 by ending 2 counts stage 2",
         [](ScoreSheet& s, ScoreSheet::RunFacts& f) { f.Stage = 2; s.Ending = 2; }, 2000, 0, 0, 0, 0, 0, 0, 2000},
        {"stage 11 adds the big bonus whatever the ending",
         [](ScoreSheet&, ScoreSheet::RunFacts& f) { f.Stage = 11; }, 20000, 0, 0, 0, 0, 0, 0, 20000},
        // Twenty minutes against a par of 32 minutes on stage 10, and of 39 once the run is big.
        {"twenty minutes cost a stage 10 run its share of a 32 minute par",
         [](ScoreSheet&, ScoreSheet::RunFacts& f) {
             f.Stage = 10;
             // The counter runs at 30 per second: 36000 / 30 = 1200 seconds, which is twenty
             // minutes.
             f.TimeCounter = 36000;
         },
         16000, 0, 0, 0, 1667, 0, 0, 14333},
        {"twenty minutes cost a big run its share of a 39 minute par",
         [](ScoreSheet&, ScoreSheet::RunFacts& f) {
             f.Stage = 11;
             f.TimeCounter = 36000;
         },
         20000, 0, 0, 0, 1731, 0, 0, 18269},
        {"300 pickup points shrink by the factor per hundred",
         [](ScoreSheet& s, ScoreSheet::RunFacts&) { s.SchwagPoints = 300; }, 500, 588, 0, 0, 0, 0, 0, 1088},
        {"hearts and consumables count ten each, keys, bombs and golden hearts more",
         [](ScoreSheet&, ScoreSheet::RunFacts& f) {
             f.Player = ScoreSheet::Hearts{6, 4, 2, 1, 1, 1, 2};
             f.Coins = 3;
             f.Keys = 1;
             f.Bombs = 2;
             f.HasSubPlayer = true;
             f.SubPlayer = ScoreSheet::Hearts{2, 2, 0, 0, 0, 0, 0};
         },
         500, 340, 0, 0, 0, 0, 0, 840},
        {"a boss room cleared counts 100, a large one 200, its visit 10",
         [](ScoreSheet& s, ScoreSheet::RunFacts&) {
             // Shape 8 counts as two clears, so the three calls give 100 + 200 + 10 = 310.
             s.CountRoom(5, 1, false);
             s.CountRoom(5, 8, false);
             s.CountRoomVisit(5, 1);
         },
         500, 0, 310, 0, 0, 0, 0, 810},
        {"the first and last room types: a visit counts 10 each, the last one's clear 40",
         [](ScoreSheet& s, ScoreSheet::RunFacts&) {
             // Types 0 and 23 are the ends of the valid range: 10 + 40 + 10 = 60.
             s.CountRoomVisit(0, 1);
             s.CountRoom(23, 1, false);
             s.CountRoomVisit(23, 1);
         },
         500, 0, 60, 0, 0, 0, 0, 560},
        {"boss challenges, special kills, both secrets and bonus points",
         [](ScoreSheet& s, ScoreSheet::RunFacts& f) {
             s.CountRoom(11, 1, true);
             s.SpecialBossKills = 2;
             s.BonusPoints = 7;
             f.BossRushDoorMade = true;
             f.PaleFleshDoorMade = true;
         },
         500, 0, 2907, 0, 0, 0, 0, 3407},
        {"both rushes and ending 8, which counts the stage it ended on",
         [](ScoreSheet& s, ScoreSheet::RunFacts& f) {
             // The bonus columns give 1000 + 9999 = 10999; the other 6666 of the 17665 appears
             // only in the final score.
             s.Ending = 8;
             f.BossRushWon = true;
             f.StageNineWon = true;
         },
         1000, 0, 0, 9999, 0, 0, 0, 17665},
        {"time, damage and items taken on stage 4",
         [](ScoreSheet& s, ScoreSheet::RunFacts& f) {
             f.Stage = 4;
             s.Ending = 2;
             f.TimeCounter = 9000;
             // Shapes 8 and 12 weigh double, so type 1 ends with three clears and four visits, and
             // type 8 with one visit.
             s.CountRoom(1, 8, false);
             s.CountRoom(1, 1, false);
             s.CountRoomVisit(1, 8);
             s.CountRoomVisit(1, 12);
             s.CountRoomVisit(8, 1);
             f.DamageTaken = 6;
             s.SchwagPoints = 50;
             f.Player = ScoreSheet::Hearts{6, 4, 2, 0, 0, 0, 0};
             f.Coins = 5;
             f.Keys = 1;
             f.Bombs = 2;
             f.Collectibles = 3;
         },
         5000, 330, 320, 0, 423, 28, 18, 5181},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ScoreSheet sheet;
        ScoreSheet::RunFacts facts;
        c.Setup(sheet, facts);
        // This call has to come first, because it fills the bonus and penalty fields compared
        // below.
        EXPECT_EQ(sheet.GetFinalScore(facts), c.Final);
        EXPECT_EQ(sheet.StageBonus, c.Stage);
        EXPECT_EQ(sheet.SchwagBonus, c.Schwag);
        EXPECT_EQ(sheet.ExplorationBonus, c.Exploration);
        EXPECT_EQ(sheet.RushBonus, c.Rush);
        EXPECT_EQ(sheet.TimePenalty, c.TimePenalty);
        EXPECT_EQ(sheet.DamagePenalty, c.DamagePenalty);
        EXPECT_EQ(sheet.ItemPenalty, c.ItemPenalty);
    }
}

TEST(ScoreSheetTest, TheStoredWordsComeBackInTheirOrder)
{
    ScoreSheet sheet;
    sheet.DeepestStage = 5;
    sheet.DeepestStageType = 1;
    sheet.DeepestStageTime = 9000;
    sheet.SchwagPoints = 40;
    sheet.BonusPoints = 3;
    sheet.Ending = 2;
    // Shapes 9 and 10 count twice and shape 2 once, so type 0 gets two clears and 2 + 1 = 3
    // visits.
    sheet.CountRoom(0, 9, false);
    sheet.CountRoomVisit(0, 10);
    sheet.CountRoomVisit(0, 2);
    sheet.CountRoom(23, 1, false);
    sheet.CountRoom(11, 1, true);
    sheet.SpecialBossKills = 4;
    ScoreSheet::StoredWords words{};
    sheet.Store(words);
    EXPECT_EQ(words[0], 5);
    EXPECT_EQ(words[3], 40);
    EXPECT_EQ(words[5], 2);
    EXPECT_EQ(words[6], 2) << "room type 0 cleared";
    EXPECT_EQ(words[7], 3) << "room type 0 visited";
    // Each room type takes two words from word 6 on, clears before visits. Type 23 therefore uses
    // words 52 and 53, and the boss challenges follow at 54. Changing the number of types would
    // move the words after them.
    EXPECT_EQ(words[6 + 2 * 23], 1) << "room type 23 cleared";
    EXPECT_EQ(words[54], 1) << "boss challenges";
    EXPECT_EQ(words[55], 4) << "special kills";
    ScoreSheet restored;
    restored.Restore(words);
    // Storing the restored sheet again also covers the words not checked one by one above, such as
    // the deepest stage's type and time.
    ScoreSheet::StoredWords again{};
    restored.Store(again);
    EXPECT_EQ(again, words);
}

TEST(ScoreSheetTest, ARoomCountsTwiceForTheLargestShapesAndAsABossChallengeOnlyAsAChallengeRoom)
{
    struct RoomCase
    {
        int32_t Type;
        int32_t Shape;
        bool FloorHasBossChallenge;
        int32_t Cleared;
        int32_t BossChallenges;
    };
    // Shapes 8 to 12 are the double ones, with 7 and 13 as the single neighbours on either side. A
    // boss challenge needs both type 11 and the floor's flag, and takes the same weight: type 11
    // with shape 9 adds two.
    const RoomCase cases[] = {
        {5, 1, false, 1, 0},  {5, 7, false, 1, 0},   {5, 8, false, 2, 0}, {5, 12, false, 2, 0},
        {5, 13, false, 1, 0}, {5, 8, true, 2, 0},    {11, 1, true, 1, 1}, {11, 9, true, 2, 2},
        {11, 1, false, 1, 0}, {23, 12, false, 2, 0}, {0, 0, false, 1, 0},
    };
    for (const RoomCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.Type << " shape " << c.Shape);
        ScoreSheet sheet;
        sheet.CountRoom(c.Type, c.Shape, c.FloorHasBossChallenge);
        sheet.CountRoomVisit(c.Type, c.Shape);
        EXPECT_EQ(sheet.RoomsCleared[static_cast<size_t>(c.Type)], c.Cleared);
        EXPECT_EQ(sheet.RoomsExplored[static_cast<size_t>(c.Type)], c.Cleared) << "a visit counts as a clear does";
        EXPECT_EQ(sheet.BossChallengesCleared, c.BossChallenges);
    }
    ScoreSheet outside;
    // 24 is the first type past the table and -1 the last before it; both must be dropped before
    // they are used as an index. The flag and the double shape are set so that a count let through
    // would show.
    outside.CountRoom(24, 8, true);
    outside.CountRoom(-1, 8, true);
    outside.CountRoomVisit(24, 8);
    ScoreSheet::StoredWords words{};
    outside.Store(words);
    EXPECT_EQ(words, ScoreSheet::StoredWords{}) << "room types outside 0..23 are not counted";
}

TEST(ScoreSheetTest, EachCollectedPickupAddsItsPoints)
{
    struct PickupCase
    {
        int32_t Variant;
        int32_t SubType;
        int32_t Points;
    };
    // Unlisted subtypes and variants must add nothing, so the rows worth 0 matter as much as the
    // others; they include the values just past the ends of a range, such as 10.0 and 10.12.
    const PickupCase cases[] = {
        {10, 1, 2},  {10, 2, 1},  {10, 5, 4},  {10, 11, 1}, {10, 0, 0},  {10, 12, 0}, {10, -1, 0},
        {20, 1, 3},  {20, 2, 6},  {20, 3, 12}, {20, 4, 3},  {20, 5, 6},  {20, 6, 2},  {20, 11, 1}, {20, 12, 0},
        {30, 1, 2},  {30, 2, 35}, {30, 3, 4},  {30, 4, 4},  {30, 5, 0},
        {40, 1, 2},  {40, 2, 4},  {40, 3, 0},  {40, 4, 35}, {40, 5, 0},
        {90, 1, 2},  {90, 3, 2},  {70, 1, 0},  {300, 5, 0},
    };
    for (const PickupCase& c : cases)
    {
        ScoreSheet sheet;
        // Starting from 7 shows that points are added and not assigned: 20.3 must give 7 + 12 =
        // 19, and a row worth 0 must leave 7.
        sheet.SchwagPoints = 7;
        sheet.CountPickup(c.Variant, c.SubType);
        EXPECT_EQ(sheet.SchwagPoints, 7 + c.Points) << c.Variant << "." << c.SubType;
    }
}

} // namespace
