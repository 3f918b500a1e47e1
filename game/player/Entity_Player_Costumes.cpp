/*
 * Keeps the list of costumes a player wears and cleans up after temporary effects. An added
 * costume becomes one or two entries in Costumes, and CostumeLayerMap refers to entries by index,
 * so the map is rebuilt after the list changes. The TryRemove methods decide whether a costume may
 * go and hand its item to RemoveCostume. When an effect ends, TriggerEffectRemoved deals with the
 * costume first and then lets EndEffect restore size, music, flight or statistics. Statistics are
 * recomputed by marking cache flags and then calling EvaluateItems.
 */
#include "player/Entity_Player.h"

#include <algorithm>
#include <iterator>

#include "Filesys/FileManager.h"
#include "System/Log.h"
#include "animation/AnmLayerInfo.h"
#include "animation/AnmLayerState.h"
#include "audio/Music.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/PocketCardIds.h"
#include "entity/EntityList.h"
#include "entity/PlayerConfig.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemConfig.h"

namespace {

// The null item each player form wears, by form.
constexpr int32_t kFormCostumes[] = {5, 3, 20, 21, 22, 23, 24, 25, 26, 27, 37, 38, 39};
constexpr int32_t kFeaturedCostumePriorityBonus = 3;
// Collectibles whose costume stays whatever happens to the item.
constexpr int32_t kCostumesKeptAlways[] = {40, 86, 130, 181, 299};
// Collectibles whose costume goes even while a copy is still held.
constexpr int32_t kCostumesNotKeptWhenHeld[] = {58, 77, 93};
// What the ends of single effects undo: the growth item's and the spirit card's sizes and the
// statistics of the two cards.
constexpr float kGrowthEndScale = 0.8f;
constexpr float kSpiritEndScale = 0.625f;
constexpr uint32_t kSpiritEndCacheFlags = 0x9;
constexpr uint32_t kSealedEndCacheFlags = 0x14;

// The kind is compared along with the ID because collectibles, trinkets and null items are looked
// up separately, so an ID alone does not identify an item. A null pointer matches nothing.
bool IsItem(const ItemConfig::Item* item, int32_t type, int32_t id)
{
    return item != nullptr && item->Type == type && item->ID == id;
}

// The collectibles whose effects set the music's pitch while they last.
constexpr int32_t kMusicPitchEffects[] = {CollectibleSlowMusicA, CollectibleSlowMusicB, CollectibleBlinkUse,
                                          CollectibleStarMusic, CollectibleSpeedRampShield};

// The music follows the player's pitch again once an effect that changed it ends.
void EndMusicEffect(Entity_Player& player, int32_t id)
{
    if (Music* music = Run::RunningMusic())
    {
        // The pitch is asked from the player again instead of being set to a fixed value, so
        // whatever GetMusicPitch still takes into account keeps its influence.
        music->PitchSlide(player.GetMusicPitch());
        if (id == CollectibleStarMusic)
            music->VolumeSlide(1.0f);
    }
    // The costume and colour reset belongs to the ramp shield alone and sits outside the music
    // check, so it happens even when no music is running.
    if (id != CollectibleSpeedRampShield)
        return;
    player.StopCostumeAnimations();
    player.SetColor(ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), -1, 1, false, false);
}

// The effects that lifted a main player into the air give the flight back to its items.
void EndFlightEffect(Entity_Player& player, int32_t id)
{
    if (player.Variant != PlayerMain)
        return;
    if (id == CollectibleJumpFlight)
        player.SetEntityCollisionClass(EntityCollisionClass::All);
    // The flag must be marked before EvaluateItems runs, or the flight would not be among the
    // things asked to be worked out again.
    player.AddCacheFlags(CacheFlying);
    player.EvaluateItems();
}

// Time runs again for the room's monsters and effects.
void ClearRoomFrozenTime()
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->GetUpdateList())
        if (entity->IsEnemy() || entity->Type == EntEffect)
            entity->SetFrozenTime(0);
}

} // namespace

