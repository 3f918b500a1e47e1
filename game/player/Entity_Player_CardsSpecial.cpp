/*
 * Carries out the cards numbered 42 to 54, with UseSpecialCard as the entry point and one local
 * helper for each longer effect. A handled number returns true even when its effect finds nothing
 * to do, such as a wish without an active item; other numbers return false. Effects that change
 * stats follow a fixed order: add the temporary effects, set the cache flags, then call
 * EvaluateItems. Randomness comes from several sources, the rng passed in, the player's own card
 * RNG and the free function Random(), so swapping one for another changes what a seed reproduces.
 */
#include "player/Entity_Player.h"

#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PocketCardIds.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "player/CardEffects.h"

using ZIRK::Math::Vector2;

namespace {

using namespace CardEffects;

constexpr float kMirrorTearSpeed = 10.0f;
constexpr float kSeedTextChance = 0.05f;
constexpr int32_t kStoneCardPickups = 10;
// BreakStoneCard draws from this table by its size, so entries can be added without touching the
// loop. Repeating an entry would make it more likely.
constexpr int32_t kStoneCardVariants[] = {PickupHeart,        PickupCoin,      PickupKey,     PickupBomb,
                                          PickupChest,        PickupLockedChest, PickupPill,  PickupBattery,
                                          PickupCollectible, PickupCard,      PickupTrinket, PickupEternalChest};
constexpr int32_t kMarkFrames = 150;
constexpr int32_t kSpiritShakeFrames = 30;
constexpr uint32_t kSpiritCacheFlags = 0x9;
constexpr float kSpiritScale = 1.6f;
constexpr uint32_t kSealedCacheFlags = 0x14;
constexpr int32_t kStrangerCards = 3;
constexpr float kStrangerCardSpeed = 2.0f;
constexpr int32_t kRiddleCopyChance = 4;

void FireMirrorTear(Entity_Player& player)
{
    Vector2 direction = player.VelocityBeforeUpdate.Normalized();
    // Direction falls back in two steps: the movement input when the player stands still, then (0,
    // 1) when there is no input either. This keeps the tear from spawning without speed.
    if (player.VelocityBeforeUpdate.LengthSquared() == 0.0f)
        direction = player.MovementVector;
    if (direction.LengthSquared() == 0.0f)
        direction = Vector2(0.0f, 1.0f);
    // The factors 0.5 and 2 cancel out, so the player's full velocity is added. Moving at (4, 0)
    // gives (10, 0) + (4, 0) = (14, 0); standing still without input gives (0, 10). MovementVector
    // is not normalized here, so its length scales the tear's speed.
    const Vector2 velocity = direction * kMirrorTearSpeed + player.VelocityBeforeUpdate * 0.5f * 2.0f;
    ActiveRoom().Spawn(EntTear, TearCardMirror, player.Position, velocity, &player, 0, Random());
}

bool IsShopRoom(int32_t roomType)
{
    return roomType == RoomTypeCardShop || roomType == RoomTypeCardCurse || roomType == RoomTypeCardDevilShop ||
           roomType == RoomTypeCardBlackMarket;
}

void BreakStoneCard(Entity_Player& player, RNG& rng)
{
    player.Kill();
    // Cleared after Kill, so that no damage flags or source from the kill or an earlier hit remain
    // on the player.
    player.LastDamageFlags = 0;
    player.LastDamageSource.Type = 0;
    player.LastDamageSource.Variant = 0;
    for (int32_t i = 0; i < kStoneCardPickups; ++i)
    {
        // The variant comes from Random() and only the spawn seed from rng. With twelve entries, a
        // draw of 25 gives index 1, PickupCoin.
        const int32_t variant = kStoneCardVariants[Random() % std::size(kStoneCardVariants)];
        SpawnPickupNear(player, variant, 0, rng.Next());
    }
}

void ExitWithWish(Entity_Player& player)
{
    // With a next stage available the wish starts a transition at once; otherwise it spawns an
    // EntityWishExit near the player.
    if (Floor().IsNextStageAvailable())
    {
        Floor().SetLeaveDoor(-1);
        FloorActions().StartRoomTransition(-2, -1, 3);
    }
    else
    {
        ActiveRoom().Spawn(EntityWishExit, 2, FreeSpot(player.Position, 0.0f), Vector2(), &player, 0, Random());
    }
    // Runs after both branches, so the item is used up whichever way out was given.
    player.RemoveCollectible(CollectibleWishExit);
}

void UseWish(Entity_Player& player)
{
    const int32_t active = player.GetActiveItem();
    if (active == 0)
        return;
    // Handled apart and returned from early, so this item does not also go through UseActiveItem.
    if (active == CollectibleWishExit)
    {
        ExitWithWish(player);
        return;
    }
    // A rewind must not hand back the wish it is spent on.
    if (active == CollectibleRewindCharge)
        RunState().ForgetRerunPocketCard(CardNumberWish);
    // Not interchangeable with the UseItem helper: the third argument is true here and false
    // there.
    player.Actives.UseActiveItem(player, active, true, true, false, true);
}

Entity* MarkEnemy(Entity_Player& player, Entity* enemy)
{
    // The status is raised before the mark is spawned, so the enemy keeps it even if the spawn
    // fails. Both get kMarkFrames, which keeps their durations equal.
    enemy->RaisePointStatus(enemy->Position, kMarkFrames);
    Entity* mark = ActiveRoom().Spawn(EntEffect, EffectCardMark, enemy->Position + Vector2(0.0f, 5.0f), Vector2(),
                                      &player, 0, Random());
    if (mark == nullptr)
        return nullptr;
    mark->SetTarget(enemy);
    mark->SetTimeout(kMarkFrames);
    // Target and timeout have to be set first, because this immediate update already works with
    // them.
    mark->Update();
    return mark;
}

// The first vulnerable enemy and the one farthest from it.
void MarkTwoEnemies(Entity_Player& player)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    Entity* first = nullptr;
    Entity* farthest = nullptr;
    // Starting below zero lets a second enemy at the very same position, distance 0, still count
    // as farthest. Squared distances order the same way as real ones, and on a tie the earlier
    // enemy stays.
    float farthestDistance = -1.0f;
    for (Entity* entity : list->GetUpdateList())
    {
        if (entity == nullptr || !entity->IsVulnerableEnemy())
            continue;
        if (first == nullptr)
        {
            first = entity;
            continue;
        }
        const float distance = entity->Position.DistanceSquared(first->Position);
        if (distance > farthestDistance)
        {
            farthest = entity;
            farthestDistance = distance;
        }
    }
    // With a single vulnerable enemy farthest is still null, so one mark is placed; with none,
    // both entries are skipped.
    for (Entity* enemy : {first, farthest})
        if (enemy != nullptr)
            MarkEnemy(player, enemy);
}

