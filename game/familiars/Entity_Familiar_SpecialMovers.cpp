/*
 * Moves familiars that do more than trail the player: one holding a fixed offset, one on a leash,
 * a wall crawler, a charged dasher, a wanderer, a spitter and an orbiting fly. The update methods
 * run step by step and steer mainly through Velocity and Friction. They share entity fields but
 * give them different meanings: State is a grid cell for the crawler and a phase for the dasher,
 * and TargetPosition is a place for some movers and a shot velocity for the spitter. Enemies and
 * walls are looked up through the active room.
 */
#include "familiars/Entity_Familiar.h"

#include <algorithm>
#include <cmath>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "entity/VectorDirection.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kPi = 3.14159265f;

// The leash: slack up to 70 units, a strong pull past 100, a hard stop at 120.
constexpr float kLeashSlack = 70.0f;
constexpr float kLeashPullFrom = 100.0f;
constexpr float kLeashLength = 120.0f;
constexpr float kLeashDamping = 0.8836f;
constexpr float kLeashBlockedSpeed = 5.0f;
constexpr float kLeashSpacing = 20.0f;

constexpr float kCrawlStep = 3.0f;
constexpr float kCrawlFriction = 0.6f;

constexpr int32_t kDashChargeCap = 150;
constexpr int32_t kDashDrain = 10;
constexpr float kDashPush = 5.0f;
constexpr float kDashLaunch = 20.0f;
constexpr float kDasherReach = 100.0f;

constexpr int32_t kSpitInterval = 30;
constexpr float kSpitRange = 150.0f;
constexpr int32_t kSpitPoseFrames = 12;
constexpr float kSpitSpeed = 8.0f;

constexpr int32_t kAngryFlyRetarget = 30;
constexpr int32_t kAngryFlyIdleRetarget = 150;
constexpr float kAngryFlyRadius = 65.0f;
constexpr int32_t kBossPulseFrameCount = 150;
constexpr int32_t kBossPulseFrames = 30;

// The NPCs that never count as enemies to chase: keepers, fireplaces, statues and barrels.
constexpr int32_t kNonEnemyNpcs[] = {NpcShopkeeper, NpcFireplace, NpcGoldenStatue, NpcBarrel};

const ColorMod kPurpleShot(0.4f, 0.15f, 0.38f, 1.0f, 55.0f / 255.0f, 5.0f / 255.0f, 95.0f / 255.0f);

// Pits count as open, so the wall crawler passes over them and turns only at other kinds of cell.
bool IsOpen(GridCollisionClass cell)
{
    return cell == GridCollisionClass::None || cell == GridCollisionClass::Pit;
}

// Y grows downwards, so adding 1 to a direction turns clockwise and adding 3 turns
// counterclockwise. An index outside 0 to 3, such as -1 for no direction, gives the zero vector.
Vector2 DirectionVector(int32_t direction)
{
    constexpr Vector2 kVectors[] = {Vector2(-1.0f, 0.0f), Vector2(0.0f, -1.0f), Vector2(1.0f, 0.0f),
                                    Vector2(0.0f, 1.0f)};
    return direction >= 0 && direction <= 3 ? kVectors[direction] : Vector2();
}

bool IsLiveEnemy(const Entity& entity)
{
    return entity.IsEnemy() && !entity.IsDead() &&
           std::find(std::begin(kNonEnemyNpcs), std::end(kNonEnemyNpcs), entity.Type) == std::end(kNonEnemyNpcs);
}

// Stricter than IsLiveEnemy about what can be hit, but without its list of excluded NPC types.
bool IsTargetableNpc(const Entity& entity)
{
    const EntityCollisionClass touch = entity.GetEntityCollisionClass();
    return entity.IsEnemy() && touch != EntityCollisionClass::None && touch != EntityCollisionClass::PlayerOnly &&
           !entity.IsInvincible() && !entity.IsDead() && !entity.HasEntityFlags(EntityFlag::NotTargetable);
}

// The enemy the seeking wanderer walks to: the first targetable NPC of the room, else the last
// live enemy; null for none.
Entity* WandererGoal(EntityList& list)
{
    Entity* lastLive = nullptr;
    for (Entity* entity : list.QueryRoomWhere([](const Entity* e) { return e->IsEnemy(); }))
    {
        if (IsTargetableNpc(*entity))
            return entity;
        if (IsLiveEnemy(*entity))
            lastLive = entity;
    }
    return lastLive;
}

Vector2 RandomRoomPosition()
{
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    return grid != nullptr ? grid->GetRandomPosition(0.0f) : Vector2();
}

} // namespace

