/*
 * Carries out one use of an active item. A Lua callback may cancel it first; then co-op babies
 * copy the use, the item families are tried in turn, and a second callback and the item's
 * temporary effect follow. One ActiveUse record travels through the families, and its
 * LateAnimation flag is read again after them.
 */
#include "player/PlayerActiveItems.h"

#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/EntityTypeIds.h"
#include "items/ItemConfig.h"
#include "player/ActiveItemEffects.h"
#include "player/PlayerView.h"
#include "player/TemporaryEffects.h"

namespace {

using Family = bool (*)(Entity_Player&, ActiveUse&);
// The order is a priority: UseActiveItem stops at the first family that returns true, so later
// ones are not asked.
constexpr Family kFamilies[] = {&UseStateOrPlainItem, &UseHealthOrPickupItem, &UseSummoningItem, &UseAttackItem,
                                &UsePlayerChangingItem, &UsePlayerMovingItem, &UseRerollingItem,
                                &UseGiftItem};

} // namespace

void PlayerActiveItems::UseActiveItem(PlayerView& player, int32_t id, bool showAnimation, bool keepActiveItem,
                                      bool allowNonMain, bool addCostume)
{
    if (id == 0)
        return;
    const ItemConfig* items = player.Items();
    const ItemConfig::Item* item = items != nullptr && id > 0 ? items->GetCollectible(id) : nullptr;
    const bool inTable = items != nullptr && id > 0 && static_cast<size_t>(id) < items->GetCollectibles().size();
    // Negative ids and ids past the table share generator 0, and both callbacks get the same
    // generator.
    RNG& rng = player.GetCollectibleRNG(inTable ? id : 0);
    if (LuaCallbacks::PreUseItem(id, rng))
        return;
    Entity_Player& holder = *player.ToPlayer();
    CopyUseToCoopBabies(holder, id);
    ActiveUse use;
    use.Id = id;
    use.Animate = showAnimation && player.Variant == PlayerMain;
    use.LateAnimation = use.Animate;
    use.KeepActiveItem = keepActiveItem;
    use.AllowNonMain = allowNonMain;
    for (Family family : kFamilies)
        if (family(holder, use))
            break;
    if (!inTable)
        Log(LOG_INFO, "Undefined collectible used %d\n", id);
    if (LuaCallbacks::PostUseItem(id, rng) && use.LateAnimation)
        PlayUseAnimation(holder, use);
    if (item != nullptr)
    {
        // The flags go in before the effect, but the evaluation waits until the effect is added,
        // so the new stats can count it.
        const bool pending = player.AddCacheFlags(item->CacheFlags) != 0;
        TemporaryEffect effect;
        effect.Item = item;
        effect.Count = 1;
        effect.Cooldown = item->MaxCooldown;
        player.GetEffects().AddEffect(effect, true);
        if (pending)
            player.EvaluateItems();
        if (addCostume)
            player.AddCostume(item, false);
    }
    ActiveUsedFlag = true;
}
