#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity;

// What the room keeps of its enemies: the record of deaths and marks, its bosses, rerolls and
// respawns, the waves and the layout spawns that must not come back. Part of the room's services
// (entity/RoomServices.h); every answer here is the neutral one given while no room runs.
class RoomEnemyServices
{
public:
    virtual ~RoomEnemyServices() = default;

    // The room's record of recent deaths, which the kill joins.
    virtual void RecordRoomDeath(const Entity&) {}
    // The room's remembered deaths, oldest first: their places and keys (at most capacity); the
    // count written.
    virtual int32_t RecentDeaths(ZIRK::Math::Vector2*, int32_t*, int32_t) { return 0; }
    // The remembered death of that key leaves the room's record.
    virtual void ForgetRecentDeath(int32_t) {}
    // A death seen by a player who holds the marking item.
    virtual void RecordMarkedKill(const Entity&) {}
    // The mark on an enemy broke: its holder lost the item, or another enemy died first.
    virtual bool IsRoomMarkBroken() const { return false; }
    virtual void SetRoomFirstEnemyDead() {}
    virtual bool IsRoomFirstEnemyDead() const { return false; }

    // A boss NPC was initialised in the room.
    virtual void AddRoomBoss() {}
    virtual int32_t RoomAliveBossCount() const { return 0; }
    // A boss of the room died; nothing for an entity that is not an NPC.
    virtual void TriggerRoomBossDeath(Entity*) {}
    virtual bool RoomHasSurpriseMiniboss() const { return false; }
    // A keeper summoned in the room turns it into a fight: the fight music (the descriptor's
    // alternative when its flag says so), every door shut, the room no longer clear.
    virtual void StartKeeperFight() {}

    // Replaces the enemy by a random one of its kind; false when it cannot be.
    virtual bool RerollEnemy(Entity*) { return false; }
    virtual void RespawnRoomEnemies() {}
    // The layout spawn that must not come back at the next entry.
    virtual void ConsumeLayoutSpawn(int32_t) {}
    // The wave room's next wave.
    virtual void SpawnWaveModeWave() {}
    virtual int32_t RoomWaveWaveDelay() const { return -1; }
    virtual void SetRoomWaveWaveDelay(int32_t) {}
};
