#pragma once

#include <bitset>
#include <cstdint>

#include "entity/RunStateServices.h"

class RunRequests;

// The run's own state below the program: the state flags and stage marks the run keeps and
// saves, its clock, and the requests for the run's end and the saved run, queued for the program
// to carry out. What the program knows of the run's start (its challenge or daily run, its
// seeds, its options, its first player) comes as facts from the one source the program installs.
class RunStateRecord final : public RunStateServices
{
public:
    static constexpr int32_t kFlagCount = 44;

    // What the program knows of the run of the moment; all neutral without one.
    struct Facts
    {
        // The daily run's; all 0 or false outside daily runs.
        int32_t DailySpecialDate = 0;
        int32_t DailyEndStage = 0;
        bool DailyAltPath = false;
        RunContext Context;
        int32_t BossRushParTime = 0;
        int32_t PaleFleshParTime = 0;
        bool ModifiedRun = false;
        uint32_t SeedForcedCurses = 0;
        uint32_t SeedBlockedCurses = 0;
        // The floor name counter while the seed that repeats floors is on, else 0.
        int32_t SeedFloorCounter = 0;
        int32_t PlayerType = 0;
    };
    using FactsSource = Facts (*)();

    // Stays until another replaces it; null leaves every fact neutral.
    static void InstallFactsSource(FactsSource source);

    explicit RunStateRecord(RunRequests& requests) : m_requests(requests) {}

    // A new run: the stage marks and the clock back to their start. The flags outlast it until
    // the run is left.
    void ResetMarks();
    void ClearFlags() { m_flags.reset(); }

    // The saved run's fields, as it stores them.
    int32_t RunTime() const { return m_runTime; }
    void SetRunTime(int32_t frames) { m_runTime = frames; }
    void AdvanceRunTime() { ++m_runTime; }
    void SetLastLevelWithDamage(int32_t stage) { m_lastLevelWithDamage = stage; }
    int32_t LastLevelWithDamageMark() const { return m_lastLevelWithDamage; }
    int32_t LastDevilRoomStageMark() const { return m_lastDevilRoomStage; }

    bool GameStateFlag(int32_t flag) const override;
    void SetGameStateFlag(int32_t flag) override;
    void DiscardSavedRun() override;
    void EndRun(int32_t ending) override;
    int32_t DailySpecialDate() const override;
    int32_t DailyEndStage() const override;
    bool DailyAltPath() const override;
    void FinishChallenge() override;
    void ForgetRerunPocketCard(int32_t card) override;
    int32_t LastStageWithHealth() const override { return m_lastStageWithHealth; }
    void SetLastStageWithHealth(int32_t stage) override { m_lastStageWithHealth = stage; }
    RunContext CurrentRunContext() override;
    int32_t LastLevelWithDamage() override { return m_lastLevelWithDamage; }
    int32_t RunTimeCounter() override { return m_runTime; }
    int32_t BossRushParTime() override;
    int32_t PaleFleshParTime() override;
    int32_t LastDevilRoomStage() override { return m_lastDevilRoomStage; }
    void SetLastDevilRoomStage(int32_t stage) override { m_lastDevilRoomStage = stage; }
    bool IsModifiedRun() override;
    bool RunStateFlag(int32_t flag) override;
    void SetRunStateFlag(int32_t flag, bool on) override;
    uint32_t SeedForcedCurses() override;
    uint32_t SeedBlockedCurses() override;
    int32_t SeedFloorCounter() override;
    int32_t PlayerType() override;

private:
    static Facts CurrentFacts();

    RunRequests& m_requests;
    std::bitset<kFlagCount> m_flags;
    int32_t m_runTime = 0;
    int32_t m_lastStageWithHealth = 0;
    int32_t m_lastLevelWithDamage = 0;
    int32_t m_lastDevilRoomStage = 0;
};
