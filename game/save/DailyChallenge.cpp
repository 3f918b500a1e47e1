/*
 * Derives a whole daily challenge from the date alone: character, end stage, path, difficulty,
 * final boss, seed and filtered rooms. Generate looks up the special date, starts a small random
 * generator from the date number, draws the values in a fixed order, adds the weekday rules and
 * lets the special date override the result. The order of draws is part of the outcome: one draw
 * more or less changes the values after it, the seed included.
 */
#include "save/DailyChallenge.h"

#include <cstdio>
#include <iterator>

#include "Filesys/FileManager.h"
#include "System/Log.h"
#include "System/UtcDate.h"
#include "core/RoomType.h"
#include "core/ids/DailyDateIds.h"
#include "save/SeedText.h"

namespace {

constexpr int32_t kKeep = -1;
// Characters the draw skips: they come only with their special dates.
constexpr int32_t kUndrawnCharacters[] = {11, 12, 14, 16, 17};
constexpr int32_t kDrawnCharacterRange = 18;
constexpr int32_t kEndStages[] = {6, 8, 10, 11};
constexpr int32_t kAltPathFromStage = 10;
constexpr int32_t kFinalStage = 11;
constexpr int kSunday = 1;
constexpr int kMonday = 2;

struct FixedDay
{
    uint32_t MonthDay;
    int32_t Id;
};

// Keys are month * 100 + day, so 1031 is October 31. Ids 6 and 16 have no row here, though
// kDayRules has rules for them.
constexpr FixedDay kFixedDays[] = {
    {101, 1},   {114, 20},  {116, 21},  {127, 22},  {202, 2},   {209, 23},  {211, 24},  {214, 3},   {218, 25},
    {302, 4},   {304, 26},  {317, 5},   {320, 27},  {322, 28},  {401, 7},   {410, 29},  {415, 30},  {422, 31},
    {504, 32},  {508, 8},   {513, 33},  {517, 34},  {530, 9},   {602, 35},  {605, 36},  {618, 37},  {619, 10},
    {625, 11},  {702, 38},  {704, 12},  {711, 39},  {713, 40},  {815, 41},  {816, 42},  {822, 43},  {905, 44},
    {917, 45},  {922, 46},  {1006, 47}, {1007, 48}, {1031, 13}, {1101, 14}, {1111, 15}, {1113, 49}, {1119, 50},
    {1205, 17}, {1206, 18}, {1223, 51}, {1225, 19}, {1231, 52},
};

// What a special date sets; kKeep leaves the drawn value.
struct DayRule
{
    int32_t Difficulty;
    int32_t PlayerType;
    int32_t EndStage;
    int32_t AltPath;
    int32_t FinalBoss;
    bool NoTreasure;
    bool NoShop;
};

constexpr DayRule Rule(int32_t difficulty, int32_t playerType, int32_t endStage, int32_t altPath, int32_t finalBoss,
                       bool noTreasure = false, bool noShop = false)
{
    return {difficulty, playerType, endStage, altPath, finalBoss, noTreasure, noShop};
}

// For dates that set at most the character and the room filters, leaving stage, path, boss and
// difficulty as drawn.
constexpr DayRule Character(int32_t playerType, bool noTreasure = false, bool noShop = false)
{
    return Rule(kKeep, playerType, kKeep, kKeep, kKeep, noTreasure, noShop);
}

// Indexed by special-date id.
constexpr DayRule kDayRules[] = {
    /* 0 */ Character(kKeep),
    /* 1 */ Rule(0, 8, 11, 0, 0),
    /* 2 */ Character(kKeep),
    /* 3 */ Rule(0, 1, 8, kKeep, 0),
    /* 4 */ Rule(0, 0, 11, kKeep, 1),
    /* 5 */ Rule(0, 2, 11, kKeep, 1),
    /* 6 */ Rule(0, 8, 10, 1, 0, true),
    /* 7 */ Rule(0, 14, 11, 1, 1),
    /* 8 */ Rule(0, 0, 8, kKeep, 0, true),
    /* 9 */ Rule(0, 10, 11, 1, 0),
    /* 10 */ Rule(0, 2, 8, kKeep, 0, true),
    /* 11 */ Rule(0, 10, 6, kKeep, 0),
    /* 12 */ Rule(0, 6, 11, kKeep, 1),
    /* 13 */ Rule(0, 5, 10, 0, 0),
    /* 14 */ Rule(1, 10, 11, 0, 0),
    /* 15 */ Rule(1, 10, 11, kKeep, 1, true),
    /* 16 */ Rule(0, 1, 11, kKeep, 1),
    /* 17 */ Rule(0, 0, 10, 0, 0),
    /* 18 */ Rule(0, 0, 10, 1, 0),
    /* 19 */ Rule(0, 0, 11, kKeep, 1),
    /* 20 */ Character(0, true),
    /* 21 */ Character(15, true, true),
    /* 22 */ Character(4, true, true),
    /* 23 */ Character(2, true),
    /* 24 */ Character(1),
    /* 25 */ Character(0),
    /* 26 */ Character(1, true),
    /* 27 */ Character(0, true),
    /* 28 */ Character(0),
    /* 29 */ Character(13),
    /* 30 */ Character(8, true),
    /* 31 */ Character(1, true),
    /* 32 */ Character(0),
    /* 33 */ Character(1, true),
    /* 34 */ Character(0),
    /* 35 */ Character(1, true),
    /* 36 */ Character(4),
    /* 37 */ Character(2),
    /* 38 */ Character(4),
    /* 39 */ Character(4, true),
    /* 40 */ Character(8, true),
    /* 41 */ Character(1, true),
    /* 42 */ Character(14),
    /* 43 */ Character(0),
    /* 44 */ Character(1),
    /* 45 */ Character(2),
    /* 46 */ Character(1),
    /* 47 */ Character(3),
    /* 48 */ Character(0),
    /* 49 */ Character(0, true),
    /* 50 */ Character(4, true),
    /* 51 */ Character(3),
    /* 52 */ Character(0),
};

UtcDate DateOf(uint32_t number)
{
    int year = 0;
    int month = 0;
    int day = 0;
    NumberToDate(number, year, month, day);
    UtcDate date;
    date.Set(year, UtcDate::FIELD_YEAR);
    date.Set(month, UtcDate::FIELD_MONTH);
    date.Set(day, UtcDate::FIELD_DAY);
    return date;
}

uint32_t NumberOf(const UtcDate& date)
{
    return DateToNumber(date.GetYear(), date.GetMonth(), date.GetDay());
}

// The day's own xorshift: every draw steps it once and reads the new value.
class DayDraws
{
public:
    explicit DayDraws(uint32_t start) : m_x(start) {}
    uint32_t Next()
    {
        if (m_x == 0)
            Log(LOG_ASSERT, "RNG Seed is zero!\n");
        // Starting from 1, the three steps give 1, 129 and 129. Zero maps to itself, so a zero
        // start yields zero on each draw; the log line reports it but does not stop it.
        m_x ^= m_x >> 5;
        m_x ^= m_x << 7;
        m_x ^= m_x >> 22;
        return m_x;
    }

private:
    uint32_t m_x;
};

bool IsUndrawnCharacter(uint32_t value)
{
    for (int32_t character : kUndrawnCharacters)
        if (value == static_cast<uint32_t>(character))
            return true;
    return false;
}

} // namespace

