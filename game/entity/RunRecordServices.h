#pragma once

#include <cstdint>

class Entity;

// What the run books of its score and of the persistent progress: counters, the bestiary, bosses
// beaten, completion marks.
// The app installs one at start; every answer here is the neutral one given while none is
// (null, 0, false, nothing done).
class RunRecordServices
{
public:
    virtual ~RunRecordServices() = default;

    // Stays installed until another replaces it; null uninstalls.
    static void Install(RunRecordServices* services);

    virtual void IncreaseEventCounter(int32_t, int32_t) {}
    virtual int32_t EventCounter(int32_t) const { return 0; }
    virtual void AddEncounteredBoss(int32_t, int32_t) {}
    // A random entry of the run's encountered bosses, drawn from the global generator; (0, 0)
    // when the run met none.
    virtual void RandomEncounteredBoss(int32_t& type, int32_t& variant)
    {
        type = 0;
        variant = 0;
    }

    // A pickup a player collected counts for the run's score.
    virtual void CountPickup(int32_t, int32_t) {}

    // Every player of the run hears of the enemy's death.
    virtual void TellPlayersOfEnemyDeath(const Entity&) {}

    // The collection's bestiary, by an enemy's type and variant: a hit on a player, a player
    // killed by it, and a kill of it.
    virtual void RecordBestiaryHit(int32_t, int32_t) {}
    virtual void RecordBestiaryDeath(int32_t, int32_t) {}
    virtual void RecordBestiaryKill(int32_t, int32_t) {}
    // How often the bestiary has met the kind.
    virtual int32_t BestiaryEncounters(int32_t, int32_t) const { return 0; }

    // Counts a shop entered for the first time; the run's count afterwards.
    virtual int32_t AddShopVisit() { return 0; }

    // Counts a treasure room entered for the first time.
    virtual void AddTreasureRoomVisit() {}

    // The run's score counts a room explored for the first time, or cleared, by room type and
    // layout shape, with whether the floor has its boss challenge.
    virtual void ScoreRoomExplored(int32_t, int32_t) {}
    virtual void ScoreRoomCleared(int32_t, int32_t, bool) {}

    // The persistent record: floors beaten per stage, bosses beaten, event counters, and the
    // completion marks per character.
    virtual void IncreaseLevelCounter(int32_t) {}
    virtual void AddBeatenBoss(int32_t) {}
    virtual void AddBeatenMiniBoss(int32_t) {}
    virtual void CountEventInAnyRun(int32_t) {}
    virtual void SetCompletionMark(int32_t, int32_t, bool) {}

    // The run counts an angel beaten.
    virtual void CountAngelKill() {}

    // The persistent record takes no progress while read-only (as on a victory lap).
    virtual void SetProgressReadOnly(bool) {}
    // Unlocks the achievement in turn with the requests asked before it, so a read-only switch
    // asked before it applies to it.
    virtual void UnlockAchievementInTurn(int32_t) {}

    // The persistent progress is saved when it changed since the last save.
    virtual void SaveChangedProgress() {}
};

// The installed services; a neutral one while none is.
RunRecordServices& Records();
