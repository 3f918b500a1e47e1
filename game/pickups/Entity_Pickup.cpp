#include "pickups/Entity_Pickup.h"

#include <algorithm>

#include "core/ids/PickupIds.h"
#include "entity/CollisionGroup.h"
#include "entity/SavedEntity.h"

using ZIRK::Math::Vector2;

namespace {

constexpr const char* kCollectibleAlternates = "Alternates";

} // namespace

uint32_t Entity_Pickup::GetCollisionGroups() const
{
    return CollisionGroup::PickupsAndSlots;
}

bool Entity_Pickup::HandleCollision(Entity*, bool)
{
    return false;
}

bool Entity_Pickup::IsSavedWithRoom(bool) const
{
    return true;
}

bool Entity_Pickup::WriteSavedFields(SavedEntity& record)
{
    if (IsContainerPickup(Variant) && SubType == 0)
        return Variant == PickupCountingChest && ChestCounter > 0;
    if (Variant == PickupCollectible && Timeout >= 0)
        return false;
    record.Charge = Charge;
    record.Price = Price;
    record.ShopItemId = ShopItemId;
    record.Touched = Touched;
    record.Timeout = Timeout;
    record.TheresOptionsPickup = TheresOptionsPickup;
    record.AutoUpdatePrice = AutoUpdatePrice;
    if (Variant == PickupCollectible)
        record.ExtraValue = std::max(GetSprite().GetOverlayFrame(), 0);
    return true;
}

void Entity_Pickup::RestoreSavedFields(const SavedEntity& record, const Vector2&, const Vector2&)
{
    Charge = record.Charge;
    Price = record.Price;
    AutoUpdatePrice = record.AutoUpdatePrice;
    ShopItemId = record.ShopItemId;
    Touched = record.Touched;
    TheresOptionsPickup = record.TheresOptionsPickup;
    SpawnerType = record.SpawnerType;
    SpawnerVariant = record.SpawnerVariant;
    Timeout = record.Timeout;
    if (record.Variant != PickupCollectible || record.Price != 0)
        return;
    ANM2& sprite = GetSprite();
    if (sprite.SetOverlayAnimation(kCollectibleAlternates) && sprite.OverlayAnimation.GetFrameCount() > 0)
        sprite.SetOverlayFrame(kCollectibleAlternates, static_cast<float>(record.ExtraValue));
}
