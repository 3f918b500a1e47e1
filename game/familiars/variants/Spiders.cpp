/*
 * Drives two familiars through per-update routines registered by variant. BlueSpider falls after a
 * throw, then alternates between Rest, which picks a spot, and Hop, which runs to it; a zero
 * TargetPosition means no hop is under way. SpiderBreeder walks the room and, when LayWhenDue
 * starts its spawn animation, lays a spider at that animation's event. The two are tied by the
 * player's blue spider count, which LaySpider raises, LayWhenDue holds against a cap and
 * LeaveBlueSpiderCount lowers.
 */
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "familiars/variants/RoomWalk.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"

// The spiders: the blue spider that hops at enemies after it is thrown, and the breeder that
// wanders the room and lays blue spiders while enemies are about.
using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kBlueSpider = FamiliarAllySpider;
constexpr int32_t kSpiderBreeder = 66;
constexpr int32_t kBroodBoost = 217;
constexpr float kPowerScale = 1.25f;

// The hop.
constexpr float kHopGravity = 0.7f;
constexpr float kSeekRange = 240.0f;
constexpr int32_t kSeekInterval = 13;
constexpr float kPlayerSpread = 30.0f;
constexpr float kHopReach = 14.0f;
constexpr float kHopStallSpeed = 3.0f;
constexpr float kHopThrust = 6.0f;
constexpr int32_t kHopRest = 13;
constexpr float kSightBase = 100.0f;
constexpr float kLeadTarget = 5.0f;
constexpr float kLeadPlayer = 10.0f;
constexpr float kRandomHopBase = 70.0f;
constexpr float kRandomHopSpread = 40.0f;
constexpr int32_t kRandomHopFrames = 15;
constexpr uint32_t kBlindHopOneIn = 20;
constexpr float kGroundDamping = 0.6f;

// The breeder.
constexpr float kBreederPace = 0.8f;
constexpr float kBreederDamping = 0.7f;
constexpr float kLayingDamping = 0.6f;
constexpr int32_t kSpiderCap = 5;
constexpr int32_t kBoostedSpiderCap = 10;

// A null player counts as not having the power, so callers may ask before they check the pointer.
// Holding the item and holding only its effect count alike.
bool HasSwarmPower(const Entity* player)
{
    return player != nullptr && (player->HoldsCollectible(CollectibleSwarmPower) ||
                                 player->HoldsCollectibleEffect(CollectibleSwarmPower));
}

void ShowSwarmPower(Entity_Familiar& familiar)
{
    if (HasSwarmPower(familiar.GetPlayer()))
        familiar.GetSprite().Scale *= kPowerScale;
}

// Clears the flight state as well as the height: a negative OrbitSpeed left behind would send
// BlueSpider back into Fly, and an old TargetPosition would start a hop.
void Land(Entity_Familiar& spider)
{
    spider.PositionOffset.Y = 0.0f;
    spider.OrbitSpeed = 0.0f;
    spider.TargetPosition = Vector2();
    spider.SetEntityCollisionClass(EntityCollisionClass::Enemies);
    spider.SetGridCollisionClass(EntityGridCollisionClass::Ground);
}

// Airborne after a throw: it keeps its throw velocity and falls back to the floor.
void Fly(Entity_Familiar& spider)
{
    spider.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    spider.SetEntityCollisionClass(EntityCollisionClass::None);
    // OrbitDistance holds the throw velocity here and OrbitSpeed the vertical speed; a negative
    // PositionOffset.Y is height above the floor.
    spider.Velocity = spider.OrbitDistance;
    spider.OrbitSpeed += kHopGravity;
    spider.PositionOffset.Y += spider.OrbitSpeed;
    // Lands when the next step would reach the floor. From offset -8 and speed 4, gravity makes
    // the speed 4.7 and the offset -3.3, which is above -4.7, so it lands now. While it still
    // rises the speed is negative and the test fails.
    if (spider.PositionOffset.Y > -spider.OrbitSpeed)
        Land(spider);
}