// A zero StaticOffset means "not measured yet", so the first call with a player records the
// current distance. A familiar standing exactly on the player stays unmeasured and is measured
// again on the next call.
void Entity_Familiar::HoldStaticOffset()
{
    const Entity* player = GetPlayer();
    if (player == nullptr)
        return;
    if (StaticOffset == Vector2())
        StaticOffset = Position - player->Position;
    Velocity = player->Position + StaticOffset - Position;
    // The gap is closed by at most 10 units before the 0.8 factor: a gap of 5 gives a speed of 4,
    // a gap of 50 gives 8.
    if (Velocity.LengthSquared() > 100.0f)
        Velocity = Velocity.Resized(10.0f);
    Velocity *= 0.8f;
}

void Entity_Familiar::UpdateLeashed()
{
    const Entity* player = GetPlayer();
    if (player == nullptr)
        return;
    const Vector2 delta = player->Position - Position;
    const float distance = delta.Length();
    // Guards the division by distance when the familiar is practically on the player.
    if (distance > 0.01f)
    {
        // The two pulls add up. At 90 units only the weak one acts, with 20 * 0.1 = 2; at 110 it
        // is 10 * 1.6 + 40 * 0.1 = 20.
        const float pull = std::max(0.0f, (distance - kLeashPullFrom) * 1.6f) +
                           std::max(0.0f, (distance - kLeashSlack) * 0.1f);
        Vector2 push = delta / distance * pull;
        if (CurrentStepFacts().RoomType == RoomTypeWithoutClamp)
            push.Y = 0.0f;
        Velocity += push;
    }
    Velocity *= kLeashDamping;
    if (EntityList* list = ActiveRoom().RoomEntities())
    {
        for (Entity* other : list->QueryType(EntFamiliar, Variant, -1, false, false))
        {
            const Vector2 apart = Position - other->Position;
            const float length = apart.Length();
            // Pushes leashed familiars of the same variant apart when closer than 20 units: at 10
            // units the push is 1. Zero length is left out because it has no direction and would
            // divide by zero.
            if (other != this && length > 0.0f)
                Velocity += apart * (std::max(0.0f, kLeashSpacing - length) * 0.1f / length);
        }
    }
    if (distance <= kLeashLength)
        return;
    // The point at full leash length on the familiar's side of the player. The familiar is set
    // there only if that cell is free; otherwise it keeps its place and its speed is limited, so
    // it is not put inside an obstacle.
    const Vector2 onCircle = player->Position - delta / distance * kLeashLength;
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (grid != nullptr && grid->GetGridCollisionAtPos(onCircle) == GridCollisionClass::None)
    {
        Position = onCircle;
        Velocity = Vector2();
    }
    else if (Velocity.LengthSquared() > kLeashBlockedSpeed * kLeashBlockedSpeed)
        Velocity = Velocity.Resized(kLeashBlockedSpeed);
}

void Entity_Familiar::UpdateWallCrawler()
{
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (grid == nullptr)
        return;
    // A zero TargetPosition marks the first step, which fixes the starting point and cell.
    if (TargetPosition == Vector2())
    {
        TargetPosition = Position;
        State = grid->GetGridIndex(Position);
    }
    Friction *= kCrawlFriction;
    // The tracked point decides where the crawler is, so drift from collisions or leftover
    // velocity is discarded on each step.
    Position = TargetPosition;
    const Vector2 step = DirectionVector(MoveDirection) * kCrawlStep;
    if (grid->GetGridIndex(Position + step) != State)
    {
        if (!IsOpen(grid->GetGridCollisionAtPos(Position + step)))
        {
            // A wall ahead turns the crawler counterclockwise, for example from left (0) to down
            // (3). It does not advance in this step, so the new direction is tested first.
            MoveDirection = (MoveDirection + 3) % 4;
            return;
        }
        const Vector2 side = DirectionVector((MoveDirection + 1) % 4) * kCrawlStep;
        // The crawler keeps the wall on its clockwise side. If that side is blocked here but open
        // one step ahead, the wall ends, and it turns to go around the corner. The step already
        // computed still goes the old way, which carries it past the edge.
        if (IsOpen(grid->GetGridCollisionAtPos(Position + step + side)) &&
            !IsOpen(grid->GetGridCollisionAtPos(Position + side)))
            MoveDirection = (MoveDirection + 1) % 4;
    }
    TargetPosition += step;
    Velocity = step;
}

