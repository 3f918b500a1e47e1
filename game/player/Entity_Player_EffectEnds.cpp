#include "player/Entity_Player.h"

#include <algorithm>
#include <iterator>

#include "audio/Music.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/PocketCardIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"

namespace {

// What the ends of single effects undo: the growth item's and the spirit card's sizes and the
// statistics of the two cards.
constexpr float kGrowthEndScale = 0.8f;
constexpr float kSpiritEndScale = 0.625f;
constexpr uint32_t kSpiritEndCacheFlags = 0x9;
constexpr uint32_t kSealedEndCacheFlags = 0x14;

// The collectibles whose effects set the music's pitch while they last.
constexpr int32_t kMusicPitchEffects[] = {CollectibleSlowMusicA, CollectibleSlowMusicB, CollectibleBlinkUse,
                                          CollectibleStarMusic, CollectibleSpeedRampShield};

// The music follows the player's pitch again once an effect that changed it ends.
void EndMusicEffect(Entity_Player& player, int32_t id)
{
    if (Music* music = Run::RunningMusic())
    {
        music->PitchSlide(player.GetMusicPitch());
        if (id == CollectibleStarMusic)
            music->VolumeSlide(1.0f);
    }
    if (id != CollectibleSpeedRampShield)
        return;
    player.Costumes.StopAnimations();
    player.SetColor(ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), -1, 1, false, false);
}

// The effects that lifted a main player into the air give the flight back to its items.
void EndFlightEffect(Entity_Player& player, int32_t id)
{
    if (player.Variant != PlayerMain)
        return;
    if (id == CollectibleJumpFlight)
        player.SetEntityCollisionClass(EntityCollisionClass::All);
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

void Entity_Player::TriggerEffectRemoved(const ItemConfig::Item* item, int32_t count)
{
    if (item == nullptr)
        return;
    if (item->IsCollectible())
        Costumes.TryRemoveCollectible(item->ID, true);
    else if (item->IsTrinket() && !Inventory.HasTrinket(item->ID))
        Costumes.TryRemoveTrinket(item->ID);
    else if (item->IsNull() && !m_effects.HasNullEffect(item->ID))
        Costumes.TryRemoveNull(item->ID);
    EndEffect(*item, count);
}

void Entity_Player::EndEffect(const ItemConfig::Item& item, int32_t count)
{
    if (item.IsCollectible() && item.ID == CollectibleGrowA)
        for (int32_t i = 0; i < count; ++i)
            MultiplySpriteScale(kGrowthEndScale);
    else if (item.IsCollectible() && item.ID == CollectibleHitCostumeEffect)
        Costumes.Add(&item, false);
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
        for (; health.TemporaryHeartContainers > 0; --health.TemporaryHeartContainers)
            if (player->PlayerType != PlayerTypeCoinHealth &&
                health.SoulHearts + 2 * health.BoneHearts + health.MaxHearts > 2)
                player->Health.AddMaxHearts(-2, false);
        health.TemporaryHeartContainers = 0;
        if (player->m_effects.GetEffectCount() == 0)
            continue;
        player->m_effects.ClearEffects();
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
    m_effects.Changed = false;
    if (!HasEntityFlags(kEffectsFrozenFlag))
        m_effects.Update();
}

void Entity_Player::ResetHoldings()
{
    Costumes.Clear();
    std::fill(std::begin(Stats.ItemStateWords), std::end(Stats.ItemStateWords), 0);
    AbsorbedItems.clear();
    Weapons.NextChargeFrame = 0;
    // A new player's statistics are all pending anyway: its emptied effects ask for nothing more.
    m_effects.Changed = false;
    m_effects.PendingCacheFlags = 0;
}
