#include "pickups/Entity_Slot.h"

#include "core/ids/PickupIds.h"
#include "entity/CollisionGroup.h"
#include "entity/SavedEntity.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kStatePaidOut = 3;
constexpr int32_t kStateBroken = 4;

} // namespace

uint32_t Entity_Slot::GetCollisionGroups() const
{
    return CollisionGroup::PickupsAndSlots;
}

bool Entity_Slot::HandleCollision(Entity*, bool)
{
    return false;
}

bool Entity_Slot::IsSavedWithRoom(bool) const
{
    return true;
}

bool Entity_Slot::WriteSavedFields(SavedEntity& record)
{
    if ((MachineState == kStatePaidOut || MachineState == kStateBroken) && Variant != SlotKeptWhenBroken)
        return false;
    record.ExtraValue = Counter;
    if (Variant == SlotWithTwoCounters)
        record.Charge = SecondCounter;
    return true;
}

void Entity_Slot::RestoreSavedFields(const SavedEntity& record, const Vector2&, const Vector2&)
{
    Counter = record.ExtraValue;
    if (record.Variant == SlotWithTwoCounters)
        SecondCounter = record.Charge;
}