// Packs a date as decimal digits: 2024, 2, 14 becomes 20240214. The parts are not checked.
uint32_t DateToNumber(int year, int month, int day)
{
    return static_cast<uint32_t>(year * 10000 + month * 100 + day);
}

void NumberToDate(uint32_t number, int& year, int& month, int& day)
{
    year = static_cast<int>(number / 10000);
    // For 20240214 the first division leaves 202402, and the remainder gives month 2.
    month = static_cast<int>(number / 100 % 100);
    day = static_cast<int>(number % 100);
}

void DailyChallenge::Reset()
{
    *this = DailyChallenge();
}

// Returns 0 for an ordinary day, which selects the rule row that keeps everything. The lookup is
// not free of side effects, since one id also loads an archive.
int32_t DailyChallenge::GetSpecialDateId(uint32_t date)
{
    const int year = static_cast<int>(date / 10000);
    // The two moving dates are tested before the table, so an Easter on April 1 takes its own id
    // and not the table's id 7.
    if (NumberOf(ThanksgivingDate(year)) == date)
        return DateThanksgiving;
    if (NumberOf(EasterDate(year)) == date)
        return DateEaster;
    const uint32_t monthDay = date % 10000;
    for (const FixedDay& day : kFixedDays)
    {
        if (day.MonthDay != monthDay)
            continue;
        // The archive of that day adds content that no checksum list knows.
        if (day.Id == DateExtraArchive)
            ZIRK::Filesys::g_FileManager.LoadArchive("player14.a", nullptr, 0);
        return day.Id;
    }
    return 0;
}

