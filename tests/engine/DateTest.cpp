/*
 * Exercises a UTC date that accepts out-of-range fields and folds them into a real date, along
 * with functions that work out Easter and Thanksgiving for a year. Dates are built field by field
 * and mostly compared as one text, so a wrong carry into another field shows up too. Weekdays
 * count from 1 for Sunday. Tests that depend on the system clock take a reading before and after
 * the call and accept what lies between.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <ctime>
#include <string>

#include "CapturedLog.h"
#include "System/UtcDate.h"

namespace {

struct Moment
{
    int year, month, day, hour, minute, second;
};

// Sets all six fields before anything is read, so no half-built date gets folded on the way.
UtcDate MakeDate(const Moment& m)
{
    UtcDate date;
    date.Set(m.year, UtcDate::FIELD_YEAR);
    date.Set(m.month, UtcDate::FIELD_MONTH);
    date.Set(m.day, UtcDate::FIELD_DAY);
    date.Set(m.hour, UtcDate::FIELD_HOUR);
    date.Set(m.minute, UtcDate::FIELD_MINUTE);
    date.Set(m.second, UtcDate::FIELD_SECOND);
    return date;
}

std::string Describe(const UtcDate& date)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", date.GetYear(), date.GetMonth(), date.GetDay(),
                  date.GetHour(), date.GetMinute(), date.GetSecond());
    return text;
}

TEST(DateTest, DefaultIsTheEpoch)
{
    const UtcDate epoch;
    EXPECT_EQ(Describe(epoch), "1970-01-01 00:00:00");
    // January 1, 1970 was a Thursday, which is 5 when Sunday is 1.
    EXPECT_EQ(epoch.GetWeekday(), 5);
    EXPECT_EQ(epoch.GetTime(), 0);
}

TEST(DateTest, NowFollowsTheSystemClock)
{
    const int64_t before = std::time(nullptr);
    const UtcDate now(true);
    const int64_t after = std::time(nullptr);
    EXPECT_GE(now.GetTime(), before);
    EXPECT_LE(now.GetTime(), after);
}

struct NormaliseCase
{
    Moment start;
    int field;
    int value;
    const char* expected;
};

// GoogleTest finds this overload through the namespace of its argument and uses it to name the
// case in messages, in place of a dump of bytes. It has to stay in the same namespace as the type.
void PrintTo(const NormaliseCase& c, std::ostream* out)
{
    *out << "field " << c.field << " := " << c.value << " gives " << c.expected;
}

class DateNormaliseTest : public ::testing::TestWithParam<NormaliseCase>
{
};

TEST_P(DateNormaliseTest, OutOfRangeFieldsFoldIntoARealDate)
{
    const NormaliseCase& c = GetParam();
    UtcDate date = MakeDate(c.start);
    // Replaces one field and keeps the rest: hour -10 discards the 5 of the start value instead of
    // being added to it.
    date.Set(c.value, c.field);
    EXPECT_EQ(Describe(date), c.expected);
}

// Each row carries in a different way. April has 30 days, so day 31 is May 1. Hour -10 counts back
// from midnight to 14:00 the day before. Month 0 is December of the previous year, and day 0 is
// the last day of the previous month. February 29 stands in 2000 but becomes March 1 in 1900,
// which is no leap year. 60 * 25 minutes are 25 hours, so one day and one hour. Field number 9
// acts as the second: 75 gives 00:01:15.
INSTANTIATE_TEST_SUITE_P(
    Fields, DateNormaliseTest,
    ::testing::Values(
        NormaliseCase{{2018, 4, 10, 12, 0, 0}, UtcDate::FIELD_DAY, 31, "2018-05-01 12:00:00"},
        NormaliseCase{{2018, 12, 31, 23, 59, 59}, UtcDate::FIELD_SECOND, 60, "2019-01-01 00:00:00"},
        NormaliseCase{{2021, 1, 1, 5, 0, 0}, UtcDate::FIELD_HOUR, -10, "2020-12-31 14:00:00"},
        NormaliseCase{{2020, 6, 15, 0, 0, 0}, UtcDate::FIELD_MONTH, 13, "2021-01-15 00:00:00"},
        NormaliseCase{{2020, 6, 15, 0, 0, 0}, UtcDate::FIELD_MONTH, 0, "2019-12-15 00:00:00"},
        NormaliseCase{{2019, 3, 1, 0, 0, 0}, UtcDate::FIELD_DAY, 0, "2019-02-28 00:00:00"},
        NormaliseCase{{2020, 3, 1, 0, 0, 0}, UtcDate::FIELD_DAY, 0, "2020-02-29 00:00:00"},
        NormaliseCase{{2000, 2, 1, 0, 0, 0}, UtcDate::FIELD_DAY, 29, "2000-02-29 00:00:00"},
        NormaliseCase{{1900, 2, 1, 0, 0, 0}, UtcDate::FIELD_DAY, 29, "1900-03-01 00:00:00"},
        NormaliseCase{{2019, 1, 1, 0, 0, 0}, UtcDate::FIELD_MINUTE, 60 * 25, "2019-01-02 01:00:00"},
        NormaliseCase{{2019, 1, 1, 0, 0, 0}, 9, 75, "2019-01-01 00:01:15"}));

TEST(DateTest, FieldsSetTogetherAreNormalisedTogether)
{
    // Month and day set one after the other must not be folded in between:
    // January 31 moved to April 10 is April 10, not May 10.
    UtcDate date = MakeDate({2019, 1, 31, 0, 0, 0});
    // For a moment the fields read April 31. Folded now, that would be May 1, and the day set next
    // would make it May 10.
    date.Set(4, UtcDate::FIELD_MONTH);
    date.Set(10, UtcDate::FIELD_DAY);
    EXPECT_EQ(Describe(date), "2019-04-10 00:00:00");
}

TEST(DateTest, WeekdayAndFormat)
{
    const UtcDate date = MakeDate({2018, 5, 13, 8, 0, 0});
    EXPECT_EQ(date.GetWeekday(), 1);
    char text[UtcDate::kFormatSize];
    date.Format(text, sizeof(text));
    EXPECT_STREQ(text, "Sun, 05/13/2018");

    // The text needs 15 characters and an end mark, so 8 bytes cannot hold it. The filling of x
    // shows that Format really writes an empty string rather than leaving the buffer alone or
    // cutting the text short.
    char tooSmall[8] = "xxxxxxx";
    date.Format(tooSmall, sizeof(tooSmall));
    EXPECT_STREQ(tooSmall, "");
}

// Shared by the Easter and Thanksgiving suites; the latter ignores the month and compares with 11
// directly.
struct DayCase
{
    int year;
    int month;
    int day;
};

void PrintTo(const DayCase& c, std::ostream* out)
{
    *out << c.year << "-" << c.month << "-" << c.day;
}

class EasterTest : public ::testing::TestWithParam<DayCase>
{
};

TEST_P(EasterTest, KnownYears)
{
    const DayCase& c = GetParam();
    const UtcDate easter = EasterDate(c.year);
    EXPECT_EQ(easter.GetYear(), c.year);
    EXPECT_EQ(easter.GetMonth(), c.month);
    EXPECT_EQ(easter.GetDay(), c.day);
}

// Includes both extremes of the Easter range: March 22 in 1818 and 2285, April 25 in 1943 and
// 2038.
INSTANTIATE_TEST_SUITE_P(Years, EasterTest,
                         ::testing::Values(DayCase{2018, 4, 1}, DayCase{2019, 4, 21}, DayCase{2000, 4, 23},
                                           DayCase{2008, 3, 23}, DayCase{2011, 4, 24}, DayCase{2024, 3, 31},
                                           DayCase{2038, 4, 25}, DayCase{1818, 3, 22}, DayCase{1943, 4, 25},
                                           DayCase{2285, 3, 22}));

TEST(DateTest, EasterIsASundayInMarchOrAprilForEveryYearInRange)
{
    // Covers the whole supported range. ASSERT ends the loop at the first bad year instead of
    // reporting thousands.
    for (int year = 1; year <= 5000; ++year)
    {
        const UtcDate easter = EasterDate(year);
        ASSERT_EQ(easter.GetWeekday(), 1) << year;
        ASSERT_TRUE(easter.GetMonth() == 3 || easter.GetMonth() == 4) << year;
        ASSERT_EQ(easter.GetYear(), year);
    }
}

TEST(DateTest, EasterKeepsTheTimeOfDayOfTheCall)
{
    // A day has 86400 seconds, so the remainder is the time of day in UTC.
    const int64_t before = std::time(nullptr) % 86400;
    const int64_t timeOfDay = EasterDate(2030).GetTime() % 86400;
    const int64_t after = std::time(nullptr) % 86400;
    // Both readings straddle midnight only if the day changed meanwhile.
    if (before <= after)
    {
        EXPECT_GE(timeOfDay, before);
        EXPECT_LE(timeOfDay, after);
    }
}

TEST(DateTest, EasterOutsideTheSupportedYearsIsTheEpoch)
{
    CapturedLog log;
    // 0 and 5001 lie directly outside the two ends of the range.
    for (const int year : {0, -5, 5001})
    {
        const UtcDate date = EasterDate(year);
        EXPECT_EQ(Describe(date), "1970-01-01 00:00:00") << year;
    }
    EXPECT_TRUE(log.Contains("[INFO] - Cannot calculate Easter date for year 0."));
    EXPECT_TRUE(log.Contains("Cannot calculate Easter date for year 5001."));
}

class ThanksgivingTest : public ::testing::TestWithParam<DayCase>
{
};

TEST_P(ThanksgivingTest, FourthThursdayOfNovember)
{
    const DayCase& c = GetParam();
    const UtcDate date = ThanksgivingDate(c.year);
    EXPECT_EQ(date.GetYear(), c.year);
    EXPECT_EQ(date.GetMonth(), 11);
    // The fourth Thursday falls on 22 to 28: a November that starts on a Thursday gives 22, as in
    // 2018, and one that starts on a Friday gives 28, as in 2019.
    EXPECT_EQ(date.GetDay(), c.day);
    EXPECT_EQ(date.GetWeekday(), 5);
}

// November 1 falls on each weekday once across these years.
INSTANTIATE_TEST_SUITE_P(Years, ThanksgivingTest,
                         ::testing::Values(DayCase{2018, 11, 22}, DayCase{2019, 11, 28}, DayCase{2020, 11, 26},
                                           DayCase{2021, 11, 25}, DayCase{2022, 11, 24}, DayCase{2023, 11, 23},
                                           DayCase{2025, 11, 27}));

} // namespace
