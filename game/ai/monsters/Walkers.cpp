// Walkers: they find their way to their target over the ground, marking the cells they stand in.
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"

namespace {

constexpr int32_t kStateWalk = 4;
constexpr float kWalkSpeed = 0.6f;
// Other walkers pay to cross a cell this one stands in.
constexpr int32_t kStandMarker = 900;
constexpr float kStillSpeed = 0.1f;

void Crawler(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
        npc.State = kStateWalk;
    if (npc.IsDead())
        return;
    npc.Pathfinder.FindGridPath(npc.CalcTargetPosition(0.0f), kWalkSpeed, kStandMarker, true);
    npc.AnimWalkFrame("WalkHori", "WalkVert", kStillSpeed);
}

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(11, &Crawler);

} // namespace
