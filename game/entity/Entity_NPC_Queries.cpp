/*
 * Answers an NPC's questions about the entities of its room: lists by type, spawner or group, and
 * the number of living enemies. Each of these fetches the room's entity list anew and treats a
 * missing list as an empty room, giving an empty result or zero. What counts as a living enemy is
 * settled in one helper, shared by the spawner query and the count made for a friendly NPC.
 */
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcTraits.h"
#include "entity/RoomServices.h"

namespace {

bool IsNpcType(int32_t type)
{
    return type >= EntNpcFirst && type <= EntNpcLast;
}

// An NPC that can be an enemy: the shopkeeper, fire places, statues and barrels never are.
bool IsLivingEnemyKind(const Entity* entity)
{
    return IsNpcType(entity->Type) && !NpcTraits::Has(entity->Type, entity->Variant, NpcTrait::Inactive) &&
           entity->Exists() && !entity->IsDead();
}

int32_t CountLivingEnemyKinds(const EntityList::EL& list)
{
    int32_t count = 0;
    for (const Entity* entity : list)
        count += IsLivingEnemyKind(entity) ? 1 : 0;
    return count;
}

} // namespace

EntityList::EL Entity_NPC::QueryNPCsType(int32_t type, int32_t variant) const
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return EntityList::EL();
    return list->QueryType(type, variant, -1, false, false);
}

// A type of 0 matches any type. With onlyLivingEnemies set, dead or inactive entities and those
// outside the NPC range are left out.
EntityList::EL Entity_NPC::QueryNPCsSpawnerType(int32_t spawnerType, int32_t type, bool onlyLivingEnemies) const
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return EntityList::EL();
    return list->QueryRoomWhere([&](const Entity* entity) {
        return entity->SpawnerType == spawnerType && (type == 0 || entity->Type == type) &&
               (!onlyLivingEnemies || IsLivingEnemyKind(entity));
    });
}

EntityList::EL Entity_NPC::QueryNPCsGroup(int32_t group) const
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return EntityList::EL();
    return list->QueryRoomWhere([&](const Entity* entity) {
        // GroupIdx belongs to Entity_NPC, so other entities are turned away before the conversion.
        if (!IsNpcType(entity->Type))
            return false;
        const auto* npc = Entity_NPC::From(entity);
        return npc != nullptr && npc->GroupIdx == group;
    });
}

int32_t Entity_NPC::GetAliveEnemyCount() const
{
    const EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return 0;
    // The room's counters tally the enemies of the players; a friendly NPC fights every NPC.
    if (HasEntityFlags(EntityFlag::Friendly))
        return CountLivingEnemyKinds(list->GetRoomList()) + CountLivingEnemyKinds(list->GetPersistentList());
    return list->GetAliveEnemiesCount();
}

// Copies the values into out, which therefore keeps this moment's state when the NPC changes
// later.
void Entity_NPC::GetSnapshot(Snapshot& out) const
{
    out.Type = Type;
    out.Variant = Variant;
    out.SubType = SubType;
    out.ChampionColor = m_championColor;
    out.HitPoints = HitPoints;
    out.MaxHitPoints = MaxHitPoints;
}
