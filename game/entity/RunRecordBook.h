#pragma once

#include <cstdint>
#include <vector>

#include "entity/RunRecordServices.h"

class RunRequests;

// What the run books below the program: the bosses it met and the special rooms it entered,
// which it keeps and saves, and the requests for the score sheet and the save slot's progress,
// queued for the program to carry out in the order booked. The save slot's counters read back
// the increases still queued, so a rule that counts and reads in one step sees its own count.
// Reading the save slot and telling the players of a death stand above this floor: they are the
// program's links.
class RunRecordBook final : public RunRecordServices
{
public:
    struct Links
    {
        // The save slot's counter as it stands, its bestiary's encounters with a kind, and
        // whether it takes progress.
        int32_t (*SavedEventCounter)(int32_t counter) = nullptr;
        int32_t (*BestiaryEncounters)(int32_t type, int32_t variant) = nullptr;
        bool (*ProgressReadOnly)() = nullptr;
        void (*TellPlayersOfEnemyDeath)(const Entity& npc) = nullptr;
    };

    struct MetBoss
    {
        int32_t Type = 0;
        int32_t Variant = 0;
    };

    // Stays until another replaces it; missing links answer neutrally.
    static void InstallLinks(const Links& links);

    explicit RunRecordBook(RunRequests& requests) : m_requests(requests) {}

    // A new run: no boss met, no room entered.
    void Reset();

    // The saved run's fields, as it stores them.
    const std::vector<MetBoss>& MetBosses() const { return m_metBosses; }
    void ForgetMetBosses() { m_metBosses.clear(); }
    bool HasMetBoss(int32_t type, int32_t variant) const;
    // One of the bosses met, drawn from the global generator; (0, 0) when none was.
    MetBoss RandomMetBoss() const;
    // A boss as the saved run lists it.
    void KeepMetBoss(int32_t type, int32_t variant) { m_metBosses.push_back(MetBoss{type, variant}); }
    int32_t TreasureRoomVisits() const { return m_treasureRoomVisits; }
    void SetTreasureRoomVisits(int32_t count) { m_treasureRoomVisits = count; }
    int32_t ShopVisits() const { return m_shopVisits; }

    void IncreaseEventCounter(int32_t counter, int32_t amount) override;
    int32_t EventCounter(int32_t counter) const override;
    void AddEncounteredBoss(int32_t type, int32_t variant) override;
    void RandomEncounteredBoss(int32_t& type, int32_t& variant) override;
    void CountPickup(int32_t variant, int32_t subType) override;
    void TellPlayersOfEnemyDeath(const Entity& npc) override;
    void RecordBestiaryHit(int32_t type, int32_t variant) override;
    void RecordBestiaryDeath(int32_t type, int32_t variant) override;
    void RecordBestiaryKill(int32_t type, int32_t variant) override;
    int32_t BestiaryEncounters(int32_t type, int32_t variant) const override;
    int32_t AddShopVisit() override;
    void AddTreasureRoomVisit() override { ++m_treasureRoomVisits; }
    void ScoreRoomExplored(int32_t roomType, int32_t layoutShape) override;
    void ScoreRoomCleared(int32_t roomType, int32_t layoutShape, bool floorHasBossChallenge) override;
    void IncreaseLevelCounter(int32_t stage) override;
    void AddBeatenBoss(int32_t id) override;
    void AddBeatenMiniBoss(int32_t id) override;
    void CountEventInAnyRun(int32_t counter) override;
    void SetCompletionMark(int32_t mark, int32_t playerType, bool hard) override;
    void CountAngelKill() override;
    void SetProgressReadOnly(bool readOnly) override;
    void UnlockAchievementInTurn(int32_t id) override;
    void SaveChangedProgress() override;

private:
    RunRequests& m_requests;
    std::vector<MetBoss> m_metBosses;
    int32_t m_treasureRoomVisits = 0;
    int32_t m_shopVisits = 0;
};
