/*
 * Passes calls from the tears on to the active room, the player's weapon check and a boss routine,
 * and keeps no state of its own.
 */
#include "weapons/Entity_Tear_Outside.h"

#include "ai/bosses/BossRoutines.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"

namespace TearOutside {

void UpdateStrangeAttractor(const ZIRK::Math::Vector2& position)
{
    ActiveRoom().UpdateStrangeAttractor(position);
}

void BombTearflagEffects(const ZIRK::Math::Vector2& position, float radius, uint64_t flags, Entity* source)
{
    ActiveRoom().BombTearflagEffects(position, radius, flags, source);
}

bool HasTearChainWeapon(const Entity& player)
{
    return player.UsesWeaponType(WeaponTypeGuidedTear);
}

// An entity that ToNPC does not accept is left as it is.
void EnrageMirage(Entity& npc)
{
    if (auto* mirage = npc.ToNPC())
        AI_Mirage_Enrage(*mirage);
}

} // namespace TearOutside
