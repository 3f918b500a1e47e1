/*
 * Shared helpers behind the card effects: they spawn pickups and slots beside a player, start a
 * transition to a room of a given type, lend a collectible as a temporary effect and trigger an
 * item by id. Both spawners find their place through FreeSpot with a margin of 40.
 */
#include "player/Entity_Player.h"

#include "core/ids/EntityTypeIds.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "player/CardEffects.h"

using ZIRK::Math::Vector2;

namespace CardEffects {

Vector2 FreeSpot(const Vector2& position, float margin)
{
    return ActiveRoom().FreePickupSpawnPosition(position, margin, false);
}

Entity* SpawnPickupNear(Entity_Player& player, int32_t variant, int32_t subtype, uint32_t seed)
{
    return ActiveRoom().Spawn(EntPickup, variant, FreeSpot(player.Position, 40.0f), Vector2(), &player, subtype, seed);
}

void TeleportToRoomType(int32_t roomType, RNG& rng)
{
    const int32_t index = Floor().QueryRoomTypeIndex(roomType, rng);
    // On a negative index the leave door stays untouched and no transition starts; the tarot cards
    // that call this still report themselves as handled.
    if (index < 0)
        return;
    Floor().SetLeaveDoor(-1);
    FloorActions().StartRoomTransition(index, -1, 3);
}

void LendCollectible(Entity_Player& player, int32_t id, int32_t cooldown)
{
    const ItemConfig* items = player.Items();
    TemporaryEffect effect;
    effect.Kind = ItemConfig::ITEM_PASSIVE;
    effect.ID = id;
    effect.Item = items != nullptr ? items->GetCollectible(id) : nullptr;
    // A positive cooldown wins, otherwise the item's MaxCooldown applies. Without a config entry
    // the cooldown is 0, so a null Item is not dereferenced.
    effect.Cooldown = cooldown > 0 ? cooldown : (effect.Item != nullptr ? effect.Item->MaxCooldown : 0);
    player.GetEffects().AddEffect(effect, true);
}

void UseItem(Entity_Player& player, int32_t id)
{
    player.Actives.UseActiveItem(player, id, false, true, false, true);
}

Entity* SpawnSlotNear(Entity_Player& player, int32_t variant, RNG& rng)
{
    Entity* slot =
        ActiveRoom().Spawn(EntSlot, variant, FreeSpot(player.Position, 40.0f), Vector2(), nullptr, 0, rng.Next());
    if (slot != nullptr)
        slot->AddEntityFlags(EntityFlag::Appearing);
    return slot;
}

} // namespace CardEffects
