// The dark boss that the phased beam boss's last form hands the fight to.
#include "ai/bosses/BossRoutines.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"

using ZIRK::Math::Vector2;

namespace {

// Not built yet: the dark boss's own fight belongs to its own routine; meanwhile it stays where it
// came and can be beaten.
void AI_Type407(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
        npc.State = 3;
    npc.Velocity = Vector2();
}

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcDarkBoss, &AI_Type407);

} // namespace
