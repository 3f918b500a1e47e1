#pragma once

#include <cstdint>

// One calendar day's daily run: character, goal, difficulty and seed follow from the date
// alone, so every player of that day plays the same run. Empty outside a daily run.
class DailyChallenge
{
public:
    static constexpr int32_t kMaxRoomType = 32;

    void Reset();
    // A daily run counts as one while the date is set.
    bool IsActive() const { return m_date != 0; }
    // Fills every field but the practice flag for the date (YYYYMMDD).
    void Generate(uint32_t date);
    // The special-date id (1..52) of a holiday or other fixed day, 0 for any other day.
    static int32_t GetSpecialDateId(uint32_t date);
    // The date without drawing the day's parameters (a run that only needs to count as daily).
    void SetDate(uint32_t date) { m_date = date; }
    void SetPractice(bool practice) { m_practice = practice; }

    uint32_t GetDate() const { return m_date; }
    uint32_t GetSeed() const { return m_seed; }
    bool IsPractice() const { return m_practice; }
    int32_t GetPlayerType() const { return m_playerType; }
    int32_t GetEndStage() const { return m_endStage; }
    int32_t GetDifficulty() const { return m_difficulty; }
    bool IsAltPath() const { return m_altPath; }
    bool GoesToFinalBoss() const { return m_finalBoss; }
    int32_t GetSpecialDateIdOfDay() const { return m_specialDateId; }
    // Room types the floor generator leaves out in this run.
    bool IsRoomFiltered(int32_t roomType) const;
    // The seed as its text; empty while no seed was drawn.
    const char* GetSeedText() const { return m_seedText; }

private:
    void ApplySpecialDate();
    void FilterRoom(int32_t roomType);

    uint32_t m_date = 0;
    uint32_t m_seed = 0;
    bool m_practice = false;
    int32_t m_playerType = 0;
    int32_t m_endStage = 0;
    int32_t m_difficulty = 0;
    bool m_altPath = false;
    bool m_finalBoss = false;
    int32_t m_specialDateId = 0;
    uint32_t m_roomFilter = 0;
    char m_seedText[10] = {};
};

// A calendar date as YYYYMMDD, and back.
uint32_t DateToNumber(int year, int month, int day);
void NumberToDate(uint32_t number, int& year, int& month, int& day);
