/*
 * Decides by trait whether an NPC is saved with its room, and carries its hit points through the
 * record as a whole number.
 */
#include "entity/Entity_NPC.h"

#include "entity/NpcTraits.h"
#include "entity/SavedEntity.h"

using ZIRK::Math::Vector2;

namespace {

// Rounds to the nearest whole number, so 12.5 becomes 13 and 0.4 becomes 0; negative values and
// NaN give 0.
int32_t WholeNonNegative(float value)
{
    return value > 0.0f ? static_cast<int32_t>(value + 0.5f) : 0;
}

} // namespace

bool Entity_NPC::IsSavedWithRoom(bool) const
{
    // What a monster left behind does not come back.
    const NpcTrait traits = NpcTraits::Of(Type, Variant);
    return Contains(traits, NpcTrait::SavedWithRoom) ||
           (Contains(traits, NpcTrait::SavedUnlessSpawned) && SpawnerType == 0);
}

bool Entity_NPC::WriteSavedFields(SavedEntity& record)
{
    if (NpcTraits::Has(Type, Variant, NpcTrait::SavesHitPoints))
        record.ExtraValue = WholeNonNegative(HitPoints);
    return true;
}

void Entity_NPC::RestoreSavedFields(const SavedEntity& record, const Vector2&, const Vector2&)
{
    // Asks by the record's type and variant, which ExtraValue was written for.
    if (NpcTraits::Has(record.Type, record.Variant, NpcTrait::SavesHitPoints))
        HitPoints = static_cast<float>(record.ExtraValue);
}
