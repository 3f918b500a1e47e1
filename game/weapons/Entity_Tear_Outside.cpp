#include "weapons/Entity_Tear_Outside.h"

#include "core/ids/WeaponIds.h"
#include "entity/Entity.h"

namespace TearOutside {

void UpdateStrangeAttractor(const ZIRK::Math::Vector2&) {}

void BombTearflagEffects(const ZIRK::Math::Vector2&, float, uint64_t, Entity*) {}

bool HasTearChainWeapon(const Entity& player)
{
    return player.UsesWeaponType(WeaponTypeGuidedTear);
}

void SaturateStateField(Entity&) {}

} // namespace TearOutside
