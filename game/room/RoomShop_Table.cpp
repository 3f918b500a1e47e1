/*
 * Decides what a shop slot sells and what it costs. InitShopItems writes the slot kinds and the
 * sale slot into the room descriptor; GetNextShopItem then walks the slots, turns a kind into a
 * ware with GetShopItemKind and prices it with GetShopItemPrice. While restocks are queued it
 * serves the front entry's slot instead and leaves the running index alone. Shuffles and sale
 * draws start from the descriptor's AwardSeed and store the advanced seed back, so a repeated call
 * continues the stream instead of giving the same table again.
 */
#include <algorithm>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/ItemPoolIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PocketCardIds.h"
#include "core/ids/RoomRuleIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/FirstPlayer.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "room/RoomPartHost.h"
#include "room/RoomShop.h"
#include "room/RoomLayoutSpawn.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kShopShiftIdx = 35;
constexpr uint32_t kRestockShiftIdx = 11;
constexpr int32_t kShopSlots = 8;
// Must differ from zero: ShopRestockFull tells wares from loose pickups by a price other than
// zero, and a free ware has to be among those it removes.
constexpr int32_t kFree = -1000;
constexpr int32_t kPedestalPrice = 15;
constexpr int32_t kHeartPrice = 3;
constexpr int32_t kWarePrice = 5;
// Deal prices are codes below zero and not coin amounts, which is why the sale and the
// two-discount rule test for a price above zero.
constexpr int32_t kOneContainer = -1;
constexpr int32_t kTwoContainers = -2;
constexpr int32_t kThreeSoulHearts = -3;
// Kinds of shop slots: what each sells.
enum ShopKind : int32_t
{
    KindHeart,
    KindBomb,
    KindPill,
    KindKey,
    KindSoulHeart,
    KindBattery,
    KindCard,
    KindRoomCollectible,
    KindBossCollectible,
    KindTreasureCollectible,
    KindTrinket,
    kKindCount
};
constexpr int32_t kWaveKinds[10] = {KindKey,  KindBomb,    KindHeart,  KindSoulHeart, KindRoomCollectible,
                                    KindTreasureCollectible, KindBattery, KindPill, KindCard, KindTrinket};
constexpr int32_t kPoolTreasure = 0;
constexpr int32_t kPoolWaveTreasure = 16;
constexpr int32_t kFullTableLevel = 4;
constexpr float kNearWareSquared = 900.0f;
constexpr int32_t kMovedWareWait = 20;
constexpr int32_t kLowSeedBits = 0x7FF;

// One step of the draw: none when it divides by 3, else the slot of the next draw.
int32_t DrawSaleSlot(RNG& rng, uint32_t slots)
{
    // The first draw decides whether there is a sale, the second where. A first draw of 9 gives
    // -1; a 10 followed by a 21 gives slot 5 of 8.
    if (rng.Next() % 3 == 0)
        return -1;
    return static_cast<int32_t>(rng.Next() % slots);
}

template <typename T, size_t N>
void Shuffle(std::array<T, N>& values, size_t count, RNG& rng)
{
    // Fisher-Yates from the back over the first count entries: with 7 the index runs from 6 down
    // to 1 and takes six draws. Entries from count on stay where they are, and a count of 0 or 1
    // draws nothing.
    for (size_t i = count; i-- > 1;)
        std::swap(values[i], values[rng.Next() % (i + 1)]);
}

} // namespace

int32_t RoomShop::GetWaveShopItemKind(uint32_t value)
{
    return kWaveKinds[value % 10];
}

int32_t RoomShop::GetShopItemPrice(int32_t variant, int32_t subtype) const
{
    const auto* player = Entity_Player::From(Run::FirstPlayerIfAny());
    int32_t base = kWarePrice;
    if (variant == PickupCollectible && m_room.GetType() != ROOM_DEVIL && m_room.GetType() != ROOM_BLACK_MARKET)
        base = kPedestalPrice;
    else if (variant == PickupCollectible)
        base = GetDealPrice(subtype, player);
    else if (variant == PickupHeart && (subtype == HeartFull || subtype == HeartHalf))
        base = kHeartPrice;
    // The first player's copies and the item's effect count together: two copies, or one copy and
    // the effect, reach the free price below.
    int32_t discounts = player != nullptr ? player->GetCollectibleNum(CollectibleKeeperDropA) : 0;
    if (FirstPlayer::HasCollectibleEffect(CollectibleKeeperDropA))
        ++discounts;
    if (m_room.GetType() == ROOM_SHOP && FirstPlayer::HasTrinket(TrinketFreeShop))
        return kFree;
    if (discounts >= 2 && base > 0)
        return kFree;
    return discounts >= 1 ? HalvePrice(base) : base;
}

