/*
 * Answers the questions other code asks about a pickup, such as what it is worth and whether it
 * may be rerolled, and carries it through a saved room. WriteSavedFields both fills the record and
 * decides by its result whether the pickup is kept. RestoreSavedFields copies those fields back,
 * so a field added to one must be added to the other.
 */
#include "pickups/Entity_Pickup.h"

#include <algorithm>
#include <iterator>

#include "core/ids/PickupIds.h"
#include "entity/CollisionGroup.h"
#include "entity/SavedEntity.h"

using ZIRK::Math::Vector2;

namespace {

constexpr const char* kCollectibleAlternates = "Alternates";
constexpr int32_t kHeartValues[] = {2, 1, 3, 5, 4, 4, 6, 2, 2, 2, 4};
constexpr int32_t kCoinValues[] = {1, 5, 10, 2, 1, 5};

} // namespace

Entity_Pickup::Entity_Pickup()
{
    CamouflageColor = ColorMod();
}

Entity_Pickup::~Entity_Pickup() = default;

int32_t Entity_Pickup::GetHeartPickupValue(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(std::size(kHeartValues)))
        return 1;
    return kHeartValues[index];
}

int32_t Entity_Pickup::GetCoinValue() const
{
    const int32_t index = SubType - CoinPenny;
    if (Variant != PickupCoin || index < 0 || index >= static_cast<int32_t>(std::size(kCoinValues)))
        return 0;
    return kCoinValues[index];
}

bool IsRerollablePickupVariant(int32_t variant)
{
    return variant != PickupBigChest && variant != PickupTrophy && variant != PickupBed;
}

bool Entity_Pickup::CanReroll() const
{
    return !IsDead() && IsRerollablePickupVariant(Variant);
}

bool Entity_Pickup::IsFreeRerollablePickup() const
{
    return Variant != PickupCollectible && Price == 0 && CanReroll();
}

int32_t HalvePrice(int32_t price)
{
    if (price < 1)
        return price;
    // Adding 1 first rounds an odd price up: 5 gives 6 / 2 = 3. From 6 on the division rounds
    // down, so 7 also gives 3.
    return (price < 6 ? price + 1 : price) / 2;
}

uint32_t Entity_Pickup::GetCollisionGroups() const
{
    return CollisionGroup::PickupsAndSlots;
}

bool Entity_Pickup::IsSavedWithRoom(bool) const
{
    return true;
}

bool Entity_Pickup::WriteSavedFields(SavedEntity& record)
{
    // An emptied container is dropped, except a counting chest with openings left, which is kept
    // although none of the fields below are written.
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
    // A negative frame is stored as 0, because RestoreSavedFields hands the number straight to
    // SetOverlayFrame.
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
    // Only a free collectible gets its overlay frame back. The kind is read from the record, not
    // from this entity.
    if (record.Variant != PickupCollectible || record.Price != 0)
        return;
    ANM2& sprite = GetSprite();
    if (sprite.SetOverlayAnimation(kCollectibleAlternates) && sprite.OverlayAnimation.GetFrameCount() > 0)
        sprite.SetOverlayFrame(kCollectibleAlternates, static_cast<float>(record.ExtraValue));
}
