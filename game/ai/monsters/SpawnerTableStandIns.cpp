// Least forms of the monsters in the spawner's table whose families have not landed. Each
// yields to its family's routine as soon as that one registers.
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"

namespace {

constexpr int32_t kStateStill = 3;
// The types of the spawner's table still without a routine of their own.
constexpr int32_t kUnbuiltTypes[] = {260};

// Not built yet: each of these monsters only stays where it appeared, alive, until it is
// killed; its own walking, shooting and dodging come with its family's routine.
void AI_StandStill(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateStill;
        npc.TargetPosition = npc.Position;
    }
    npc.Velocity = npc.TargetPosition - npc.Position;
    npc.Friction = 0.8f;
}

bool RegisterStandIns()
{
    for (const int32_t type : kUnbuiltTypes)
        NpcRoutineTable::RegisterLeastForm(type, &AI_StandStill);
    return true;
}

[[maybe_unused]] const bool kRegistered = RegisterStandIns();

} // namespace
