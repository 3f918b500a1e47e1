/*
 * Passes each question or change about the run on to the record the lookup names at that moment.
 * Record() repeats the lookup for every call and returns that record or a neutral services object,
 * so a run may end and another begin without this object being told. Code that reads several
 * values in a row gets them from one run only if the run does not change in between.
 */
#pragma once

#include "entity/RunStateRecord.h"

// The RunStateServices the program installs for its whole life: each answer is the record of the
// run of the moment, named through the lookup the program gives since runs come and go under it;
// the neutral one while the lookup is missing or names none.
class CurrentRunState final : public RunStateServices
{
public:
    using RecordLookup = RunStateRecord* (*)();

    // Stores the lookup without calling it, so no run has to exist yet.
    explicit CurrentRunState(RecordLookup record) : m_record(record) {}

    bool GameStateFlag(int32_t flag) const override { return Record().GameStateFlag(flag); }
    void SetGameStateFlag(int32_t flag) override { Record().SetGameStateFlag(flag); }
    void DiscardSavedRun() override { Record().DiscardSavedRun(); }
    void EndRun(int32_t ending) override { Record().EndRun(ending); }
    int32_t DailySpecialDate() const override { return Record().DailySpecialDate(); }
    int32_t DailyEndStage() const override { return Record().DailyEndStage(); }
    bool DailyAltPath() const override { return Record().DailyAltPath(); }
    void FinishChallenge() override { Record().FinishChallenge(); }
    void ForgetRerunPocketCard(int32_t card) override { Record().ForgetRerunPocketCard(card); }
    int32_t LastStageWithHealth() const override { return Record().LastStageWithHealth(); }
    void SetLastStageWithHealth(int32_t stage) override { Record().SetLastStageWithHealth(stage); }
    // Not const, unlike DailySpecialDate and its neighbours, because an override must match the
    // base's signature; forwarding changes nothing in this object.
    RunContext CurrentRunContext() override { return Record().CurrentRunContext(); }
    int32_t LastLevelWithDamage() override { return Record().LastLevelWithDamage(); }
    int32_t RunTimeCounter() override { return Record().RunTimeCounter(); }
    int32_t BossRushParTime() override { return Record().BossRushParTime(); }
    int32_t PaleFleshParTime() override { return Record().PaleFleshParTime(); }
    int32_t LastDevilRoomStage() override { return Record().LastDevilRoomStage(); }
    void SetLastDevilRoomStage(int32_t stage) override { Record().SetLastDevilRoomStage(stage); }
    bool IsModifiedRun() override { return Record().IsModifiedRun(); }
    bool RunStateFlag(int32_t flag) override { return Record().RunStateFlag(flag); }
    void SetRunStateFlag(int32_t flag, bool on) override { Record().SetRunStateFlag(flag, on); }
    uint32_t SeedForcedCurses() override { return Record().SeedForcedCurses(); }
    uint32_t SeedBlockedCurses() override { return Record().SeedBlockedCurses(); }
    int32_t SeedFloorCounter() override { return Record().SeedFloorCounter(); }
    int32_t PlayerType() override { return Record().PlayerType(); }

private:
    // The reference is meant for one call: keeping it could outlive the run whose record it names.
    RunStateServices& Record() const;

    // May be null; Record() checks it on every call and then uses the neutral object.
    RecordLookup m_record;
};
