/*
 * Runs four familiar variants that gather coins, hearts or keys and trade them for rewards, all
 * through the one function Collector. With a target it flies there and collides with it; without
 * one it goes home, where ReturnHome starts a payout if DueLoad finds enough. The animation
 * carries the payout from call to call: FloatDown leads to PreSpawn, the end of PreSpawn runs
 * PayOut, and the end of Spawn goes back to FloatDown. Draws from GetDropRNG shape cost and
 * reward, so adding or reordering one shifts later results.
 */
#include <iterator>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "pickups/Entity_Pickup.h"

// The collectors: they fetch the pickups of their kind, and once their load is big enough they
// turn it into a reward beside their player.
using ZIRK::Math::Vector2;

namespace {

// FamiliarCoinEater holds a place in the queue although RegisterAll does not give it Collector.
constexpr int32_t kCollectorKinds[] = {FamiliarCoinCollector, FamiliarHeartCollector, FamiliarCoinEater,
                                       FamiliarKeyCollector, FamiliarAllCollector};
constexpr float kPlayerKeepAway = 80.0f;
constexpr float kQueueKeepAway = 50.0f;
constexpr float kReturnPull = 0.8f;
constexpr float kFetchPull = 1.1f;
constexpr float kTouchSquared = 100.0f;
constexpr float kCollectorDamping = 0.8f;
constexpr int32_t kSearchInterval = 5;
constexpr float kSearchSquared = 40000.0f;
// The load has to exceed these limits: 6 coins or 3 hearts are the least that pays.
constexpr int32_t kCoinsDue = 5;
constexpr int32_t kHeartsDue = 2;
constexpr int32_t kUntouchableCoin = 6;
constexpr int32_t kEverTakenCoin = 2;
constexpr int32_t kHeartsTaken[] = {1, 2, 5, 9};
constexpr int32_t kUntakenKey = 2;
constexpr int32_t kRewardHeart = 3;
constexpr int32_t kRareRewardHeart = 6;
constexpr float kSpiderHeight = -30.0f;

enum class Load
{
    None,
    Coins,
    Hearts,
    Keys,
};

bool Contains(const int32_t* begin, const int32_t* end, int32_t value)
{
    for (const int32_t* it = begin; it != end; ++it)
        if (*it == value)
            return true;
    return false;
}

bool IsCollector(int32_t variant)
{
    return Contains(std::begin(kCollectorKinds), std::end(kCollectorKinds), variant);
}

bool TakesCoins(int32_t variant)
{
    return variant == FamiliarCoinCollector || variant == FamiliarAllCollector;
}

bool TakesHearts(int32_t variant)
{
    return variant == FamiliarHeartCollector || variant == FamiliarAllCollector;
}

bool TakesKeys(int32_t variant)
{
    return variant == FamiliarKeyCollector || variant == FamiliarAllCollector;
}

// Asks the first player of the run, who need not be the one this familiar belongs to.
bool FirstPlayerHolds(int32_t collectible)
{
    const Entity* first = Run::Player(0);
    return first != nullptr && first->HoldsCollectible(collectible);
}

// The load a reward is due for: coins, hearts and keys in that order for the collector of all.
Load DueLoad(const Entity_Familiar& familiar)
{
    const int32_t variant = familiar.Variant;
    if (TakesCoins(variant) && familiar.Coins > kCoinsDue)
        return Load::Coins;
    if (TakesHearts(variant) && familiar.Hearts > kHeartsDue)
        return Load::Hearts;
    // For keys State is the threshold, drawn anew by PayForKeys: with State 4 the fifth key makes
    // a reward due.
    if (TakesKeys(variant) && familiar.State < familiar.Keys)
        return Load::Keys;
    return Load::None;
}

// The collector that comes last before this one in the room's familiar list, or null.
const Entity* CollectorAhead(const Entity_Familiar& familiar)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return nullptr;
    const Entity* ahead = nullptr;
    for (Entity* entity : list->QueryType(EntFamiliar, -1, -1, false, false))
    {
        // Whoever stands later in the list is not looked at, so the queue cannot close into a
        // ring.
        if (entity == &familiar)
            break;
        if (entity->Exists() && IsCollector(entity->Variant))
            ahead = entity;
    }
    return ahead;
}

// Back to its player (or behind the collector ahead of it); beside the player it shows it is
// ready to pay.
void ReturnHome(Entity_Familiar& familiar, const Entity& player)
{
    const Entity* ahead = CollectorAhead(familiar);
    const Vector2 goal = ahead != nullptr ? ahead->Position : player.Position;
    const float keepAway = ahead != nullptr ? kQueueKeepAway : kPlayerKeepAway;
    ANM2& sprite = familiar.GetSprite();
    // Nearness to the player comes first: within 80 no pull is added, even with a collector ahead.
    // PreSpawn starts only from FloatDown, so a payout already under way is not restarted.
    if (familiar.Position.Distance(player.Position) < kPlayerKeepAway)
    {
        if (DueLoad(familiar) != Load::None && sprite.IsPlaying("FloatDown"))
            sprite.Play("PreSpawn", true);
    }
    else if (familiar.Position.Distance(goal) > keepAway)
        familiar.Velocity += (goal - familiar.Position).Normalized() * kReturnPull;
}

// True when it took its target just now.
bool Fetch(Entity_Familiar& familiar, Entity& target)
{
    if (familiar.Position.DistanceSquared(target.Position) >= kTouchSquared)
    {
        familiar.Velocity += (target.Position - familiar.Position).Normalized() * kFetchPull;
        return false;
    }
    Entity::Collide(&familiar, &target);
    // After the collision a dead or vanished target counts as taken. Others stay set and are tried
    // again, apart from the coin below.
    if (target.IsDead() || !target.Exists())
    {
        familiar.SetTarget(nullptr);
        return true;
    }
    // This coin can still be there after the collision. Its Index goes into HitSet so that
    // ChooseTarget passes it over; otherwise it would be picked again and the familiar would hang
    // on it.
    if (target.Variant == PickupCoin && target.SubType == kUntouchableCoin)
    {
        familiar.HitSet.Insert(target.Index);
        familiar.SetTarget(nullptr);
    }
    return false;
}

bool IsWanted(const Entity_Familiar& familiar, const Entity_Pickup& pickup)
{
    const int32_t variant = familiar.Variant;
    if (pickup.Variant == PickupCoin)
        return TakesCoins(variant);
    if (pickup.Variant == PickupHeart)
        return TakesHearts(variant) && Contains(std::begin(kHeartsTaken), std::end(kHeartsTaken), pickup.SubType);
    if (pickup.Variant == PickupKey)
        return TakesKeys(variant) && pickup.SubType != kUntakenKey;
    return false;
}

void ChooseTarget(Entity_Familiar& familiar)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    Entity* nearest = nullptr;
    float best = kSearchSquared;
    for (Entity* entity : list->QueryType(EntPickup, -1, -1, false, false))
    {
        const auto* pickup = Entity_Pickup::From(entity);
        if (pickup == nullptr || !pickup->Exists() || pickup->IsDead() || pickup->IsShopItem() ||
            !IsWanted(familiar, *pickup))
            continue;
        // Coins of this subtype are wanted even when their Index is in HitSet.
        const bool everTaken = pickup->Variant == PickupCoin && pickup->SubType == kEverTakenCoin;
        if (!everTaken && familiar.HitSet.Contains(pickup->Index))
            continue;
        const float distance = familiar.Position.DistanceSquared(pickup->Position);
        if (distance < best)
        {
            best = distance;
            nearest = entity;
        }
    }
    familiar.SetTarget(nearest);
}

// A pill, card or trinket on an odd draw; otherwise a heart, key or bomb, and a heart gives
// way to a key or bomb most times while the player holds the trinket that spares hearts.
int32_t CoinReward(Entity_Familiar& familiar)
{
    // Before the player's trinket is considered, each of the six kinds has one chance in six: 1/2
    // * 1/3 for a trinket, 1/2 * 2/3 * 1/2 for a card or a pill, and 1/2 * 1/3 for each basic
    // kind.
    RNG& rng = familiar.GetDropRNG();
    if ((rng.Next() & 1) != 0)
    {
        if (rng.Next() % 3 == 0)
            return PickupTrinket;
        return (rng.Next() & 1) != 0 ? PickupCard : PickupPill;
    }
    constexpr int32_t kBasics[] = {PickupHeart, PickupKey, PickupBomb};
    int32_t reward = kBasics[rng.Next() % 3];
    const Entity* player = familiar.GetPlayer();
    // With the trinket four hearts in five are swapped, which leaves the heart a chance of 1/6 *
    // 1/5 = 1/30.
    if (reward == PickupHeart && player != nullptr && player->HoldsTrinket(TrinketFewerHearts) && Random() % 5 != 0)
        reward = (rng.Next() & 1) != 0 ? PickupBomb : PickupKey;
    return reward;
}

Vector2 RewardSpot(const Entity_Familiar& familiar, const Entity& player)
{
    return ActiveRoom().FreePickupSpawnPosition((familiar.Position + player.Position) * 0.5f, 0.0f, false);
}

void SpawnReward(Entity_Familiar& familiar, const Entity& player, int32_t variant, int32_t subtype, bool ownSpawn)
{
    // The collector of all pays double: two pickups of the same kind, since the caller drew the
    // variant once, each with its own spot and seed.
    const int32_t count = familiar.Variant == FamiliarAllCollector ? 2 : 1;
    for (int32_t i = 0; i < count; ++i)
        ActiveRoom().Spawn(EntPickup, variant, RewardSpot(familiar, player), Vector2(), ownSpawn ? &familiar : nullptr,
                           subtype, familiar.GetDropRNG().Next());
}

void PayForCoins(Entity_Familiar& familiar, const Entity& player)
{
    RNG& rng = familiar.GetDropRNG();
    // Costs 3 coins with the collectible and 3 or 4 without, so 6 coins leave 3 or 2. The
    // generator is not advanced here when the collectible is held.
    familiar.Coins -= FirstPlayerHolds(CollectibleFamiliarPower) ? 3 : 3 + static_cast<int32_t>(rng.Next() & 1);
    SpawnReward(familiar, player, CoinReward(familiar), 0, true);
}

void PayForHearts(Entity_Familiar& familiar, const Entity& player)
{
    RNG& rng = familiar.GetDropRNG();
    familiar.Hearts -= 3;
    if (!FirstPlayerHolds(CollectibleFamiliarPower) && rng.Next() % 10 == 0)
        familiar.Hearts -= 1;
    // Four times in five a heart comes out, and 5 in 100 of those are the rarer subtype, 4% of all
    // heart payouts. The remaining fifth is split evenly between the two spider branches below.
    if (rng.Next() % 5 != 0)
    {
        const int32_t subtype = rng.Next() % 100 < 5 ? kRareRewardHeart : kRewardHeart;
        SpawnReward(familiar, player, PickupHeart, subtype, true);
        return;
    }
    const Vector2 spot = RewardSpot(familiar, player);
    if ((rng.Next() & 1) != 0)
    {
        Entity_NPC::ThrowSpider(familiar.Position, &familiar, spot, false, kSpiderHeight);
        return;
    }
    if (Entity* first = Run::Player(0))
    {
        first->CountBlueSpider();
        Entity_Familiar::ThrowBlueSpider(first, spot, Vector2());
    }
}

void PayForKeys(Entity_Familiar& familiar, const Entity& player)
{
    RNG& rng = familiar.GetDropRNG();
    // State becomes the next threshold: 2 to 4 with the collectible, 2 to 5 without. As Keys must
    // exceed it, the next reward falls due at 3 to 5 or 3 to 6 keys.
    if (FirstPlayerHolds(CollectibleFamiliarPower))
    {
        familiar.State = 2 + static_cast<int32_t>(rng.Next() % 3);
        familiar.Keys -= 3;
    }
    else
    {
        familiar.State = 2 + static_cast<int32_t>(rng.Next() & 3);
        familiar.Keys -= 4;
    }
    // The price can exceed the load: 3 keys at State 2, less 4, would leave -1.
    if (familiar.Keys < 0)
        familiar.Keys = 0;
    constexpr int32_t kChests[] = {PickupChest, PickupLockedChest, PickupEternalChest};
    SpawnReward(familiar, player, kChests[rng.Next() % 3], 0, false);
}

void PayOut(Entity_Familiar& familiar, const Entity& player)
{
    // Leaving PreSpawn here keeps Collector from paying again on the next call. One load is paid
    // per pass, so a collector of all with coins and hearts due pays the coins now and the hearts
    // on a later round.
    familiar.GetSprite().Play("Spawn", true);
    switch (DueLoad(familiar))
    {
    case Load::Coins:
        PayForCoins(familiar, player);
        break;
    case Load::Hearts:
        PayForHearts(familiar, player);
        break;
    case Load::Keys:
        PayForKeys(familiar, player);
        break;
    case Load::None:
        break;
    }
}

void Collector(Entity_Familiar& familiar)
{
    const Entity* player = familiar.GetPlayer();
    if (player == nullptr)
        return;
    Entity* target = familiar.GetTarget();
    if (target != nullptr && (!target->Exists() || target->IsDead()))
    {
        familiar.SetTarget(nullptr);
        target = nullptr;
    }
    bool collected = false;
    if (target == nullptr)
        ReturnHome(familiar, *player);
    else
        collected = Fetch(familiar, *target);
    familiar.Friction *= kCollectorDamping;
    // Searches on each call without a target, and at intervals with one, so that a nearer pickup
    // can replace it.
    if (familiar.GetTarget() == nullptr || collected || familiar.IsFrame(kSearchInterval, familiar.Index))
        ChooseTarget(familiar);
    ANM2& sprite = familiar.GetSprite();
    if (sprite.IsFinished("PreSpawn"))
        PayOut(familiar, *player);
    // ReturnHome waits for FloatDown, so without this step no further payout could begin.
    if (sprite.IsFinished("Spawn"))
        sprite.Play("FloatDown", true);
}

bool RegisterAll()
{
    bool ok = FamiliarVariantTable::Register(FamiliarCoinCollector, &Collector);
    ok = FamiliarVariantTable::Register(FamiliarHeartCollector, &Collector) && ok;
    ok = FamiliarVariantTable::Register(FamiliarKeyCollector, &Collector) && ok;
    ok = FamiliarVariantTable::Register(FamiliarAllCollector, &Collector) && ok;
    return ok;
}

[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace
