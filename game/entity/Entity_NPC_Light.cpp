/*
 * Decides whether an NPC gives light and with which colour and values. GiveLight takes the first
 * case that matches: burning or a plain glow, then ember, violet, the fireplace and last the
 * spider, which glows only while the boss is BossEmber. The result is what light.Give returns, or
 * false when no case applies.
 */
#include "entity/Entity_NPC.h"

#include "core/ids/RoomIds.h"
#include "entity/NpcTraits.h"

bool Entity_NPC::GiveLight(const EntityLight::Facts& facts, EntityLight& light) const
{
    const NpcTrait traits = NpcTraits::Of(Type, Variant);
    // The flag counts only for types in the NPC range; others need a trait.
    const bool burning = Type >= EntNpcFirst && Type <= EntNpcLast && HasEntityFlags(EntityFlag::Burning);
    if (burning || Contains(traits, NpcTrait::Glows))
        return light.Give(EntityLight::Tint(1.0f, 1.0f, 0.7f, 1.0f), 1.0f, EntityLight::Raised(Position), 3.0f);
    if (Contains(traits, NpcTrait::GlowsEmber))
        return light.Give(EntityLight::Tint(1.0f, 0.3f, 0.1f, 1.0f), 2.0f, EntityLight::Raised(Position), 1.0f);
    if (Contains(traits, NpcTrait::GlowsViolet))
        return light.Give(EntityLight::Tint(1.0f, 0.1f, 1.0f, 1.0f), 1.5f, EntityLight::Raised(Position), 1.0f);
    if (Type == NpcFireplace)
        return GiveFireLight(light);
    return Type == NpcSpider && facts.BossID == BossEmber &&
           light.Give(EntityLight::Tint(0.6f, 0.2f, 0.2f, 1.0f), 0.3f, Position, 0.0f);
}

bool Entity_NPC::GiveFireLight(EntityLight& light) const
{
    if (HitPoints <= 1.0f)
        return false;
    // A fire without a maximum counts as unhurt.
    const float lost = MaxHitPoints > 0.0f ? 1.0f - HitPoints / MaxHitPoints : 0.0f;
    // With half the health lost, alpha is 0.75 and the next argument 1.1.
    const ColorMod color = Variant == FireplaceRed ? EntityLight::Tint(1.0f, 0.2f, 0.2f, 1.0f - lost / 2.0f)
                                                   : EntityLight::Tint(1.0f, 1.0f, 0.7f, 1.0f - lost / 2.0f);
    return light.Give(color, 1.2f - 0.2f * lost, Position, 3.0f);
}
