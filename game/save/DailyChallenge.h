#pragma once

#include <bitset>
#include <cstdint>

// The current daily run's parameters; empty outside a daily run.
class DailyChallenge
{
public:
    static constexpr int32_t kEffectCount = 128;

    void Reset();
    bool IsActive() const { return m_date != 0; }
    // The daily run of the date (YYYYMMDD). Not built yet: only the date is kept; the day's
    // seed effects and end stage stay empty.
    void Generate(uint32_t date) { m_date = date; }
    uint32_t GetDate() const { return m_date; }
    void SetPractice(bool practice) { m_practice = practice; }
    bool IsPractice() const { return m_practice; }
    // Not built yet: the daily record's rules beyond its date and goal; a daily run starts as
    // the first character on normal difficulty from a drawn seed.
    void SetDate(uint32_t date) { m_date = date; }
    int32_t GetEndStage() const { return m_endStage; }
    int32_t GetPlayerType() const { return 0; }
    int32_t GetDifficulty() const { return 0; }
    const char* GetSeedText() const { return ""; }

private:
    // Non-zero while a daily run is requested or running.
    uint32_t m_date = 0;
    bool m_practice = false;
    int32_t m_endStage = 0;
    std::bitset<kEffectCount> m_seedEffects;
};