void Entity_Player::AddCostume(const ItemConfig::Item* item, bool itemStateOnly)
{
    if (Variant == PlayerCoopBaby || item == nullptr || item->Costume.Anm2Path.empty())
        return;
    const bool featured = item->IsCollectible() && item->ID == CollectibleOnlyCostume;
    // Returning before the old entries are removed means that a costume refused by the challenge
    // leaves the list and the map untouched.
    if (CurrentStepFacts().Challenge == ChallengeOneCostume && !featured)
        return;
    // The sizes before and after the removal tell whether the item was already worn. Adding it
    // twice therefore replaces the old entries instead of stacking them.
    const size_t before = Costumes.size();
    RemoveCostumeEntries(item);
    if (Costumes.size() != before)
        Log(LOG_INFO, "Adding costume for %d (%s) which was added before and never removed.\n", item->ID,
            item->Name.c_str());
    // Room for two entries is demanded because a costume with both head and body layers takes two.
    // With a capacity of 10, for example, 8 remaining entries would pass and 9 would not.
    if (Costumes.size() + 2 > static_cast<size_t>(kCostumeCapacity))
    {
        Log(LOG_ERROR, "[err] Too many costumes, costume of %d dropped\n", item->ID);
        return;
    }
    // Entries hold sprites that point into themselves: the list never grows past its reserve.
    Costumes.reserve(kCostumeCapacity);
    // This reference and the later copy of the last entry both rely on the reserve: without
    // reallocation, existing entries stay where they are.
    CostumeEntry& entry = Costumes.emplace_back();
    const ItemConfig::Costume& costume = item->Costume;
    entry.Item = item;
    entry.Priority = costume.Priority;
    if (item->IsCollectible() && item->ID == CollectibleFeaturedCostume && RunState().DailySpecialDate() == DateCostume)
        entry.Priority += kFeaturedCostumePriorityBonus;
    entry.IsFlying = costume.IsFlying;
    entry.HasOverlay = costume.HasOverlay;
    entry.HasSkinAlt = costume.HasSkinAlt;
    entry.SkinColor = entry.CurrentSkinColor = costume.SkinColor;
    entry.OverwriteColor = costume.OverwriteColor;
    entry.ItemStateOnly = itemStateOnly;
    entry.BuiltForPlayerType = PlayerType;
    entry.Sprite.Load(costume.Anm2Path, false);
    // The hair sheet is swapped in before LoadGraphics so that the load picks it up. Masking the
    // seed clears its top bit, which keeps the converted number from being negative.
    if (IsItem(item, ItemConfig::ITEM_NULL, NullItemHair))
        entry.Sprite.ReplaceSpritesheet(0, PlayerConfig::GetHairGraphics(static_cast<int32_t>(InitSeed & 0x7FFFFFFF)));
    entry.Sprite.LoadGraphics();
    // A costume that matches no layer only earns a warning and stays in the list. One that matches
    // on both halves gets a second, identical entry.
    const int32_t bodyLayers = CostumeLayerCount(entry, true);
    const int32_t headLayers = CostumeLayerCount(entry, false);
    if (bodyLayers == 0 && headLayers == 0)
        Log(LOG_WARN, "[warn] Costume for item %d (%s) has no layers!\n", item->ID, item->Name.c_str());
    else if (bodyLayers > 0 && headLayers > 0)
        Costumes.push_back(Costumes.back());
    RebuildCostumeLayers();
}

// Counts the slots on the asked half whose layer name in the player's own sprite also exists in
// the costume's sprite. Matching goes by name, so the costume may order its layers differently. A
// slot without a layer is logged and passed over.
int32_t Entity_Player::CostumeLayerCount(CostumeEntry& entry, bool body)
{
    int32_t count = 0;
    for (int32_t slot = 0; slot < kLayerSlots; ++slot)
    {
        const AnmLayerState* own = m_sprite.GetLayer(slot);
        if (own == nullptr || own->Info == nullptr)
        {
            Log(LOG_ASSERT, "%s: No layer with Id %d\n", m_sprite.Filename.c_str(), slot);
            continue;
        }
        if (CostumeLayerMap[slot].BodyLayer == body && entry.Sprite.GetLayerByName(own->Info->Name) != nullptr)
            ++count;
    }
    return count;
}

// Matches by item pointer, so both entries of a two-part costume go at once. Erasing shifts later
// entries, which is why indices held in CostumeLayerMap cannot be relied on until the next
// rebuild.
void Entity_Player::RemoveCostumeEntries(const ItemConfig::Item* item)
{
    Costumes.erase(std::remove_if(Costumes.begin(), Costumes.end(),
                                  [item](const CostumeEntry& entry) { return entry.Item == item; }),
                   Costumes.end());
}

