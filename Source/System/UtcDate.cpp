/*
 * Keeps a moment in UTC both as seconds since the epoch and as calendar fields, converting only
 * when needed. Set writes one field and marks the seconds stale; the getters go through Normalize,
 * which brings both forms back in step. Several Set calls in a row are therefore folded together
 * at the next read. The two holiday functions rely on this, setting year, month and day on a date
 * that already holds the current time of day.
 */
#include "System/UtcDate.h"

#include <cstring>

#include "System/Log.h"

namespace {

constexpr int kMinEasterYear = 1;
constexpr int kMaxEasterYear = 5000;
constexpr int kNovember = 11;
constexpr int kThursday = 4; // weekday counted from Sunday = 0

} // namespace

UtcDate::UtcDate(bool now)
{
    m_time = now ? static_cast<int64_t>(std::time(nullptr)) : 0;
    m_flags = FLAG_FIELDS_STALE;
    Normalize();
}

// The order matters: seconds are rebuilt from edited fields first, because rebuilding the fields
// first would overwrite the edits. The fields are then refilled in both cases, which turns 32
// January into 1 February and corrects the weekday.
void UtcDate::Normalize() const
{
    if (m_flags & FLAG_TIME_STALE)
        m_time = static_cast<int64_t>(timegm(&m_fields));
    if (m_flags != 0)
    {
        const time_t time = static_cast<time_t>(m_time);
        gmtime_r(&time, &m_fields);
    }
    m_flags = 0;
}

void UtcDate::Set(int value, int field)
{
    switch (field)
    {
    case FIELD_MINUTE: m_fields.tm_min = value; break;
    case FIELD_HOUR: m_fields.tm_hour = value; break;
    case FIELD_DAY: m_fields.tm_mday = value; break;
    case FIELD_MONTH: m_fields.tm_mon = value - 1; break;
    case FIELD_YEAR: m_fields.tm_year = value - 1900; break;
    default: m_fields.tm_sec = value; break;
    }
    m_flags |= FLAG_TIME_STALE;
}

int UtcDate::GetYear() const
{
    Normalize();
    return m_fields.tm_year + 1900;
}

uint8_t UtcDate::GetMonth() const
{
    Normalize();
    return static_cast<uint8_t>(m_fields.tm_mon + 1);
}

uint8_t UtcDate::GetDay() const
{
    Normalize();
    return static_cast<uint8_t>(m_fields.tm_mday);
}

int UtcDate::GetWeekday() const
{
    Normalize();
    return m_fields.tm_wday + 1;
}

uint8_t UtcDate::GetHour() const
{
    Normalize();
    return static_cast<uint8_t>(m_fields.tm_hour);
}

uint8_t UtcDate::GetMinute() const
{
    Normalize();
    return static_cast<uint8_t>(m_fields.tm_min);
}

uint8_t UtcDate::GetSecond() const
{
    Normalize();
    return static_cast<uint8_t>(m_fields.tm_sec);
}

int64_t UtcDate::GetTime() const
{
    Normalize();
    return m_time;
}

void UtcDate::Format(char* buffer, size_t size) const
{
    if (buffer == nullptr || size == 0)
        return;
    Normalize();
    const size_t limit = size < kFormatSize ? size : kFormatSize;
    // strftime returns 0 when the text does not fit and leaves the buffer's contents unspecified,
    // so the result is made an empty string.
    if (std::strftime(buffer, limit, "%a, %m/%d/%Y", &m_fields) == 0)
        buffer[0] = '\0';
}

UtcDate EasterDate(int year)
{
    if (year < kMinEasterYear || year > kMaxEasterYear)
    {
        Log(LOG_INFO, "Cannot calculate Easter date for year %d.", year);
        return UtcDate();
    }
    // For 2024: a = 10, b = 20, c = 24, h = 4, l = 5, m = 0 and n = 123. Then 123 / 31 = 3 and 123
    // % 31 + 1 = 31, giving 31 March.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;

    UtcDate date(true);
    // No read may come between these calls: on the 31st, a read after setting April would fold the
    // date into May before the day is set.
    date.Set(year, UtcDate::FIELD_YEAR);
    date.Set(n / 31, UtcDate::FIELD_MONTH);
    date.Set(n % 31 + 1, UtcDate::FIELD_DAY);
    return date;
}

UtcDate ThanksgivingDate(int year)
{
    UtcDate firstOfNovember;
    firstOfNovember.Set(year, UtcDate::FIELD_YEAR);
    firstOfNovember.Set(kNovember, UtcDate::FIELD_MONTH);
    firstOfNovember.Set(1, UtcDate::FIELD_DAY);
    const int weekday = firstOfNovember.GetWeekday() - 1;

    UtcDate date(true);
    date.Set(year, UtcDate::FIELD_YEAR);
    date.Set(kNovember, UtcDate::FIELD_MONTH);
    // Adding 7 keeps the remainder from going negative for Friday and Saturday. In 2024, 1
    // November is a Friday (5), so the day is 22 + 6 = 28.
    date.Set(22 + (kThursday - weekday + 7) % 7, UtcDate::FIELD_DAY);
    return date;
}