// Falls back to the spider's own player when there is no entity list or the query finds nobody, so
// the result can still be null.
const Entity* NearestPlayer(const Entity_Familiar& spider)
{
    EntityList* list = ActiveRoom().RoomEntities();
    const Entity* nearest = spider.GetPlayer();
    if (list == nullptr)
        return nearest;
    // Negative means no candidate yet, so the first player found is taken at whatever distance.
    float best = -1.0f;
    for (Entity* entity : list->QueryType(EntPlayer, -1, -1, false, false))
    {
        const float distance = entity->Position.DistanceSquared(spider.Position);
        if (best < 0.0f || distance < best)
        {
            best = distance;
            nearest = entity;
        }
    }
    return nearest;
}

void Hop(Entity_Familiar& spider)
{
    // Rest leaves Timer at 15 or more when it picks a spot, so the stall test below cannot end a
    // hop in its first updates, while the spider is still gaining speed.
    --spider.Timer;
    ANM2& sprite = spider.GetSprite();
    sprite.Play("Walk", false);
    const float reach = spider.Position.Distance(spider.TargetPosition);
    // Ends on arrival or, once Timer is below zero, when the spider has slowed down; otherwise one
    // held up short of its spot would push at it forever. Timer goes back to 0 so that Rest counts
    // a full pause.
    if (reach < kHopReach || (spider.Velocity.Length() < kHopStallSpeed && spider.Timer < 0))
    {
        spider.TargetPosition = Vector2();
        spider.Timer = 0;
    }
    // A finished hop pushes nowhere; the room's corner is no goal.
    else if (spider.Friction != 0.0f)
        spider.Velocity += (spider.TargetPosition - spider.Position).Normalized() * (kHopThrust / spider.Friction);
    sprite.FlipX = spider.Velocity.X < 0.0f;
}

// A hop to a random spot around it that it can reach or, now and then, nearly reach.
void ChooseRandomHop(Entity_Familiar& spider, const RoomGrid& grid)
{
    // A RandomFloat of 0.5 gives a length of 90. The clamp can shorten the hop near a wall.
    const float length = kRandomHopBase + kRandomHopSpread * RandomFloat();
    const Vector2 spot = grid.ClampPosition(spider.Position + RandomVector() * length, 60.0f, 70.0f, 40.0f, 60.0f);
    const bool free = grid.GetGridCollisionAtPos(spot) == GridCollisionClass::None;
    bool reachable = free && grid.CheckLine(spot, spider.Position, 1, 0);
    // One failed try in 20 is tested again with a tenth cut off both ends of the line, so a
    // blocked spot itself no longer rules out the hop.
    if (!reachable && Random() % kBlindHopOneIn == 0)
    {
        const Vector2 along = spider.Position - spot;
        reachable = grid.CheckLine(spot + along * 0.1f, spider.Position - along * 0.1f, 1, 0);
    }
    if (!reachable)
        return;
    spider.TargetPosition = spot;
    spider.Timer = kRandomHopFrames;
}

void Rest(Entity_Familiar& spider, const Vector2& goal, const Entity* target, const Entity* player)
{
    spider.GetSprite().Play("Idle", false);
    // Counting from 0, fourteen updates return here and the fifteenth looks for a spot. Timer
    // keeps rising while none is found, so each later update tries again.
    if (spider.Timer++ <= kHopRest)
        return;
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (grid == nullptr)
        return;
    // Sight is drawn anew for each try, so a goal 150 away is accepted on some tries and not on
    // others.
    const float sight = kSightBase + kSightBase * RandomFloat();
    if (spider.Position.Distance(goal) < sight && grid->CheckLine(spider.Position, goal, 1, 0))
    {
        // Aims ahead of a moving goal: five updates of velocity for an enemy, ten for a player.
        if (target != nullptr)
            spider.TargetPosition = goal + target->Velocity * kLeadTarget;
        else
            spider.TargetPosition = goal + (player != nullptr ? player->Velocity * kLeadPlayer : Vector2());
        return;
    }
    ChooseRandomHop(spider, *grid);
}

