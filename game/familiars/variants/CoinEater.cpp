/*
 * Drives a familiar that collects coins, rises through four levels and pays pickups back. In
 * UpdateCoinEater the top level hunts first; then the level is brought up to date, a coin target
 * is chased and eaten or the familiar falls in behind the player, and payouts, animation and
 * friction follow. The search for a new coin comes last, so the target it sets is acted on in the
 * next call. State holds the level from 0 to 3, Coins decides it, and Timer counts the payouts
 * still owed.
 */
#include <algorithm>
#include <iterator>

#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "pickups/Entity_Pickup.h"

using ZIRK::Math::Vector2;

namespace {

// Coins eaten to reach each level.
constexpr int32_t kSecondLevelCoins = 6;
constexpr int32_t kThirdLevelCoins = 12;
constexpr int32_t kTopLevelCoins = 24;
// State counts from 0 while the animation names count from 1, so State 2 plays the Level3
// animations and State 3 the Level4 ones.
constexpr int32_t kShootingLevel = 2;
constexpr int32_t kTopLevel = 3;

constexpr float kPayoutReachSquared = 6400.0f;
constexpr float kHuntRange = 300.0f;
constexpr int32_t kHuntInterval = 13;
constexpr float kEnemyArrivalSquared = 400.0f;
// Four units, well inside the ten of kEatReachSquared, so the path walk at the top level carries
// it close enough to eat.
constexpr float kPickupArrivalSquared = 16.0f;
constexpr float kHuntSpeed = 0.75f;
constexpr int32_t kBombInterval = 60;
constexpr float kBombReachSquared = 2500.0f;
constexpr float kBombSpeed = 5.0f;
constexpr float kTopFriction = 0.85f;
constexpr float kTopCollisionDamage = 2.5f;

constexpr float kEatReachSquared = 100.0f;
constexpr float kCoinPull = 1.1f;
constexpr float kFollowRadius = 80.0f;
constexpr float kQueueRadius = 50.0f;
constexpr float kWalkPull = 0.8f;
constexpr float kLowFriction = 0.8f;
constexpr float kAimFriction = 0.2f;
constexpr int32_t kCoinSearchInterval = 5;
constexpr float kCoinSearchRange = 200.0f;
constexpr float kCoinSearchSquared = 40000.0f;

// The pickup-collecting familiars that walk in one queue behind the player.
constexpr int32_t kQueueVariants[] = {24, 64, FamiliarCoinHoarder, 90, 102};

bool IsPickup(const Entity* entity)
{
    return entity != nullptr && entity->Type == EntPickup;
}

// At the top level it hunts enemies by path and drops bombs near them.
void HuntAsTopLevel(Entity_Familiar& familiar, bool ready)
{
    // Looks for an enemy only without a target, so a coin picked at the end of the last call is
    // not dropped for an enemy.
    if (familiar.GetTarget() == nullptr)
        familiar.PickEnemyTarget(kHuntRange, kHuntInterval);
    const Entity* target = familiar.GetTarget();
    const Entity* player = familiar.GetPlayer();
    Vector2 goal = player != nullptr ? player->Position : familiar.Position;
    float arrival = kPayoutReachSquared;
    if (target != nullptr)
    {
        goal = target->Position;
        arrival = IsPickup(target) ? kPickupArrivalSquared : kEnemyArrivalSquared;
    }
    const float distance = familiar.Position.DistanceSquared(goal);
    if (distance > arrival)
        familiar.MoveOnPath(goal, kHuntSpeed);
    // The tests run left to right, so Random is drawn before the reach is looked at; moving the
    // distance test forward would change how many numbers are drawn. In reach, one pass in four
    // drops a bomb, and one bomb in twenty is the big one.
    if (target != nullptr && familiar.IsFrame(kBombInterval, familiar.Index) && (Random() & 3) == 0 &&
        distance < kBombReachSquared)
    {
        const int32_t variant = Random() % 20 == 0 ? CoinEaterBigBombVariant : CoinEaterBombVariant;
        const Vector2 velocity = (target->Position - familiar.Position).Normalized() * kBombSpeed;
        ActiveRoom().Spawn(EntBomb, variant, familiar.Position, velocity, &familiar, 0, Random());
    }
    familiar.Friction *= kTopFriction;
    // While a payout is ready the sprite is left to the spawn animation that UpdateCoinEater
    // starts; the walking or idle animation would cut it off.
    if (ready)
        return;
    ANM2& sprite = familiar.GetSprite();
    if (familiar.Velocity.Length() >= 2.0f)
    {
        sprite.Play("Level4Walking", false);
        sprite.FlipX = familiar.Velocity.X < 0.0f;
    }
    else
        sprite.Play("Level4Idle", false);
}

// Levels follow the coins eaten and never go down.
void RaiseLevel(Entity_Familiar& familiar)
{
    // The highest threshold is tested first, so 13 coins at State 0 give State 2 at once. The max
    // calls keep a level already reached: State 2 with 7 coins gives max(2, 1) = 2.
    if (familiar.Coins >= kTopLevelCoins)
    {
        if (familiar.State == kShootingLevel)
        {
            familiar.Position = ActiveRoom().FreePickupSpawnPosition(familiar.Position, 0.0f, false);
            familiar.SetGridCollisionClass(EntityGridCollisionClass::Ground);
            familiar.SetEntityCollisionClass(EntityCollisionClass::All);
        }
        familiar.CollisionDamage = kTopCollisionDamage;
        familiar.State = kTopLevel;
    }
    else if (familiar.Coins >= kThirdLevelCoins)
        familiar.State = std::max(familiar.State, kShootingLevel);
    else if (familiar.Coins >= kSecondLevelCoins)
        familiar.State = std::max(familiar.State, 1);
}

// Below the top level it walks to the player, or behind the last collector ahead of it in the
// room's list.
void WalkInQueue(Entity_Familiar& familiar)
{
    const Entity* player = familiar.GetPlayer();
    Vector2 goal = player != nullptr ? player->Position : familiar.Position;
    float radius = kFollowRadius;
    if (EntityList* list = ActiveRoom().RoomEntities())
    {
        for (Entity* other : list->QueryType(EntFamiliar, -1, -1, false, false))
        {
            // Stops at itself, so it follows only those earlier in the list and two collectors
            // cannot end up following each other.
            if (other == &familiar)
                break;
            if (std::find(std::begin(kQueueVariants), std::end(kQueueVariants), other->Variant) !=
                std::end(kQueueVariants))
            {
                goal = other->Position;
                radius = kQueueRadius;
            }
        }
    }
    if (familiar.Position.Distance(goal) > radius)
        familiar.Velocity += (goal - familiar.Position).Normalized() * kWalkPull;
    if (familiar.State == kShootingLevel)
    {
        familiar.Shoot();
        // The caller multiplies by 0.8 as well, so while the delay runs Friction is cut to 0.16 of
        // its value.
        if (familiar.HeadFrameDelay > 0)
            familiar.Friction *= kAimFriction;
    }
}

void PlayIdle(Entity_Familiar& familiar)
{
    ANM2& sprite = familiar.GetSprite();
    const bool moving = familiar.Velocity.LengthSquared() > 1.0f;
    // A one-shot animation such as a payout has to finish first; a looping one may be replaced at
    // once.
    const bool free = sprite.IsFinished("") || sprite.MainAnimation.IsLooping();
    if (familiar.State == 0)
    {
        if (sprite.IsFinished(""))
            sprite.Play("Level1Float", true);
    }
    else if (familiar.State == 1 && free)
        sprite.Play(moving ? "Level2Walking" : "Level2Idle", false);
    else if (familiar.State == kShootingLevel && free)
        sprite.Play(moving ? "Level3Walking" : "Level3Idle", false);
}

// The nearest coin within 200 that is neither dead nor for sale.
void PickNearestCoin(Entity_Familiar& familiar)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    Entity* nearest = nullptr;
    float best = kCoinSearchSquared;
    for (Entity* entity :
         list->QueryRadius(familiar.Position, kCoinSearchRange, static_cast<uint32_t>(EntityPartition::PickupOrSlot)))
    {
        const auto* pickup = Entity_Pickup::From(entity);
        if (pickup == nullptr || pickup->Variant != CoinEaterCoinVariant || pickup->IsDead() || pickup->IsShopItem())
            continue;
        const float distance = pickup->Position.DistanceSquared(familiar.Position);
        // Strictly less, so a coin exactly 200 away is left alone, and of two equally near the
        // first found stays.
        if (distance < best)
        {
            best = distance;
            nearest = entity;
        }
    }
    if (nearest != nullptr)
        familiar.SetTarget(nearest);
}