void UseRiddle(Entity_Player& player)
{
    player.GetEffects().AddCollectibleEffect(CollectibleCardRiddle, true);
    // Draws from the player's RNG for this card, not from the rng given to UseSpecialCard. One
    // result in four is 0 and yields another copy; the collectible effect above is added in every
    // case.
    if (player.GetCardRNG(CardNumberRiddle).RandomInt(kRiddleCopyChance) != 0)
        return;
    SpawnPickupNear(player, PickupCard, CardNumberRiddle, Random());
    Feedback().ShowHudText("You Feel Blessed!");
}

void UseSpirit(Entity_Player& player)
{
    Run::ShakeScreen(kSpiritShakeFrames);
    // The screen shakes on each use, but the rest applies once while the null effect lasts.
    // Without this check the sprite scale would multiply again, 1.6 * 1.6 = 2.56.
    if (player.GetEffects().HasNullEffect(NullItemCardSpirit))
        return;
    player.GetEffects().AddNullEffect(NullItemCardSpirit, true);
    player.GetEffects().AddCollectibleEffect(CollectibleCardSpirit, false);
    player.AddCacheFlags(kSpiritCacheFlags);
    player.EvaluateItems();
    player.MultiplySpriteScale(kSpiritScale);
}

void DealStrangerCards(Entity_Player& player, RNG& rng)
{
    const Vector2 spot = FreeSpot(player.Position, 0.0f);
    for (int32_t i = 0; i < kStrangerCards; ++i)
    {
        // Steps of -90 degrees turned into radians: the three cards leave at 0, -90 and -180
        // degrees, about (2, 0), (0, -2) and (-2, 0). They share one spawn spot, so these
        // velocities are what separates them.
        const float radians = static_cast<float>(i) * -90.0f * 3.14159265f / 180.0f;
        const Vector2 velocity(kStrangerCardSpeed * std::cos(radians), kStrangerCardSpeed * std::sin(radians));
        const int32_t card = Pools().DrawCard(rng.Next(), true, false, false);
        ActiveRoom().Spawn(EntPickup, PickupCard, spot, velocity, &player, card, Random());
    }
}

void UseSealed(Entity_Player& player)
{
    // Unlike UseSpirit this has no check for an effect already present, so a repeated use adds
    // both effects again.
    player.GetEffects().AddNullEffect(NullItemCardSealed, true);
    player.GetEffects().AddCollectibleEffect(CollectibleCardTinyStats, true);
    player.AddCacheFlags(kSealedCacheFlags);
    player.EvaluateItems();
}

} // namespace

bool CardEffects::UseSpecialCard(Entity_Player& player, int32_t card, RNG& rng)
{
    switch (card)
    {
    case 42: FireMirrorTear(player); return true;
    case 43:
        // In other rooms the card does nothing but still counts as handled.
        if (IsShopRoom(ActiveRoom().RoomType()))
            ActiveRoom().MakeRoomPickupsFree();
        return true;
    case 44:
        // A draw of 0.03 shows a random seed text, while 0.05 or more shows a rule.
        if (rng.RandomFloat() < kSeedTextChance)
            Feedback().ShowRandomSeedText(rng);
        else
            Feedback().ShowRule();
        return true;
    case 45:
        Run::PlaySound(SoundCardBargain, 1.0f, 2, false, 1.0f);
        ActiveRoom().SetRoomCard();
        return true;
    case 46: BreakStoneCard(player, rng); return true;
    case 47: UseItem(player, CollectibleCardKeyItem); return true;
    case 48: UseWish(player); return true;
    case 49:
        UseItem(player, CollectibleCardReroll);
        UseItem(player, CollectibleCardPickupReroll);
        return true;
    case 50: MarkTwoEnemies(player); return true;
    case 51: UseRiddle(player); return true;
    case 52: UseSpirit(player); return true;
    case 53: DealStrangerCards(player, rng); return true;
    case 54: UseSealed(player); return true;
    default: return false;
    }
}