// State 0 is resting or charging, State 1 is dashing. FireCooldown works as a charge here: it
// rises by one for each step the player shoots, and the dash spends it.
void Entity_Familiar::UpdateDasher()
{
    const Entity* player = GetPlayer();
    if (State == 1)
    {
        // Ten units of charge buy one push of 5, so the full 150 lasts 15 steps. After that the
        // familiar coasts until its speed drops below 1.
        if (FireCooldown > 0)
        {
            FireCooldown -= kDashDrain;
            Velocity += Velocity.Normalized() * kDashPush;
        }
        if (Velocity.LengthSquared() < 1.0f)
        {
            State = 0;
            FireCooldown = 0;
            m_sprite.Play("DashStop", false);
        }
    }
    else if (player != nullptr)
    {
        const int32_t direction = player->ShootDirection();
        if (direction == -1)
        {
            if (FireCooldown >= 1)
            {
                State = 1;
                // The charge is not limited while it builds up, only on release.
                FireCooldown = std::min(FireCooldown, kDashChargeCap);
                // The player's direction is already -1 at this point, so the launch uses the one
                // remembered during charging.
                Velocity += player->Velocity + DirectionVector(LastDirection) * kDashLaunch;
                m_sprite.Play("Dashing", false);
            }
            else if (m_sprite.IsFinished(""))
                m_sprite.Play("Idle", false);
        }
        else
        {
            if (FireCooldown == 0)
                m_sprite.Play("ChargeStart", false);
            ++FireCooldown;
            LastDirection = direction;
            if (m_sprite.IsFinished(""))
                m_sprite.Play("Charging", false);
        }
        // State is tested again because the release above may just have started a dash, which this
        // pull back to the player should not bend.
        if (State == 0 && Position.Distance(player->Position) > kDasherReach)
            Velocity += (player->Position - Position).Normalized() * 0.5f;
    }
    m_sprite.FlipX = Velocity.X < 0.0f;
    Friction *= 0.95f;
}

// Alternates between resting (SubType 0) and walking (SubType 1), with Timer as the length of
// both. The goal is taken once at the start of a walk, so an enemy that moves away is not followed
// until the next walk.
void Entity_Familiar::UpdateWanderer()
{
    if (SubType == 0)
    {
        // The test reads Timer before lowering it, so a value of 15 lasts 16 steps. Walks get 15
        // to 74, rests 15 to 34.
        if (Timer-- < 1)
        {
            SubType = 1;
            Timer = static_cast<int32_t>(Random() % 60) + 15;
            Entity* enemy = nullptr;
            EntityList* list = ActiveRoom().RoomEntities();
            if (Variant == FamiliarEnemySeeker && list != nullptr)
                enemy = WandererGoal(*list);
            TargetPosition = enemy != nullptr ? enemy->Position : RandomRoomPosition();
        }
    }
    else
    {
        MoveOnPath(TargetPosition, 1.0f);
        if (Timer-- < 1)
        {
            SubType = 0;
            Timer = static_cast<int32_t>(Random() % 20) + 15;
            // Drops the finished route so that the next walk plans from its own start.
            PathFinder.Reset();
        }
    }
    m_sprite.Play(Velocity.LengthSquared() > 1.0f ? "Walk" : "Idle", false);
    m_sprite.FlipX = Velocity.X < 0.0f;
    Friction *= 0.7f;
    if (FireCooldown > 0)
        --FireCooldown;
}

// Spits in two stages: choosing an enemy starts the attack animation, and the tear leaves only at
// that animation's "Shoot" event.
void Entity_Familiar::UpdateSpitter()
{
    EntityList* list = ActiveRoom().RoomEntities();
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (IsFrame(kSpitInterval, 0) && list != nullptr)
    {
        Entity* chosen = nullptr;
        for (Entity* enemy : list->QueryRadius(Position, kSpitRange, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
        {
            if (!enemy->IsVulnerableEnemy() || enemy->HasEntityFlags(EntityFlag::Friendly))
                continue;
            // The last enemy in query order with a clear line is taken, not the nearest. Without a
            // grid the line counts as clear.
            if (grid == nullptr || grid->CheckLine(Position, enemy->Position, 3, 0))
                chosen = enemy;
        }
        if (chosen != nullptr)
        {
            SetTarget(chosen);
            HeadFrameDelay = kSpitPoseFrames;
            m_sprite.Play("Attack", true);
            m_sprite.FlipX = chosen->Position.X < Position.X;
            // Holds the velocity of the coming shot, for the case that the target is gone when the
            // event fires.
            TargetPosition = (chosen->Position - Position).Normalized() * kSpitSpeed;
        }
    }
    // Keeps the flying animation from returning for at least the 12 steps of the attack pose.
    if (HeadFrameDelay >= 1)
        --HeadFrameDelay;
    else if (m_sprite.IsFinished(""))
        m_sprite.Play("Fly", false);
    if (m_sprite.IsEventTriggered("Shoot"))
    {
        const Entity* target = GetTarget();
        const Vector2 velocity =
            target != nullptr ? (target->Position - Position).Normalized() * kSpitSpeed : TargetPosition;
        if (auto* tear = Entity_Tear::From(ActiveRoom().Spawn(EntTear, 0, Position, velocity, this, 0, Random())))
        {
            tear->FallingSpeed = 1.2f;
            const Entity* player = GetPlayer();
            float damage = player != nullptr ? player->ShotStatsNow().Damage : 3.5f;
            if (PlayerHolds(CollectibleFamiliarPower))
                damage *= 2.0f;
            tear->CollisionDamage = tear->BaseDamage = damage;
            if (PlayerHoldsTrinket(TrinketPurpleShots) && !tear->HasTearFlag(TearFlagSeekTarget))
            {
                tear->SetTearFlags(tear->TearFlags | TearFlagBit(TearFlagSeekTarget));
                tear->SetColor(kPurpleShot, -1, 255, false, false);
            }
        }
    }
    // While a looping animation plays, the sprite faces its movement. In others the flip set
    // towards the enemy stays.
    if (m_sprite.MainAnimation.IsLooping())
        m_sprite.FlipX = Velocity.X < 0.0f;
}

// Circles a random live enemy, or the player if there is none. A new target is chosen at once when
// there is none, every 30 steps while circling the player, and every 150 steps while the target is
// not vulnerable.
void Entity_Familiar::UpdateAngryFly()
{
    EntityList* list = ActiveRoom().RoomEntities();
    Entity* target = GetTarget();
    Entity* player = GetPlayer();
    const bool retarget = target == nullptr || (target == player && IsFrame(kAngryFlyRetarget, Index)) ||
                          (!target->IsVulnerableEnemy() && IsFrame(kAngryFlyIdleRetarget, Index));
    if (retarget && list != nullptr)
    {
        Entity* enemies[64];
        uint32_t count = 0;
        for (Entity* entity : list->QueryRoomWhere([](const Entity* e) { return e->IsEnemy(); }))
            if (IsLiveEnemy(*entity) && count < std::size(enemies))
                enemies[count++] = entity;
        // Testing the count first also avoids a modulo by zero. The player may be null too, which
        // is what the log line reports.
        SetTarget(count > 0 ? enemies[Random() % count] : player);
        target = GetTarget();
        if (target == nullptr)
            Log(LOG_ERROR, "[err] Angry Fly - Got a null target!\n");
    }
    if (target == nullptr || list == nullptr)
        return;
    int32_t sharing = 1;
    int32_t slot = 0;
    for (Entity* other : list->QueryType(EntFamiliar, Variant, -1, false, false))
    {
        // When the loop reaches this fly, sharing - 1 is the number of others with the same target
        // listed before it. Three flies on one enemy get slots 0, 1 and 2, and so the angles 0,
        // 120 and 240.
        if (other == this)
            slot = sharing - 1;
        else if (other->GetTarget() == target)
            ++sharing;
    }
    const float offset = NormalizeAngle(static_cast<float>(slot) * 360.0f / static_cast<float>(sharing));
    const int32_t frame = CurrentStepFacts().FrameCount;
    float radius = kAngryFlyRadius;
    const int32_t pulse = frame % kBossPulseFrameCount;
    // Around a boss the circle closes and opens again in the first 30 of every 150 steps: the
    // radius is 65 at pulse 0, 0 at pulse 15, and back near 65 at the end, so it joins the normal
    // radius without a jump.
    if (target->IsBoss() && pulse < kBossPulseFrames)
        radius = std::fabs(static_cast<float>(pulse) / kBossPulseFrames - 0.5f) * 2.0f * kAngryFlyRadius;
    // At 3.6 degrees per step a full circle takes 100 steps. The shared frame count keeps flies on
    // one target evenly spaced.
    const float angle = (static_cast<float>(frame) * 3.6f + offset) * kPi / 180.0f;
    const Vector2 goal = target->Position + Vector2(std::cos(angle), std::sin(angle)) * radius;
    // Covers 22 percent of the gap per step, so the limit of 10 applies from a gap of about 45
    // units.
    Velocity = (goal - Position) * 0.22f;
    if (Velocity.LengthSquared() > 100.0f)
        Velocity = Velocity.Resized(10.0f);
}

void Entity_Familiar::MoveOnPath(const Vector2& goal, float speed)
{
    PathFinder.FindGridPath(goal, speed, 0, true);
}
