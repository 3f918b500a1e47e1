/*
 * Declares the record keeping that callers reach through RunRecordServices. Some methods write to
 * the current run and others to progress that outlasts it, so the choice of method decides how
 * long an entry lives.
 */
#pragma once

#include "entity/RunRecordServices.h"

// The RunRecordServices over the game and the manager of the moment; each answers neutrally while its
// global is unset.
class GameRecords final : public RunRecordServices
{
public:
    void IncreaseEventCounter(int32_t counter, int32_t amount) override;
    int32_t EventCounter(int32_t counter) const override;
    void AddEncounteredBoss(int32_t type, int32_t variant) override;
    // Writes both outputs on every call, also when there is no game.
    void RandomEncounteredBoss(int32_t& type, int32_t& variant) override;
    void CountPickup(int32_t variant, int32_t subType) override;
    void TellPlayersOfEnemyDeath(const Entity& npc) override;
    void RecordBestiaryHit(int32_t type, int32_t variant) override;
    // Takes the killer's kind, whereas RecordBestiaryKill takes the victim's.
    void RecordBestiaryDeath(int32_t type, int32_t variant) override;
    void RecordBestiaryKill(int32_t type, int32_t variant) override;
    int32_t BestiaryEncounters(int32_t type, int32_t variant) const override;
    // Both records the visit and returns the count, so call it once per visit.
    int32_t AddShopVisit() override;
    void AddTreasureRoomVisit() override;
    void ScoreRoomExplored(int32_t roomType, int32_t layoutShape) override;
    void ScoreRoomCleared(int32_t roomType, int32_t layoutShape, bool floorHasBossChallenge) override;
    void IncreaseLevelCounter(int32_t stage) override;
    void AddBeatenBoss(int32_t id) override;
    void AddBeatenMiniBoss(int32_t id) override;
    // Use this instead of IncreaseEventCounter when a modified run must count too.
    void CountEventInAnyRun(int32_t counter) override;
    void SetCompletionMark(int32_t mark, int32_t playerType, bool hard) override;
    void CountAngelKill() override;
    void SetProgressReadOnly(bool readOnly) override;
    void SaveChangedProgress() override;
};
