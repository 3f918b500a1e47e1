/*
 * Passes each run-record call on to whichever book the lookup names at that moment. The overrides
 * all go through Book(), which runs the lookup again and returns that book or a neutral services
 * object, so no run's book is held between calls. Two calls in a row can reach different books if
 * the run changes between them, and this class does not replay into a later book what was recorded
 * while there was none.
 */
#pragma once

#include "entity/RunRecordBook.h"

// The RunRecordServices the program installs for its whole life: each answer is the record book
// of the run of the moment, named through the lookup the program gives since runs come and go
// under it; the neutral one while the lookup is missing or names none.
class CurrentRunRecords final : public RunRecordServices
{
public:
    using BookLookup = RunRecordBook* (*)();

    // Stores the lookup without calling it, so the object can be built before any run exists.
    explicit CurrentRunRecords(BookLookup book) : m_book(book) {}

    void IncreaseEventCounter(int32_t counter, int32_t amount) override { Book().IncreaseEventCounter(counter, amount); }
    int32_t EventCounter(int32_t counter) const override { return Book().EventCounter(counter); }
    void AddEncounteredBoss(int32_t type, int32_t variant) override { Book().AddEncounteredBoss(type, variant); }
    // Both references are handed on as they are, so the object behind Book() works directly on the
    // caller's variables.
    void RandomEncounteredBoss(int32_t& type, int32_t& variant) override { Book().RandomEncounteredBoss(type, variant); }
    void CountPickup(int32_t variant, int32_t subType) override { Book().CountPickup(variant, subType); }
    void TellPlayersOfEnemyDeath(const Entity& npc) override { Book().TellPlayersOfEnemyDeath(npc); }
    void RecordBestiaryHit(int32_t type, int32_t variant) override { Book().RecordBestiaryHit(type, variant); }
    void RecordBestiaryDeath(int32_t type, int32_t variant) override { Book().RecordBestiaryDeath(type, variant); }
    void RecordBestiaryKill(int32_t type, int32_t variant) override { Book().RecordBestiaryKill(type, variant); }
    int32_t BestiaryEncounters(int32_t type, int32_t variant) const override
    {
        return Book().BestiaryEncounters(type, variant);
    }
    int32_t AddShopVisit() override { return Book().AddShopVisit(); }
    void AddTreasureRoomVisit() override { Book().AddTreasureRoomVisit(); }
    void ScoreRoomExplored(int32_t roomType, int32_t layoutShape) override { Book().ScoreRoomExplored(roomType, layoutShape); }
    void ScoreRoomCleared(int32_t roomType, int32_t layoutShape, bool floorHasBossChallenge) override
    {
        Book().ScoreRoomCleared(roomType, layoutShape, floorHasBossChallenge);
    }
    void IncreaseLevelCounter(int32_t stage) override { Book().IncreaseLevelCounter(stage); }
    void AddBeatenBoss(int32_t id) override { Book().AddBeatenBoss(id); }
    void AddBeatenMiniBoss(int32_t id) override { Book().AddBeatenMiniBoss(id); }
    void CountEventInAnyRun(int32_t counter) override { Book().CountEventInAnyRun(counter); }
    void SetCompletionMark(int32_t mark, int32_t playerType, bool hard) override
    {
        Book().SetCompletionMark(mark, playerType, hard);
    }
    void CountAngelKill() override { Book().CountAngelKill(); }
    void SetProgressReadOnly(bool readOnly) override { Book().SetProgressReadOnly(readOnly); }
    void UnlockAchievementInTurn(int32_t id) override { Book().UnlockAchievementInTurn(id); }
    void SaveChangedProgress() override { Book().SaveChangedProgress(); }

private:
    // Const so that const queries such as EventCounter can use it, yet it returns a mutable
    // reference for the recording calls. Use the reference at once and do not store it, since the
    // next call may resolve to another book.
    RunRecordServices& Book() const;

    BookLookup m_book;
};