void BlueSpider(Entity_Familiar& spider)
{
    // The second test catches a spider thrown from floor level, whose offset is still zero but
    // whose speed already points up.
    if (spider.PositionOffset.Y < 0.0f || spider.OrbitSpeed < 0.0f)
        Fly(spider);
    else if (!spider.GetSprite().IsPlaying("Appear"))
    {
        if (Random() % 3 == 0)
            spider.PickEnemyTarget(kSeekRange, kSeekInterval);
        const Entity* target = spider.GetTarget();
        const Entity* player = NearestPlayer(spider);
        Vector2 goal;
        if (target != nullptr)
            goal = target->Position;
        else if (player != nullptr)
        {
            // A separate statement fixes the order of the two random draws, which C++ leaves open
            // between arguments.
            const float across = RandomFloat() * 2.0f * kPlayerSpread - kPlayerSpread;
            goal = player->Position + Vector2(across, RandomFloat() * 2.0f * kPlayerSpread - kPlayerSpread);
        }
        if (spider.TargetPosition != Vector2())
            Hop(spider);
        else
            Rest(spider, goal, target, player);
        spider.Friction *= kGroundDamping;
        spider.SetEntityCollisionClass(EntityCollisionClass::Enemies);
        spider.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    }
    ShowSwarmPower(spider);
}

void LayWhenDue(Entity_Familiar& breeder)
{
    // The countdown in State stands still while the room has no living enemies.
    if (ActiveRoom().RoomEntities() == nullptr || ActiveRoom().RoomEntities()->GetAliveEnemiesCount() <= 0)
        return;
    if (--breeder.State >= 0)
        return;
    const auto* player = Entity_Player::From(breeder.GetPlayer());
    // Yields 120 to 329 updates with the power and 150 to 449 without. It is drawn before the cap
    // is checked, so a breeder at its cap waits a whole new period before it looks again.
    breeder.State = HasSwarmPower(player) ? static_cast<int32_t>(Random() % 210) + 120
                                          : static_cast<int32_t>(Random() % 300) + 150;
    if (player == nullptr)
        return;
    const int32_t cap = player->HoldsCollectible(kBroodBoost) ? kBoostedSpiderCap : kSpiderCap;
    if (player->GetNumBlueSpiders() < cap)
    {
        breeder.GetSprite().Play("Spawn", false);
        // Comes on top of the breeder's own 0.7, so Friction is scaled by 0.42 in the update that
        // starts the laying.
        breeder.Friction *= kLayingDamping;
    }
}

// The laid spider belongs to the first player and skips its appearance.
void LaySpider(Entity_Familiar& breeder)
{
    Entity* first = Run::Player(0);
    if (first == nullptr)
        return;
    first->CountBlueSpider();
    Entity* spider = ActiveRoom().Spawn(EntFamiliar, kBlueSpider, breeder.Position, Vector2(), first, 0, Random());
    if (spider != nullptr)
        spider->ClearEntityFlags(EntityFlag::Appearing);
}

void SpiderBreeder(Entity_Familiar& breeder)
{
    RestAndWalkTheRoom(breeder, kBreederPace);
    ANM2& sprite = breeder.GetSprite();
    // Walking and idle animations must not replace a running spawn animation, since its event is
    // what lays the spider.
    if (!sprite.IsPlaying("Spawn") || sprite.IsFinished("Spawn"))
    {
        if (breeder.Velocity.LengthSquared() > 1.0f)
        {
            sprite.Play("Walking", false);
            sprite.FlipX = breeder.Velocity.X < 0.0f;
        }
        else
            sprite.Play("Idle", false);
    }
    breeder.Visible = true;
    breeder.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    breeder.Friction *= kBreederDamping;
    breeder.SetEntityCollisionClass(EntityCollisionClass::Enemies);
    // Runs after the animation choice above, which would otherwise replace the spawn animation in
    // the update that starts it.
    LayWhenDue(breeder);
    if (sprite.IsEventTriggered("Spawn"))
        LaySpider(breeder);
    ShowSwarmPower(breeder);
}

// The spiders a kill throws raise the player's kill counter, not this count, which therefore
// stops at zero.
void LeaveBlueSpiderCount(Entity_Familiar& spider)
{
    auto* player = Entity_Player::From(spider.GetPlayer());
    if (player != nullptr && player->GetNumBlueSpiders() > 0)
        player->RemoveBlueSpider();
}

bool RegisterAll()
{
    bool ok = FamiliarVariantTable::Register(kBlueSpider, &BlueSpider);
    // The call stands left of the && so that an earlier failure cannot skip it.
    ok = FamiliarVariantTable::RegisterLeaving(kBlueSpider, &LeaveBlueSpiderCount) && ok;
    ok = FamiliarVariantTable::Register(kSpiderBreeder, &SpiderBreeder) && ok;
    return ok;
}

// Initialising this constant is what registers the routines; its value is not read.
[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace
