#include "System/Log.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

// The horned boss's two lesser forms die without counting as the boss.
constexpr int32_t kHornedBossType = 411;

} // namespace

void Room::TriggerBossDeath(Entity_NPC& boss)
{
    if (boss.Type == kHornedBossType && (boss.Variant == 1 || boss.Variant == 2))
        return;
    // The mark by which a boss's own routine knows its death was counted.
    boss.AddEntityFlags(EntityFlag::BossDeathHandled);
    if (boss.HasEntityFlags(EntityFlag::Friendly))
        return;
    Log(LOG_INFO, "TriggerBossDeath: %d bosses remaining.\n", BossesRemaining - 1);
    --BossesRemaining;
}
