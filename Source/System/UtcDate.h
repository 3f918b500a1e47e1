#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

// A calendar date and time in UTC. Fields may be set one at a time, out of
// range too (day 32, hour -10); the next read folds them into a real date.
class UtcDate
{
public:
    enum Field : int
    {
        FIELD_SECOND = 0,
        FIELD_MINUTE = 1,
        FIELD_HOUR = 2,
        FIELD_DAY = 3,
        FIELD_MONTH = 4, // 1..12
        FIELD_YEAR = 5,  // the full year
    };

    // The epoch, or the current time when now is set.
    explicit UtcDate(bool now = false);

    void Normalize() const;
    // Any other field number sets the second.
    void Set(int value, int field);

    int GetYear() const;
    uint8_t GetMonth() const;  // 1..12
    uint8_t GetDay() const;    // 1..31
    int GetWeekday() const;    // 1 = Sunday .. 7 = Saturday
    uint8_t GetHour() const;
    uint8_t GetMinute() const;
    uint8_t GetSecond() const;
    int64_t GetTime() const;

    static constexpr size_t kFormatSize = 72;
    // "%a, %m/%d/%Y" into at most kFormatSize bytes of buffer.
    void Format(char* buffer, size_t size) const;

private:
    enum Flag : uint8_t
    {
        FLAG_FIELDS_STALE = 1,
        FLAG_TIME_STALE = 2,
    };

    mutable uint8_t m_flags = 0;
    mutable int64_t m_time = 0;
    mutable std::tm m_fields = {};
};

// Easter Sunday (Gregorian) of year 1..5000, at the time of day of the call;
// the epoch for other years.
UtcDate EasterDate(int year);
// The fourth Thursday of November, at the time of day of the call.
UtcDate ThanksgivingDate(int year);
