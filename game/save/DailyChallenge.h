#pragma once

#include <cstdint>

// Least form of the daily run's record: empty, so no daily run is ever requested.
class DailyChallenge
{
public:
    void Reset() { m_Date = 0; }
    bool IsActive() const { return m_Date != 0; }

private:
    // Non-zero while a daily run is requested or running.
    uint32_t m_Date = 0;
};