void CoinEater(Entity_Familiar& familiar)
{
    familiar.UpdateCoinEater();
}

} // namespace

// Walks to the coins of the room and eats them, growing by the coins eaten; from its second
// level on it turns pending payouts (Timer) into pickups near its player.
void Entity_Familiar::UpdateCoinEater()
{
    Entity_Familiar& familiar = *this;
    ANM2& sprite = familiar.GetSprite();
    const Entity* player = familiar.GetPlayer();
    // Worked out once, before RaiseLevel can change State, and used for the whole call. State 2 is
    // left out, so the shooting level does not become ready to pay.
    const bool ready = player != nullptr &&
                       familiar.Position.DistanceSquared(player->Position) < kPayoutReachSquared &&
                       familiar.Timer > 0 && (familiar.State == 1 || familiar.State == kTopLevel);
    if (familiar.State == kTopLevel)
        HuntAsTopLevel(familiar, ready);
    RaiseLevel(familiar);
    bool ate = false;
    Entity* target = familiar.GetTarget();
    if (IsPickup(target) && !target->IsDead())
    {
        if (target->Position.DistanceSquared(familiar.Position) >= kEatReachSquared)
        {
            if (familiar.State != kTopLevel)
                familiar.Velocity += (target->Position - familiar.Position).Normalized() * kCoinPull;
        }
        else
        {
            // Collide does the eating, and a dead target afterwards is the sign that it worked;
            // otherwise the target is kept and tried again. RaiseLevel has already run, so coins
            // gained here count toward the level from the next call.
            Entity::Collide(&familiar, target);
            if (target->IsDead())
            {
                familiar.SetTarget(nullptr);
                ate = true;
            }
        }
    }
    else if (familiar.State < kTopLevel)
        WalkInQueue(familiar);
    if (ready && (sprite.IsFinished("") || sprite.MainAnimation.IsLooping()))
        sprite.Play(familiar.State == 1 ? "Level2Spawn" : "Level4Spawn", true);
    // Each event pays one pickup and takes one off Timer, so a Timer of 3 needs three events.
    if (sprite.IsEventTriggered("Spawn"))
    {
        ActiveRoom().Spawn(EntPickup, CoinEaterPayoutVariant, familiar.Position, Vector2(), &familiar, 0,
                           familiar.GetDropRNG().Next());
        --familiar.Timer;
    }
    if (!ready)
        PlayIdle(familiar);
    if (familiar.State < kTopLevel)
    {
        if (familiar.State != kShootingLevel || familiar.HeadFrameDelay < 1)
            sprite.FlipX = familiar.Velocity.X < 0.0f;
        familiar.Friction *= kLowFriction;
    }
    // After a coin is eaten the search runs at once instead of waiting for the interval.
    if ((ate || familiar.IsFrame(kCoinSearchInterval, 0)) && familiar.GetTarget() == nullptr)
        PickNearestCoin(familiar);
}

namespace {

[[maybe_unused]] const bool kRegistered = FamiliarVariantTable::Register(FamiliarCoinHoarder, &CoinEater);

} // namespace