// What a collectible costs in hearts in a devil room or black market.
int32_t RoomShop::GetDealPrice(int32_t collectible, const Entity_Player* player) const
{
    // Comes first, so the trinket below lowers nothing for a player without heart containers.
    if (player == nullptr || player->Health.MaxHearts <= 0)
        return kThreeSoulHearts;
    if (FirstPlayer::HasTrinket(TrinketCheapDeals))
        return kOneContainer;
    const ItemConfig* items = Run::ItemConfiguration();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(collectible) : nullptr;
    if (item != nullptr)
        return item->DevilPrice <= 1 ? kOneContainer : kTwoContainers;
    Log(LOG_INFO, "[warn] no config for collectible %d.\n", collectible);
    const RoomDescriptor* descriptor = m_room.GetDescriptor();
    const uint32_t award = descriptor != nullptr ? descriptor->AwardSeed : 0;
    RNG rng;
    // Starts from the AwardSeed with its low 11 bits cleared and a number made from the
    // collectible put in, and stores nothing back. Asking again for the same collectible therefore
    // gives the same price while the AwardSeed stands.
    rng.SetSeed((award & ~static_cast<uint32_t>(kLowSeedBits)) | static_cast<uint32_t>(PickupCollectible + collectible),
                kShopShiftIdx);
    return rng.RandomInt(2) == 0 ? kOneContainer : kTwoContainers;
}

void RoomShop::InitShopItems()
{
    RoomDescriptor* descriptor = m_room.GetDescriptor();
    if (descriptor == nullptr)
        return;
    RoomDescriptor& record = *descriptor;
    RNG rng;
    rng.SetSeed(record.AwardSeed, kShopShiftIdx);
    if (m_room.GetType() == ROOM_DEVIL || m_room.GetType() == ROOM_BLACK_MARKET)
    {
        record.ShopItemKinds.fill(KindRoomCollectible);
        return;
    }
    if (CurrentStepFacts().IsWaveMode())
    {
        const int32_t fixed[4] = {KindKey, KindHeart, KindRoomCollectible, KindBossCollectible};
        std::copy(std::begin(fixed), std::end(fixed), record.ShopItemKinds.begin());
        for (int32_t slot = 4; slot < kShopSlots; ++slot)
            record.ShopItemKinds[slot] = GetWaveShopItemKind(rng.Next());
        record.ShopItemIdx = 0;
        record.ShopItemDiscountIdx = DrawSaleSlot(rng, kShopSlots);
    }
    else
    {
        std::array<int32_t, kShopSlots> kinds = {KindHeart, KindBomb,      KindPill, KindKey,
                                                 KindSoulHeart, KindBattery, KindCard, KindRoomCollectible};
        // Below level 4 the room collectible at the end of the list stays out of the shuffle and
        // comes in through the draw below. From level 4 on it is shuffled too, so a shop can hold
        // two.
        const size_t count = GetShopLevel() >= kFullTableLevel ? 8 : 7;
        Shuffle(kinds, count, rng);
        std::copy(kinds.begin(), kinds.begin() + static_cast<ptrdiff_t>(count), record.ShopItemKinds.begin());
        // Puts a collectible into one of the first three slots, over the kind shuffled there: a
        // draw of 7 replaces slot 1.
        record.ShopItemKinds[rng.Next() % 3] = KindRoomCollectible;
        record.ShopItemIdx = 0;
        // The sale can fall on slots 0 to 5 here, against all eight in the wave modes.
        record.ShopItemDiscountIdx = DrawSaleSlot(rng, 6);
    }
    record.AwardSeed = rng.GetSeed();
}

