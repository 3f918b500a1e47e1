#include "weapons/Entity_Tear.h"

#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/CollisionGroup.h"

uint32_t Entity_Tear::GetCollisionGroups() const
{
    return CollisionGroup::TearsAndKnives;
}

bool Entity_Tear::HandleCollision(Entity*, bool)
{
    return false;
}

bool Entity_Tear::GiveLight(const EntityLight::Facts& facts, EntityLight& light) const
{
    const ZIRK::Math::Vector2 withOffset = Position + PositionOffset;
    if (Variant == TearYellowGlow)
        return light.Give(EntityLight::Tint(1.0f, 1.0f, 0.4f, 1.0f), 0.4f, withOffset, 0.0f);
    if (Variant == TearGreenGlow)
        return light.Give(EntityLight::Tint(0.2f, 1.0f, 0.2f, 1.0f), 0.4f, withOffset, 0.0f);
    return facts.TearsGlow && light.Give(GetSprite().Color, 0.4f, withOffset, 0.0f);
}
