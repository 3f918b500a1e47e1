/*
 * Lets player code change effects held as plain entities. Calls do nothing when ToEffect yields
 * null, and the orb and bomb calls also check the variant first.
 */
#include "player/Entity_Player_EffectCalls.h"

#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "pickups/Entity_Effect.h"

namespace PlayerEffectCalls {

void CarryOrbTearFlags(Entity& effect, uint64_t flags)
{
    if (effect.Type != EntEffect || effect.Variant != EffectTearOrb)
        return;
    if (auto* orb = effect.ToEffect())
        orb->Orb.TearFlags = flags;
}

void LaunchThrownBomb(Entity& effect, int32_t state)
{
    if (effect.Type != EntEffect || effect.Variant != EffectThrownBomb)
        return;
    // UpdateThrownBomb waits until this is above zero, and higher values throw harder.
    if (auto* bomb = effect.ToEffect())
        bomb->State = state;
}

void SetEffectRadii(Entity& effect, float minimum, float maximum)
{
    if (auto* ring = effect.ToEffect())
        ring->SetRadii(minimum, maximum);
}

} // namespace PlayerEffectCalls
