#include "System/Log.h"
#include "core/ids/MonsterIds.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

void Room::TriggerBossDeath(Entity_NPC& boss)
{
    if (boss.Type == NpcHornedBoss && (boss.Variant == HornedBossLesserA || boss.Variant == HornedBossLesserB))
        return;
    // The mark by which a boss's own routine knows its death was counted.
    boss.AddEntityFlags(EntityFlag::BossDeathHandled);
    if (boss.HasEntityFlags(EntityFlag::Friendly))
        return;
    Log(LOG_INFO, "TriggerBossDeath: %d bosses remaining.\n", BossesRemaining - 1);
    --BossesRemaining;
}