// Without an item config this passes a null item, which AddCostume turns into no change at all.
void Entity_Player::AddNullCostume(int32_t id)
{
    const ItemConfig* items = Items();
    AddCostume(items != nullptr ? items->GetNullItem(id) : nullptr, false);
}

void Entity_Player::AddPlayerFormCostume(int32_t form)
{
    // Form 0 wears null item 5 and form 12 wears 39, while -1 or 13 falls outside the table and
    // does nothing.
    if (form >= 0 && form < static_cast<int32_t>(std::size(kFormCostumes)))
        AddNullCostume(kFormCostumes[form]);
}

void Entity_Player::RemoveCostume(const ItemConfig::Item* item)
{
    if (item == nullptr || Variant == PlayerCoopBaby || item->Costume.Anm2Path.empty())
        return;
    RemoveCostumeEntries(item);
    RebuildCostumeLayers();
}

void Entity_Player::ClearCostumes()
{
    Costumes.clear();
    // The slots are reset here by hand, without a rebuild, so that none keeps an index into the
    // emptied list.
    for (CostumeLayer& slot : CostumeLayerMap)
    {
        slot.CostumeIndex = slot.LayerIndex = -1;
        slot.Priority = 0;
    }
}

void Entity_Player::TryRemoveCollectibleCostume(int32_t id, bool keepIfHeld)
{
    // A costume stays while its effect is still running, apart from one collectible that is exempt
    // from this test. An ID of 0 stands for no item.
    if (id == 0 || (m_effects.HasCollectibleEffect(id) && id != CollectibleKeepsCostumeA))
        return;
    const auto listed = [id](const auto& ids) { return std::find(std::begin(ids), std::end(ids), id) != std::end(ids); };
    if (listed(kCostumesKeptAlways))
        return;
    // Holding a copy protects the costume only if the caller asks for it. With keepIfHeld set, a
    // held item 58 still loses its costume because it is in the second list, while another held
    // item outside both lists keeps it.
    if (keepIfHeld && Inventory.HasCollectible(id) && !listed(kCostumesNotKeptWhenHeld))
        return;
    const ItemConfig* items = Items();
    RemoveCostume(items != nullptr ? items->GetCollectible(id) : nullptr);
}

void Entity_Player::TryRemoveTrinketCostume(int32_t id)
{
    const ItemConfig* items = Items();
    // Only a permanent trinket protects its costume here; the wider HasTrinket test is made by
    // TriggerEffectRemoved before it calls this method.
    if (!Inventory.HasPermanentTrinket(id))
        RemoveCostume(items != nullptr ? items->GetTrinket(id) : nullptr);
}

void Entity_Player::TryRemoveNullCostume(int32_t id)
{
    const ItemConfig* items = Items();
    RemoveCostume(items != nullptr ? items->GetNullItem(id) : nullptr);
}

void Entity_Player::RemoveSkinCostume()
{
    // A costume of -1 means the player type has none of its own.
    const int32_t costume = PlayerConfig::GetPlayer(PlayerType).Costume;
    if (costume != -1)
        TryRemoveNullCostume(costume);
}

void Entity_Player::ReplaceCostumeSprite(const ItemConfig::Item* item, const std::string& sheet)
{
    if (Variant == PlayerCoopBaby)
        return;
    // The loop does not stop at the first match, because a costume with head and body layers has
    // two entries and both need the new sheet.
    for (CostumeEntry& entry : Costumes)
    {
        if (entry.Item != item)
            continue;
        for (uint32_t layer = 0; layer < entry.Sprite.GetLayerCount(); ++layer)
            entry.Sprite.ReplaceSpritesheet(static_cast<int32_t>(layer), sheet);
        entry.Sprite.LoadGraphics();
    }
}

// The costume is handled before EndEffect because one collectible has its costume put on at the
// end of its effect. In the opposite order, the removal could take that costume straight off
// again.
void Entity_Player::TriggerEffectRemoved(const ItemConfig::Item* item, int32_t count)
{
    if (item == nullptr)
        return;
    if (item->IsCollectible())
        TryRemoveCollectibleCostume(item->ID, true);
    else if (item->IsTrinket() && !Inventory.HasTrinket(item->ID))
        TryRemoveTrinketCostume(item->ID);
    else if (item->IsNull() && !m_effects.HasNullEffect(item->ID))
        TryRemoveNullCostume(item->ID);
    EndEffect(*item, count);
}

