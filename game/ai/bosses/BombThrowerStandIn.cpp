// The teleporting bomber's type, held by a stand-in until its routine comes: the chaser the axis
// hopper spits out, and the boss itself, stay alive where they are.
#include "ai/bosses/BossRoutines.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"

// Not built yet: the bomber's pop-ups, charges and spat balls, and the chaser's homing roll; the
// stand-in keeps every kind of the type alive and still.
void AI_Type404(Entity_NPC& npc)
{
    npc.Friction *= 0.5f;
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcBombThrower, &AI_Type404);

} // namespace