void DailyChallenge::Generate(uint32_t date)
{
    // Reset replaces the whole object, so the practice flag has to be carried across it by hand.
    const bool practice = m_practice;
    Reset();
    m_practice = practice;
    m_specialDateId = GetSpecialDateId(date);
    m_date = date;
    // Only the draws start from the lower number; the stored date, the weekday and the special
    // rule still use the date itself.
    DayDraws draws(m_specialDateId == DateRepeatPreviousDay ? date - 1 : date);

    uint32_t x = draws.Next();
    // Skipped characters are drawn again rather than mapped to others, so the 13 allowed ones keep
    // even chances. Each retry uses up a draw and shifts the later ones.
    while (IsUndrawnCharacter(x % kDrawnCharacterRange))
        x = draws.Next();
    m_playerType = static_cast<int32_t>(x % kDrawnCharacterRange);
    m_endStage = kEndStages[draws.Next() % 4];
    // This draw happens only for stages 10 and 11; the others go straight on to the next value.
    if (m_endStage >= kAltPathFromStage)
        m_altPath = draws.Next() % 2 == 0;
    const int weekday = DateOf(date).GetWeekday();
    if (weekday == kSunday)
    {
        // The path was already settled from the drawn stage. If that was 6 or 8, the path keeps
        // its value from Reset although the stage becomes 11.
        m_endStage = kFinalStage;
        m_finalBoss = true;
        // One Sunday in six, on average, gets difficulty 1. Only Sundays use a draw for it, so
        // their seed comes one draw later.
        m_difficulty = draws.Next() % 6 == 0 ? 1 : 0;
    }
    else if (weekday == kMonday)
    {
        m_difficulty = 1;
    }
    m_seed = draws.Next();
    // The buffer size bounds the copy and the text is always terminated. The encoded string is a
    // temporary that lives until the end of this statement.
    std::snprintf(m_seedText, sizeof(m_seedText), "%s", SeedText::Encode(m_seed).c_str());
    // Comes last so that a special date wins over the weekday rules: id 3 sets stage 8 and no
    // final boss even on a Sunday. The seed is left as drawn.
    ApplySpecialDate();
}

void DailyChallenge::ApplySpecialDate()
{
    if (m_specialDateId < 0 || m_specialDateId >= static_cast<int32_t>(std::size(kDayRules)))
        return;
    const DayRule& rule = kDayRules[m_specialDateId];
    if (rule.Difficulty != kKeep)
        m_difficulty = rule.Difficulty;
    if (rule.PlayerType != kKeep)
        m_playerType = rule.PlayerType;
    if (rule.EndStage != kKeep)
        m_endStage = rule.EndStage;
    if (rule.AltPath != kKeep)
        m_altPath = rule.AltPath != 0;
    if (rule.FinalBoss != kKeep)
        m_finalBoss = rule.FinalBoss != 0;
    if (rule.NoTreasure)
        FilterRoom(ROOM_TREASURE);
    if (rule.NoShop)
        FilterRoom(ROOM_SHOP);
}

void DailyChallenge::FilterRoom(int32_t roomType)
{
    // Each room type has one bit, and calls add up. The range check keeps the shift valid as long
    // as kMaxRoomType is no more than the 32 bits of the shifted value.
    if (roomType >= 0 && roomType < kMaxRoomType)
        m_roomFilter |= 1u << roomType;
}

bool DailyChallenge::IsRoomFiltered(int32_t roomType) const
{
    // A type out of range counts as not filtered, and the order of the tests keeps it from
    // reaching the shift.
    return roomType >= 0 && roomType < kMaxRoomType && (m_roomFilter & (1u << roomType)) != 0;
}