// The count matters to the growth item alone, which shrinks once per removed copy: 3 copies
// multiply the size by 0.8 three times, which is 0.512. The other branches run once whatever the
// count.
void Entity_Player::EndEffect(const ItemConfig::Item& item, int32_t count)
{
    if (item.IsCollectible() && item.ID == CollectibleGrowA)
        for (int32_t i = 0; i < count; ++i)
            MultiplySpriteScale(kGrowthEndScale);
    else if (item.IsCollectible() && item.ID == CollectibleHitCostumeEffect)
        AddCostume(&item, false);
    else if (item.IsCollectible() && std::find(std::begin(kMusicPitchEffects), std::end(kMusicPitchEffects),
                                               item.ID) != std::end(kMusicPitchEffects))
        EndMusicEffect(*this, item.ID);
    else if (item.IsCollectible() && (item.ID == CollectibleJumpFlight || item.ID == CollectibleNoRedFlight))
        EndFlightEffect(*this, item.ID);
    else if (item.IsCollectible() && item.ID == CollectibleStopTime)
        ClearRoomFrozenTime();
    else if (item.IsTrinket() && item.ID == TrinketTintedBody)
        m_sprite.Color = ColorMod();
    else if (item.IsNull() && item.ID == NullItemCardSpirit)
    {
        MultiplySpriteScale(kSpiritEndScale);
        Stats.CacheFlags |= kSpiritEndCacheFlags;
        EvaluateItems();
    }
    else if (item.IsNull() && item.ID == NullItemCardSealed)
    {
        Stats.CacheFlags |= kSealedEndCacheFlags;
        EvaluateItems();
    }
}

void Entity_Player::ClearTemporaryEffects()
{
    // The linked types name each other as sub-player: the chain stops where it comes back.
    for (Entity_Player* player = this; player != nullptr;
         player = player->SubPlayer == this || player->SubPlayer == player ? nullptr : player->SubPlayer)
    {
        PlayerHealth& health = player->Health;
        // Each temporary container costs two red half hearts of maximum, but not the last health
        // left. With MaxHearts 4, no soul or bone hearts and 2 temporary containers, the first
        // pass brings the maximum to 2 and the second takes nothing. The coin health type loses
        // none here.
        for (; health.TemporaryHeartContainers > 0; --health.TemporaryHeartContainers)
            if (player->PlayerType != PlayerTypeCoinHealth &&
                health.SoulHearts + 2 * health.BoneHearts + health.MaxHearts > 2)
                player->Health.AddMaxHearts(-2, false);
        health.TemporaryHeartContainers = 0;
        if (player->m_effects.GetEffectCount() == 0)
            continue;
        player->m_effects.ClearEffects();
        // The effects' pending flags are merged into the player's own, so flags already waiting
        // there are evaluated in the same call.
        player->Stats.CacheFlags |= player->m_effects.PendingCacheFlags;
        if (player->Stats.CacheFlags != 0)
            player->EvaluateItems();
    }
}

void Entity_Player::UpdateTemporaryEffects()
{
    // Changes made since the last update are evaluated before the countdowns move on.
    constexpr uint64_t kEffectsFrozenFlag = 0x4000;
    if (m_effects.Changed)
    {
        Stats.CacheFlags |= m_effects.PendingCacheFlags;
        EvaluateItems();
    }
    // The mark is cleared before Update, so a change made by the countdowns themselves keeps its
    // mark until the next call. While the frozen flag is set, changes are still evaluated but the
    // countdowns stand still.
    m_effects.Changed = false;
    if (!HasEntityFlags(kEffectsFrozenFlag))
        m_effects.Update();
}

// Clears the costumes and the per-item state. The effects are not removed here, only their request
// for an evaluation, so they have to be emptied separately.
void Entity_Player::ResetHoldings()
{
    ClearCostumes();
    std::fill(std::begin(Stats.ItemStateWords), std::end(Stats.ItemStateWords), 0);
    AbsorbedItems.clear();
    NextChargeFrame = 0;
    // A new player's statistics are all pending anyway: its emptied effects ask for nothing more.
    m_effects.Changed = false;
    m_effects.PendingCacheFlags = 0;
}
