#pragma once

#include <cstdint>

#include "core/ids/CollectibleIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"

class ItemConfig;

// What the pickup files share: the first player as the rules read it, and the kinds the
// rules group.
namespace PickupRules {

// The daily special date that turns nickels sticky and lets chests hold smaller chests.
constexpr int32_t kDateStickyNickels = 7;

// The first player; null while no game runs.
inline Entity_Player* FirstPlayer()
{
    return Entity_Player::From(Run::Player(0));
}

inline bool FirstHasTrinket(int32_t trinket)
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr && player->Inventory.HasTrinket(trinket);
}

inline bool FirstHasCollectible(int32_t collectible)
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr && player->Inventory.HasCollectible(collectible);
}

inline int32_t FirstPlayerType()
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr ? player->PlayerType : -1;
}

inline bool IsChest(int32_t variant)
{
    switch (variant)
    {
    case PickupChest: case PickupBombChest: case PickupSpikedChest: case PickupCountingChest:
    case PickupHiddenChest: case PickupLockedChest: case PickupEternalChest:
        return true;
    default:
        return false;
    }
}

inline bool IsCollectibleVariant(int32_t variant)
{
    return variant == PickupCollectible || variant == PickupFixedCollectible;
}

// The trinket that makes hearts scarcer: true when the trinket's generator lets a heart through.
inline bool FewerHeartsAllows(Entity_Player* player)
{
    if (player == nullptr || !player->Inventory.HasTrinket(TrinketFewerHearts))
        return true;
    return player->GetTrinketRNG(TrinketFewerHearts).RandomInt(5) == 0;
}

} // namespace PickupRules