void RoomShop::GetShopItemKind(int32_t slot, int32_t& variant, int32_t& subtype, uint32_t seed) const
{
    const RoomDescriptor* descriptor = m_room.GetDescriptor();
    if (descriptor == nullptr)
        return;
    // The clamp matters for the first ware of a devil room or black market: InitShopItems leaves a
    // negative index as it was there, and it reads slot 0.
    const int32_t kind = descriptor->ShopItemKinds[std::clamp(slot, 0, kShopSlots - 1)];
    const bool wave = CurrentStepFacts().IsWaveMode();
    switch (kind)
    {
    case KindHeart: variant = PickupHeart; subtype = HeartFull; break;
    case KindBomb: variant = PickupBomb; subtype = 1; break;
    case KindPill: variant = PickupPill; subtype = ItemPool::GetPill(seed); break;
    case KindKey: variant = PickupKey; subtype = 1; break;
    case KindSoulHeart: variant = PickupHeart; subtype = HeartSoul; break;
    case KindBattery: variant = PickupBattery; break;
    case KindCard: variant = PickupCard; subtype = Pools().DrawCard(seed, true, false, false); break;
    case KindRoomCollectible: variant = PickupCollectible; subtype = m_room.GetSeededCollectible(seed); break;
    case KindBossCollectible:
        variant = PickupCollectible;
        subtype = Pools().TakeCollectibleFromPool(wave ? PoolWaveBoss : PoolBoss, seed);
        break;
    case KindTreasureCollectible:
        variant = PickupCollectible;
        subtype = Pools().TakeCollectibleFromPool(wave ? kPoolWaveTreasure : kPoolTreasure, seed);
        break;
    case KindTrinket: variant = PickupTrinket; subtype = Pools().DrawTrinket(); break;
    default: break;
    }
}

int32_t RoomShop::GetNextShopItem(int32_t& variant, int32_t& subtype, int32_t& price, uint32_t seed)
{
    RoomDescriptor* descriptor = m_room.GetDescriptor();
    if (descriptor == nullptr)
        return -1;
    if (descriptor->ShopItemIdx < 0)
        InitShopItems();
    const bool restocking = m_shopRestockCount > 0;
    const int32_t slot = restocking ? m_shopRestocks[0].Slot : descriptor->ShopItemIdx;
    GetShopItemKind(slot, variant, subtype, seed);
    price = GetShopItemPrice(variant, subtype);
    // The sale halves on top of a discount already in the price, but skips free wares and deals,
    // whose prices are below zero.
    if (slot == descriptor->ShopItemDiscountIdx && price > 0)
        price = HalvePrice(price);
    // After slot 7 the walk starts again at slot 0. A restock does not advance it, or the
    // returning ware would shift the slots of those still to come.
    if (!restocking)
        descriptor->ShopItemIdx = (descriptor->ShopItemIdx + 1) % kShopSlots;
    return slot;
}

int32_t RoomShop::GetSaleSlot() const
{
    const RoomDescriptor* descriptor = m_room.GetDescriptor();
    return descriptor != nullptr ? descriptor->ShopItemDiscountIdx : -1;
}

void RoomShop::ShopReshuffle(bool keepCollectibleSlots, bool reselectSale)
{
    RoomDescriptor* descriptor = m_room.GetDescriptor();
    if (descriptor == nullptr)
        return;
    RoomDescriptor& record = *descriptor;
    RNG rng;
    rng.SetSeed(record.AwardSeed, kShopShiftIdx);
    std::array<int32_t, kShopSlots> kinds = record.ShopItemKinds;
    Shuffle(kinds, kinds.size(), rng);
    // The shuffle keeps the number of each kind, so a slot that lost its room collectible has a
    // partner that gained one. If the one collectible sat in slot 2 and landed in slot 5, i = 2
    // finds j = 5 and the swap brings it home. The comparison needs the old kinds, so the record
    // is written after the loop.
    for (int32_t i = 0; keepCollectibleSlots && i < kShopSlots; ++i)
    {
        if (record.ShopItemKinds[i] != KindRoomCollectible || kinds[i] == KindRoomCollectible)
            continue;
        for (int32_t j = 0; j < kShopSlots; ++j)
        {
            if (record.ShopItemKinds[j] != KindRoomCollectible && kinds[j] == KindRoomCollectible)
            {
                std::swap(kinds[i], kinds[j]);
                break;
            }
        }
    }
    record.ShopItemKinds = kinds;
    if (reselectSale)
        record.ShopItemDiscountIdx = DrawSaleSlot(rng, kShopSlots);
    record.AwardSeed = rng.GetSeed();
}

