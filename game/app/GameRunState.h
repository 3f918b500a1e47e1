/*
 * Declares the link between code written against the RunStateServices interface and the global
 * game and manager. The class adds no fields, and its overrides look the globals up at call time,
 * so an object may be made before a run exists and outlive it. The two flag getters read the same
 * game flags; SetRunStateFlag can also clear one, while SetGameStateFlag can just set it.
 */
#pragma once

#include "entity/RunStateServices.h"

// The RunStateServices over the game and the manager of the moment; each answers neutrally while its
// global is unset.
class GameRunState final : public RunStateServices
{
public:
    bool GameStateFlag(int32_t flag) const override;
    void SetGameStateFlag(int32_t flag) override;
    void DiscardSavedRun() override;
    void EndRun(int32_t ending) override;
    int32_t DailySpecialDate() const override;
    int32_t DailyEndStage() const override;
    bool DailyAltPath() const override;
    void FinishChallenge() override;
    void ForgetRerunPocketCard(int32_t card) override;
    int32_t LastStageWithHealth() const override;
    void SetLastStageWithHealth(int32_t stage) override;
    RunContext CurrentRunContext() override;
    int32_t LastLevelWithDamage() override;
    int32_t RunTimeCounter() override;
    int32_t BossRushParTime() override;
    int32_t PaleFleshParTime() override;
    int32_t LastDevilRoomStage() override;
    void SetLastDevilRoomStage(int32_t stage) override;
    bool IsModifiedRun() override;
    bool RunStateFlag(int32_t flag) override;
    void SetRunStateFlag(int32_t flag, bool on) override;
    uint32_t SeedForcedCurses() override;
    uint32_t SeedBlockedCurses() override;
    int32_t SeedFloorCounter() override;
    int32_t PlayerType() override;
};
