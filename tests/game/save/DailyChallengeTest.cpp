/*
 * Checks the run that a calendar date produces: player type, end stage, path, difficulty, final
 * boss, seed and room filters. Dates are numbers made of year, month and day, such as 20261213,
 * and Day turns one into a generated DailyChallenge for the tests to read back. An ordinary date
 * follows the draws and the weekday rules, while a date with a non-zero special id has parameters
 * of its own. The walk through a year skips those special dates before it holds a day to the
 * weekday rules.
 */
#include <gtest/gtest.h>

#include <set>

#include "CapturedLog.h"
#include "System/UtcDate.h"
#include "save/DailyChallenge.h"

namespace {

DailyChallenge Day(uint32_t date)
{
    // Each call generates into a new object, so two calls with one date share no state and equal
    // seeds must come from the date itself.
    DailyChallenge daily;
    daily.Generate(date);
    return daily;
}

TEST(DailyChallengeTest, AnOrdinaryDayDrawsItsRunFromTheDateAlone)
{
    struct Case
    {
        uint32_t Date;
        int32_t PlayerType;
        int32_t EndStage;
        bool AltPath;
        int32_t Difficulty;
        bool FinalBoss;
        uint32_t Seed;
    };
    const Case cases[] = {
        {20261213, 0, 11, false, 1, true, 3702347787u},  // Sunday
        {20261214, 4, 10, true, 1, false, 3486758193u},  // Monday
        {20261215, 13, 11, false, 0, false, 3746698672u}, // Tuesday
        {20261216, 0, 6, false, 0, false, 627518637u},
        {20270201, 1, 8, false, 1, false, 4191151815u},
        // The second of February repeats the first's draws; only the weekday rule differs.
        {20270202, 1, 8, false, 0, false, 4191151815u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Date);
        const DailyChallenge daily = Day(c.Date);
        EXPECT_EQ(daily.GetDate(), c.Date);
        EXPECT_EQ(daily.GetPlayerType(), c.PlayerType);
        EXPECT_EQ(daily.GetEndStage(), c.EndStage);
        EXPECT_EQ(daily.IsAltPath(), c.AltPath);
        EXPECT_EQ(daily.GetDifficulty(), c.Difficulty);
        EXPECT_EQ(daily.GoesToFinalBoss(), c.FinalBoss);
        EXPECT_EQ(daily.GetSeed(), c.Seed);
        EXPECT_FALSE(daily.IsRoomFiltered(4));
        EXPECT_EQ(Day(c.Date).GetSeed(), c.Seed) << "the same date gives the same run";
    }
}

TEST(DailyChallengeTest, HolidaysAndFixedDaysHaveTheirIds)
{
    const std::pair<uint32_t, int32_t> cases[] = {
        {20260101, 1},  {20260202, 2},  {20260214, 3}, {20260401, 7},  {20261031, 13}, {20261225, 19},
        {20261231, 52}, {20260114, 20}, {20261119, 50},
        {20261126, 16}, // the fourth Thursday of November
        {20260405, 6},  // Easter Sunday
        {20290401, 6},  // Easter on the first of April wins over the fixed day
        {20261230, 0},  {20261127, 0}, {20260406, 0},
    };
    for (const auto& [date, id] : cases)
        EXPECT_EQ(DailyChallenge::GetSpecialDateId(date), id) << date;
}

TEST(DailyChallengeTest, ASpecialDateOverridesTheDrawnParameters)
{
    const DailyChallenge christmas = Day(20261225);
    EXPECT_EQ(christmas.GetSpecialDateIdOfDay(), 19);
    EXPECT_EQ(christmas.GetDifficulty(), 0);
    EXPECT_EQ(christmas.GetPlayerType(), 0);
    EXPECT_EQ(christmas.GetEndStage(), 11);
    EXPECT_TRUE(christmas.GoesToFinalBoss());
    EXPECT_FALSE(christmas.IsRoomFiltered(4));

    // 5 April 2026 is a Sunday, for which the weekday rule alone would give end stage 11 and the
    // final boss; stage 10 without that boss shows that the special date wins.
    const DailyChallenge easter = Day(20260405);
    EXPECT_EQ(easter.GetPlayerType(), 8);
    EXPECT_EQ(easter.GetEndStage(), 10);
    EXPECT_TRUE(easter.IsAltPath());
    EXPECT_FALSE(easter.GoesToFinalBoss());
    EXPECT_TRUE(easter.IsRoomFiltered(4));
    EXPECT_FALSE(easter.IsRoomFiltered(2));

    const DailyChallenge noShops = Day(20270116);
    EXPECT_EQ(noShops.GetPlayerType(), 15);
    EXPECT_TRUE(noShops.IsRoomFiltered(4));
    EXPECT_TRUE(noShops.IsRoomFiltered(2));
    EXPECT_FALSE(noShops.IsRoomFiltered(5));
}

// A year of days: the weekday rules hold wherever no special date overrides them, and the
// characters kept for special dates are never drawn.
TEST(DailyChallengeTest, AYearOfDaysKeepsTheWeekdayRules)
{
    const std::set<int32_t> undrawn = {11, 12, 14, 16, 17};
    UtcDate date;
    date.Set(2026, UtcDate::FIELD_YEAR);
    date.Set(1, UtcDate::FIELD_MONTH);
    date.Set(1, UtcDate::FIELD_DAY);
    for (int i = 0; i < 365; ++i)
    {
        const uint32_t number = DateToNumber(date.GetYear(), date.GetMonth(), date.GetDay());
        const int weekday = date.GetWeekday();
        // The day moves on before the continue below, or the first special date would be looked at
        // again until the loop ran out. At the end of January this sets day 32 and relies on
        // UtcDate carrying into the next month. The number and the weekday are taken first, so
        // they still belong to the day under test.
        date.Set(date.GetDay() + 1, UtcDate::FIELD_DAY);
        if (DailyChallenge::GetSpecialDateId(number) != 0)
            continue;
        SCOPED_TRACE(number);
        const DailyChallenge daily = Day(number);
        EXPECT_EQ(undrawn.count(daily.GetPlayerType()), 0u);
        // Weekday 1 is Sunday, so 2 is Monday, the one weekday this loop holds to difficulty 1.
        if (weekday == 1)
        {
            EXPECT_EQ(daily.GetEndStage(), 11);
            EXPECT_TRUE(daily.GoesToFinalBoss());
        }
        if (weekday >= 2)
        {
            EXPECT_EQ(daily.GetDifficulty(), weekday == 2 ? 1 : 0);
        }
    }
}

TEST(DailyChallengeTest, GenerateKeepsThePracticeFlagAndADateOfZeroComplains)
{
    CapturedLog log;
    DailyChallenge daily;
    // The flag is set before Generate, so a Generate that cleared it would fail here.
    daily.SetPractice(true);
    daily.Generate(0);
    EXPECT_TRUE(daily.IsPractice());
    EXPECT_TRUE(log.Contains("RNG Seed is zero!\n"));
    EXPECT_FALSE(daily.IsActive());
}

} // namespace