void RoomShop::ShopRestockFull()
{
    // Elsewhere the restock rerolls the room's items as the first player's die would.
    if (m_room.GetType() != ROOM_SHOP && m_room.GetType() != ROOM_BLACK_MARKET)
    {
        if (auto* first = Entity_Player::From(Run::FirstPlayerIfAny()))
            first->Actives.UseActiveItem(*first, CollectibleCardReroll, false, true, false, true);
        return;
    }
    RoomDescriptor* descriptor = m_room.GetDescriptor();
    if (descriptor == nullptr || descriptor->Data == nullptr)
        return;
    // Has to come before the new wares: GetNextShopItem would give them the slot of a left-over
    // entry instead of walking the table.
    ForgetRestocks();
    InitShopItems();
    RNG rng;
    rng.SetSeed(descriptor->SpawnSeed, kRestockShiftIdx);
    Log(LOG_INFO, "SpawnRNG seed: %u\n", descriptor->SpawnSeed);
    for (Entity* entity : m_room.GetEntities()->GetRoomList())
    {
        const auto* pickup = Entity_Pickup::From(entity);
        if (pickup != nullptr && pickup->Price != 0)
            entity->Remove();
    }
    for (const RoomLayoutSpawn& spawn : descriptor->Data->Spawns)
    {
        // Drawn before the empty check, so a spawn without entries still uses up one number and
        // the later spawns keep theirs.
        const uint32_t draw = rng.Next();
        if (spawn.EntryCount == 0)
            continue;
        RoomLayoutEntry entry = spawn.PickEntry(static_cast<float>(draw) * RNG::kUnitScale);
        // Layout cells are counted without the grid's first row and column: layout cell (0, 0) is
        // grid cell (1, 1).
        const int32_t index = m_room.GetGrid().GetGridIndexAt(spawn.X + 1, spawn.Y + 1);
        m_room.ResolveLayoutEntry(entry, index, draw);
        if (entry.Type != EntPickup || entry.Variant != PickupShopItem)
            continue;
        RestockWareAt(index, entry.Subtype, draw);
    }
}

// A fresh placeholder ware in the cell, the wares lying there moved aside.
void RoomShop::RestockWareAt(int32_t index, int32_t subtype, uint32_t draw)
{
    const Vector2 centre = m_room.GetGrid().GetGridPosition(index);
    if (GridEntity* grid = m_room.GetGridEntity(index))
        grid->Destroy(true);
    // Runs before the spawn, so the new ware itself is not pushed aside. Pickups for sale and
    // loose ones move alike when nearer than 30 units; one at exactly 30 stays.
    for (Entity* entity : m_room.GetEntities()->GetRoomList())
    {
        auto* pickup = Entity_Pickup::From(entity);
        if (pickup == nullptr || (entity->Position - centre).LengthSquared() >= kNearWareSquared)
            continue;
        pickup->Position = m_room.FindFreePickupSpawnPosition(centre, 10.0f, false);
        pickup->Wait = kMovedWareWait;
    }
    // A second generator turns the layout draw into the ware's seed, which leaves the caller's
    // stream where it was.
    RNG seed;
    seed.SetSeed(draw, kShopShiftIdx);
    if (Entity* ware = ActiveRoom().Spawn(EntPickup, PickupShopItem, centre, Vector2(), nullptr, subtype, seed.Next()))
        ware->SpawnGridIndex = index;
    ActiveRoom().Spawn(EntEffect, EffectPoof, centre, Vector2(), nullptr, 0, Random());
    Log(LOG_INFO, "Spawn Entity with m_room.GetType()(%d), Variant(%d), Pos(%.2f,%.2f)\n", EntPickup, PickupShopItem,
        static_cast<double>(centre.X), static_cast<double>(centre.Y));
}
