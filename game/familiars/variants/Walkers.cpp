/*
 * Moves ground familiars by path search. Walker and PacedWalker share one shape: set a goal at the
 * player or leader, let a picked enemy replace it, search a path only while the goal is beyond a
 * keep-away distance, damp the friction, then choose the animation from the velocity. Chain
 * walkers also form a line, stored in the parent and child links of the entities themselves.
 * RegisterAll ties both routines to their variant numbers during static initialisation.
 */
#include <cmath>

#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "player/Entity_Player.h"

// The ground walkers: they path round the room's obstacles to their player, or to an enemy
// near them, and keep a little distance from whatever they walk to.
using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kChainWalker = 56;
// A variant may stand in several lists: 47 is both fast and splashing. Walker sees a variant only
// if kPlainWalkers registers it.
constexpr int32_t kFastWalkers[] = {47, kChainWalker};
constexpr int32_t kSplashingWalkers[] = {46, 47};
constexpr int32_t kWalkersThatShoot[] = {71, 72};
constexpr int32_t kPlainWalkers[] = {46, 47, kChainWalker, 71, 72};
constexpr int32_t kPacedWalker = 48;

constexpr int32_t kTargetInterval = 13;
// Compared with DistanceSquared, so the two limits are 80 and 20 units.
constexpr float kPlayerKeepAwaySquared = 6400.0f;
constexpr float kTargetKeepAwaySquared = 400.0f;
constexpr float kWalkPace = 0.83f;
constexpr float kFastStride = 2.2f;
constexpr float kSlowStride = 1.8f;
constexpr float kWalkDamping = 0.85f;
constexpr float kPacedRestDamping = 0.8f;
constexpr float kStillSpeed = 2.0f;

bool Contains(const int32_t (&variants)[2], int32_t variant)
{
    return variants[0] == variant || variants[1] == variant;
}

// Enemies within 15 x contact damage + 65 draw the walker away from its player.
float TargetRange(const Entity_Familiar& familiar)
{
    // A contact damage of 3.5 gives 52.5 + 65 = 117.5.
    return 15.0f * familiar.CollisionDamage + 65.0f;
}

// The first chain walker of the room that has a leader and nobody behind it yet.
Entity_Familiar* ChainTail(const Entity_Familiar& familiar)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return nullptr;
    for (Entity* entity : list->QueryType(EntFamiliar, kChainWalker, -1, false, false))
    {
        Entity_Familiar* other = Entity_Familiar::FromEntity(entity);
        // A walker without a parent has not joined a chain and cannot be followed yet; one with a
        // child is already taken. Skipping the caller keeps it from becoming its own leader.
        if (other != nullptr && other != &familiar && other->Exists() && other->GetParent() != nullptr &&
            other->GetChild() == nullptr)
            return other;
    }
    return nullptr;
}

// Where the chain walker heads when no enemy is near: its leader, found or joined.
Vector2 ChainGoal(Entity_Familiar& familiar, const Vector2& playerPosition)
{
    if (const Entity* leader = familiar.GetParent())
        return leader->Position;
    if (Entity_Familiar* tail = ChainTail(familiar))
    {
        // Both links are needed: the child marks the old tail as taken, and the parent makes this
        // walker the new tail and lets later updates return early above. With three walkers, the
        // first follows the player, the second joins the first, and the third joins the second,
        // because the first now has a child.
        tail->SetChild(&familiar);
        familiar.SetParent(tail);
        return tail->Position;
    }
    // The player counts as the first walker's leader, which is what lets ChainTail offer this
    // walker to the next one.
    familiar.SetParent(familiar.GetPlayer());
    return playerPosition;
}

void SplashWhileWalking(const Entity_Familiar& familiar)
{
    // Lets one call in four through on average, whether or not the walker is moving.
    if ((Random() & 3) != 0)
        return;
    Entity* splash =
        ActiveRoom().Spawn(EntEffect, EffectBloodSplat, familiar.Position, Vector2(), nullptr, 0, Random());
    if (splash == nullptr)
        return;
    const float scale = 0.1f + 0.3f * RandomFloat();
    splash->GetSprite().Scale = Vector2(scale, scale);
    splash->Update();
}

