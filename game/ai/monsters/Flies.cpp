// Flies: they drift toward their target through the air, ignoring the grid.
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"

namespace {

constexpr int32_t kStateFly = 4;
constexpr float kPull = 0.35f;
constexpr float kDrag = 0.9f;

void Gnat(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.GetSprite().Play("Fly", true);
        npc.State = kStateFly;
    }
    if (npc.IsDead())
        return;
    const ZIRK::Math::Vector2 toward = npc.CalcTargetPosition(0.0f) - npc.Position;
    if (toward.LengthSquared() > 1.0f)
        npc.AddVelocity(toward.Normalized() * kPull * npc.GetSpeedMultiplier());
    npc.Friction *= kDrag;
}

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(10, &Gnat);

} // namespace
