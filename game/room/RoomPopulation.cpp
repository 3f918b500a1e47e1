/*
 * Remembers the room's latest deaths. RecordDeath filters out segmented bodies, fills a record and
 * passes it to AddRecentDeath, which keeps the array packed from oldest to newest; GetRecentDeath
 * hands out copies.
 */
#include "room/RoomPopulation.h"

#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcTraits.h"
#include "room/Room.h"

namespace {

// Running number of the records over the whole program.
int32_t s_deathSequence = 0;

// The segments of a larger body leave nothing worth calling back.
bool IsRecordedKind(const Entity& npc)
{
    return !NpcTraits::Has(npc.Type, npc.Variant, NpcTrait::SegmentedBody);
}

} // namespace

RoomPopulation::RoomPopulation(Room& room)
    : m_room(room)
{
}

void RoomPopulation::RecordDeath(const Entity& npc)
{
    if (!IsRecordedKind(npc))
        return;
    RoomDeathRecord record;
    record.Position = npc.Position;
    // A death over an obstructed cell is recorded at a free tile instead of the spot itself.
    if (m_room.GetGridCollisionAtPos(npc.Position) != GridCollisionClass::None)
        record.Position = m_room.FindFreeTilePosition(npc.Position, 40.0f);
    record.Type = npc.Type;
    record.Variant = static_cast<uint16_t>(npc.Variant);
    record.SubType = static_cast<uint16_t>(npc.SubType);
    if (const auto* monster = npc.ToNPC())
        record.ChampionColor = monster->GetChampionColorIdx();
    // Numbers are used up only by recorded deaths and run on across rooms.
    record.Sequence = s_deathSequence++;
    AddRecentDeath(record);
}

void RoomPopulation::AddRecentDeath(const RoomDeathRecord& record)
{
    // At 32 records this shifts the other 31 down by one and lowers the count to 31, so the write
    // below lands on the last slot, index 31.
    while (m_recentDeathCount > kMaxRecentDeaths - 1)
    {
        for (int i = 1; i < m_recentDeathCount; ++i)
            m_recentDeaths[i - 1] = m_recentDeaths[i];
        --m_recentDeathCount;
    }
    m_recentDeaths[m_recentDeathCount++] = record;
}

RoomDeathRecord RoomPopulation::GetRecentDeath(int index) const
{
    if (index < 0 || index >= m_recentDeathCount)
        return RoomDeathRecord();
    return m_recentDeaths[index];
}