void ShowChainWalk(Entity_Familiar& familiar, bool attacking)
{
    ANM2& sprite = familiar.GetSprite();
    const Vector2& velocity = familiar.Velocity;
    if (velocity.Length() < kStillSpeed)
    {
        // Holds the first frame of the current animation, so the walker keeps the facing it
        // stopped in.
        sprite.SetFrame(0.0f);
        return;
    }
    // Equal X and Y speeds count as vertical. FlipX is written only in this branch, so vertical
    // animations keep the last flip.
    if (std::fabs(velocity.X) > std::fabs(velocity.Y))
    {
        sprite.Play(attacking ? "Attack Hori" : "Move Hori", false);
        sprite.FlipX = velocity.X < 0.0f;
    }
    else if (velocity.Y > 0.0f)
        sprite.Play(attacking ? "Attack Down" : "Move Down", false);
    else
        sprite.Play(attacking ? "Attack Up" : "Move Up", false);
}

void ShowWalk(Entity_Familiar& familiar)
{
    ANM2& sprite = familiar.GetSprite();
    const Vector2& velocity = familiar.Velocity;
    if (velocity.Length() < kStillSpeed)
        sprite.Play("Idle", false);
    else if (std::fabs(velocity.X) > std::fabs(velocity.Y))
    {
        sprite.Play("WalkHori", false);
        sprite.FlipX = velocity.X < 0.0f;
    }
    else
        sprite.Play("WalkVert", false);
}

// Walks to an enemy within reach, else to its player (the chain walker to its leader).
void Walker(Entity_Familiar& familiar)
{
    const Entity* player = familiar.GetPlayer();
    if (player == nullptr)
        return;
    const int32_t variant = familiar.Variant;
    Vector2 goal = player->Position;
    // Runs even when an enemy replaces the goal below, so chain links are also made during a
    // fight.
    if (variant == kChainWalker)
        goal = ChainGoal(familiar, player->Position);
    float keepAwaySquared = kPlayerKeepAwaySquared;
    familiar.PickEnemyTarget(TargetRange(familiar), kTargetInterval);
    const Entity* target = familiar.GetTarget();
    if (target != nullptr)
    {
        goal = target->Position;
        keepAwaySquared = kTargetKeepAwaySquared;
    }
    if (familiar.Position.DistanceSquared(goal) > keepAwaySquared)
    {
        // Gives a pace of 0.83 x 2.2 = 1.826 to the fast walkers and 0.83 x 1.8 = 1.494 to the
        // rest.
        const float stride = Contains(kFastWalkers, variant) ? kFastStride : kSlowStride;
        familiar.PathFinder.FindGridPath(goal, kWalkPace * stride, 0, true);
    }
    if (Contains(kSplashingWalkers, variant))
        SplashWhileWalking(familiar);
    familiar.Friction *= kWalkDamping;
    if (variant == kChainWalker)
        ShowChainWalk(familiar, target != nullptr);
    else
        ShowWalk(familiar);
    if (Contains(kWalkersThatShoot, variant))
        familiar.Shoot();
}

// Keeps pace with its player: it walks twice the player's speed and brakes near its goal.
void PacedWalker(Entity_Familiar& familiar)
{
    const auto* player = Entity_Player::From(familiar.GetPlayer());
    if (player == nullptr)
        return;
    Vector2 goal = player->Position;
    float keepAwaySquared = kPlayerKeepAwaySquared;
    familiar.PickEnemyTarget(TargetRange(familiar), kTargetInterval);
    if (const Entity* target = familiar.GetTarget())
    {
        goal = target->Position;
        keepAwaySquared = kTargetKeepAwaySquared;
    }
    // The pace follows the player's current speed: a MoveSpeed of 1 walks at 2. Near the goal both
    // dampings apply, 0.8 x 0.85 = 0.68.
    if (familiar.Position.DistanceSquared(goal) > keepAwaySquared)
        familiar.PathFinder.FindGridPath(goal, 2.0f * player->Stats.MoveSpeed, 0, true);
    else
        familiar.Friction *= kPacedRestDamping;
    familiar.Friction *= kWalkDamping;
    ANM2& sprite = familiar.GetSprite();
    const Vector2& velocity = familiar.Velocity;
    if (velocity.Length() < kStillSpeed)
        sprite.SetFrame("WalkVert", 0.0f);
    else if (std::fabs(velocity.X) > std::fabs(velocity.Y))
    {
        sprite.Play("WalkHori", false);
        sprite.FlipX = velocity.X < 0.0f;
    }
    else
        sprite.Play("WalkVert", false);
}

bool RegisterAll()
{
    bool ok = FamiliarVariantTable::Register(kPacedWalker, &PacedWalker);
    // Register stands left of &&, so it runs for each variant even after an earlier one failed.
    for (int32_t variant : kPlainWalkers)
        ok = FamiliarVariantTable::Register(variant, &Walker) && ok;
    return ok;
}

// Initialising this constant is what performs the registration.
[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace
