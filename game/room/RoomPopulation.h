#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "room/RoomConfig.h"
#include "room/RoomDeathRecord.h"
#include "room/RoomLayoutEntry.h"

class Entity;
class RNG;
class Room;

// Who lives in the room: what the layout spawns, the entities that are kept in the
// descriptor between visits and come back, and the deaths the room remembers.
class RoomPopulation
{
public:
    static constexpr int kMaxRecentDeaths = 32;

    explicit RoomPopulation(Room& room);
    RoomPopulation(const RoomPopulation&) = delete;
    RoomPopulation& operator=(const RoomPopulation&) = delete;

    // The layout's spawns from the descriptor's spawn seed, in place of the cells' grid
    // entities where they make one.
    void SpawnLayout(const RoomConfig::Room& layout);
    // A few decorations in free cells, from the decoration stream.
    void SpawnDecorations(const RoomConfig::Room& layout, RNG& rng);
    // What a layout entry becomes: stage and room-type variants, placeholder kinds.
    void ResolveLayoutEntry(RoomLayoutEntry& entry, int index, uint32_t seed);
    // Creates a layout entry in the cell: an entity or a grid entity. False when nothing was
    // created (an occupied cell, an entity a clear room does not spawn, an unknown kind).
    bool SpawnLayoutEntry(int index, const RoomLayoutEntry& entry, uint32_t seed);
    void RespawnEnemies();
    int GetTintedRockIdx() const { return m_tintedRockIdx; }
    void ForgetTintedRock() { m_tintedRockIdx = -1; }
    // Writes the cells and the entities that come back into the room's descriptor.
    void SaveContents();
    // Puts the grid entities the descriptor saved back in their cells.
    void RestoreSavedGrid();
    // Spawns the descriptor's saved entities again.
    void RestoreSavedEntities();

    // A monster's death, remembered unless it is of a kind nothing calls back.
    void RecordDeath(const Entity& npc);
    // Appends the record, dropping the oldest beyond 32.
    void AddRecentDeath(const RoomDeathRecord& record);
    int GetRecentDeathCount() const { return m_recentDeathCount; }
    // Oldest first; an index outside 0..count-1 gives an empty record.
    RoomDeathRecord GetRecentDeath(int index) const;
    void ForgetDeaths() { m_recentDeathCount = 0; }

private:
    void ApplyRoomTypeVariant(RoomLayoutEntry& entry) const;
    bool IsAwayFromDoors(int index) const;
    // What a layout rock becomes on the alternate stages now and then.
    void VaryAlternateStageRock(RoomLayoutEntry& entry, RNG& rng) const;
    bool SpawnLayoutEntity(int index, const RoomLayoutEntry& entry, RNG& rng);
    bool SpawnLayoutGridEntity(int index, const RoomLayoutEntry& entry, uint32_t seed, RNG& rng);
    void SaveEntity(Entity& entity);

    Room& m_room;
    int m_tintedRockIdx = -1;
    RoomDeathRecord m_recentDeaths[kMaxRecentDeaths];
    int m_recentDeathCount = 0;
};
