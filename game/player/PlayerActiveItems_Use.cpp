#include "player/PlayerActiveItems.h"

#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/EntityTypeIds.h"
#include "items/ItemConfig.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "player/TemporaryEffects.h"

namespace {

using Family = bool (*)(Entity_Player&, ActiveUse&);
constexpr Family kFamilies[] = {&UseStateOrPlainItem, &UseHealthOrPickupItem, &UseSummoningItem, &UseAttackItem,
                                &UsePlayerChangingItem, &UsePlayerMovingItem, &UseRerollingItem,
                                &UseGiftItem};

// A main player's first use after a discharge is copied by every co-op baby.
void CopyToCoopBabies(const Entity_Player& player, int32_t id)
{
    PlayerManager* players = Run::Players();
    if (players == nullptr || !IsMainPlayer(player) || player.Actives.ActiveUsedFlag || id == ActiveRefNeverCopied)
        return;
    for (int32_t i = 0; i < players->GetNumPlayers(); ++i)
    {
        Entity_Player* baby = players->GetPlayer(i);
        if (baby != nullptr && baby != &player && baby->Variant == PlayerCoopBaby)
            baby->Actives.UseActiveItem(*baby, id, true, true, false, true);
    }
}

} // namespace

void PlayerActiveItems::UseActiveItem(Entity_Player& player, int32_t id, bool showAnimation, bool keepActiveItem,
                                      bool allowNonMain, bool addCostume)
{
    if (id == 0)
        return;
    const ItemConfig* items = player.Items();
    const ItemConfig::Item* item = items != nullptr && id > 0 ? items->GetCollectible(id) : nullptr;
    const bool inTable = items != nullptr && id > 0 && static_cast<size_t>(id) < items->GetCollectibles().size();
    RNG& rng = player.GetCollectibleRNG(inTable ? id : 0);
    if (LuaCallbacks::PreUseItem(id, rng))
        return;
    CopyToCoopBabies(player, id);
    ActiveUse use;
    use.Id = id;
    use.Animate = showAnimation && player.Variant == PlayerMain;
    use.LateAnimation = use.Animate;
    use.KeepActiveItem = keepActiveItem;
    use.AllowNonMain = allowNonMain;
    for (Family family : kFamilies)
        if (family(player, use))
            break;
    if (!inTable)
        Log(LOG_INFO, "Undefined collectible used %d\n", id);
    if (LuaCallbacks::PostUseItem(id, rng) && use.LateAnimation)
        PlayUseAnimation(player, use);
    if (item != nullptr)
    {
        player.Stats.CacheFlags |= item->CacheFlags;
        TemporaryEffect effect;
        effect.Item = item;
        effect.Count = 1;
        effect.Cooldown = item->MaxCooldown;
        player.GetEffects().AddEffect(effect, true);
        if (player.Stats.CacheFlags != 0)
            player.EvaluateItems();
        if (addCostume)
            player.AddCostume(item, false);
    }
    ActiveUsedFlag = true;
}
