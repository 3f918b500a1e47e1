// The scenery kinds whose behaviour the NPC base carries: shopkeeper, fire place and barrel.
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"

namespace {

void Shopkeeper(Entity_NPC& npc)
{
    npc.UpdateShopkeeper();
}

void Fireplace(Entity_NPC& npc)
{
    npc.UpdateFireplace();
}

void Barrel(Entity_NPC& npc)
{
    npc.UpdateBarrel();
}

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcIds::TypeShopkeeper, &Shopkeeper) &&
                                          NpcRoutineTable::Register(NpcIds::TypeFireplace, &Fireplace) &&
                                          NpcRoutineTable::Register(NpcIds::TypeBarrel, &Barrel);

} // namespace
