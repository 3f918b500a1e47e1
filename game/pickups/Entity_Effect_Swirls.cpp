/*
 * Steps short-lived effects that fire lasers, chase players or hang in the room as harmful clouds.
 * A step returns false only after Remove has been called, so the caller must stop there and leave
 * the effect alone. The two spinning shapes compute their size, spin and firing moment from
 * m_timeout, while the trail and the player cloud keep their stage in State. Death is a stage as
 * well: once m_dead is set, a step either removes the effect or first lets a closing animation
 * finish. The swirl and the clouds find their victims through radius queries on the room's entity
 * list.
 */
#include "pickups/Entity_Effect.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kEnemies = static_cast<uint32_t>(EntityPartition::BombOrEnemy);
constexpr uint32_t kPickups = static_cast<uint32_t>(EntityPartition::PickupOrSlot);
constexpr uint32_t kTears = static_cast<uint32_t>(EntityPartition::TearOrKnife);
constexpr int32_t kHitCountdown = 30;
// Both firing moments are matched with == against a timeout that Update lowers by one per step, so
// a shape fires once, and one started below its moment never fires.
constexpr int32_t kSwirlFiresAt = 40;
constexpr int32_t kCrossFiresAt = 26;
// One radius serves the poison, the tear damage and the push from tears. The push also divides by
// it, so its strength fades to zero at the edge.
constexpr float kCloudReach = 50.0f;
constexpr int32_t kCloudLife = 450;
// The loops' state once their closing look runs.
constexpr int32_t kLoopEnding = 2;
// The shot parameters the clouds and the spotlight read: the plain tear weapon.
constexpr int32_t kTearWeapon = 1;

Entity_Player* FirstPlayer()
{
    // The IsPlayer test makes the downcast valid; an entity of another kind counts as no player.
    Entity* player = Run::Player(0);
    return player != nullptr && player->IsPlayer() ? static_cast<Entity_Player*>(player) : nullptr;
}

Entity* NearestPlayer(const Vector2& position)
{
    // Squared distances are enough for a comparison and avoid the root. On a tie the lower index
    // wins, dead players are not skipped, and the result is null only when no player is found.
    Entity* nearest = nullptr;
    float best = 0.0f;
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        if (player == nullptr)
            continue;
        const float distance = player->Position.DistanceSquared(position);
        if (nearest == nullptr || distance < best)
        {
            nearest = player;
            best = distance;
        }
    }
    return nearest;
}

float WrapDegrees(float angle)
{
    // Brings the angle into -180 to 180 with both ends allowed: 270 becomes -90, and 180 stays as
    // it is.
    while (angle > 180.0f)
        angle -= 360.0f;
    while (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

int32_t RandomSign()
{
    return (Random() & 1) != 0 ? 1 : -1;
}

} // namespace

// Works out the damage afresh on each call, so it follows the first player's current tear
// parameters. Without a first player it gives 0. The random sign takes one draw from Random(), so
// an extra call shifts the draws that follow.
float Entity_Effect::FirstPlayerTearDamage()
{
    Entity_Player* player = FirstPlayer();
    return player != nullptr ? player->Weapons.GetTearHitParams(kTearWeapon, 1.0f, RandomSign()).TearDamage : 0.0f;
}

bool Entity_Effect::UpdateBeamSwirl()
{
    const float t = static_cast<float>(m_timeout);
    // Above 60 the swirl grows, from nothing at 90 to full size at 60; below that it shrinks back
    // to nothing at 0. At 75 the scale is 0.5, and at the firing moment of 40 it is about 0.67.
    // The spin changes direction at 60.
    if (m_timeout <= 60)
    {
        const float a = t / 60.0f;
        m_sprite.Rotation += (1.0f - a) * 90.0f;
        m_sprite.Scale = Vector2(a, a);
    }
    else
    {
        const float a = (t - 60.0f) / 30.0f;
        m_sprite.Rotation -= a * 50.0f;
        m_sprite.Scale = Vector2(1.0f - a, 1.0f - a);
    }
    Entity_Player* player = FirstPlayer();
    if (m_timeout == kSwirlFiresAt && player != nullptr)
        FireSwirlBeams(*player);
    ShadowSize = m_sprite.Scale.X * 2.0f;
    // The scale set above is the reach of this call, so the sprite must be resized first.
    if (IsFrame(2, 0) && player != nullptr)
        HurtAndPullFromSwirl(*player);
    if (m_dead)
    {
        Remove();
        return false;
    }
    return true;
}

// The beams of the shot count the player holds, and the back and side beams its luck allows.
void Entity_Effect::FireSwirlBeams(Entity_Player& player)
{
    // The default is a single beam straight along Rotation. The quad fan replaces that first angle
    // too, because four beams have no middle one: they sit at 2 and 6 degrees on either side. Quad
    // is tested first and so wins over triple.
    float angles[4] = {Rotation, 0.0f, 0.0f, 0.0f};
    int32_t count = 1;
    if (player.Inventory.HasCollectible(CollectibleQuadShot))
    {
        angles[0] = Rotation + 2.0f;
        angles[1] = Rotation - 2.0f;
        angles[2] = Rotation + 6.0f;
        angles[3] = Rotation - 6.0f;
        count = 4;
    }
    else if (player.Inventory.HasCollectible(CollectibleTripleShot) ||
             player.GetEffects().HasCollectibleEffect(CollectibleTripleShot) || player.PlayerType == PlayerTypeCoinHealth)
    {
        angles[1] = Rotation + 4.0f;
        angles[2] = Rotation - 4.0f;
        count = 3;
    }
    for (int32_t i = 0; i < count; ++i)
        FireSwirlBeam(player, angles[i], true);
    const float luck = player.LuckStat();
    const bool fourWay = player.Inventory.HasCollectible(CollectibleTurretFourWay);
    // Luck shortens the odds. The back shot item starts at 1 in 2 with luck 0 and is certain from
    // luck 2; the four-way item starts at 1 in 8 and is certain from luck 7. The max with 1 keeps
    // the modulo from dividing by zero at high luck.
    const bool back =
        (player.Inventory.HasCollectible(CollectibleTurretBackShot) &&
         Random() % static_cast<uint32_t>(std::max(1, 2 - static_cast<int32_t>(std::floor(luck * 0.5f)))) == 0) ||
        (fourWay && Random() % static_cast<uint32_t>(std::max(1, 8 - static_cast<int32_t>(std::floor(luck)))) == 0);
    if (!back)
        return;
    FireSwirlBeam(player, WrapDegrees(Rotation + 180.0f), false);
    // The side beams depend on the same roll as the back beam, so they appear only together with
    // it.
    if (!fourWay)
        return;
    FireSwirlBeam(player, WrapDegrees(Rotation + 90.0f), false);
    FireSwirlBeam(player, WrapDegrees(Rotation - 90.0f), false);
}

void Entity_Effect::FireSwirlBeam(Entity_Player& player, float angle, bool setsDepth)
{
    Entity_Laser* beam = player.Weapons.FireDelayedBloodBeam(angle, this);
    if (beam == nullptr)
        return;
    // The beam takes its first step before its depth is read. Only forward beams pass setsDepth,
    // and the last of them decides the swirl's depth.
    beam->Update();
    if (setsDepth)
        DepthOffset = beam->DepthOffset + 10.0f;
}

void Entity_Effect::HurtAndPullFromSwirl(Entity_Player& player)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const EntityRef source = EntityRef::FromEntity(this);
    // Both axes are scaled alike, so X alone stands for the size. Damage reaches 30 units and the
    // pull 150 at full scale, and both shrink with the sprite.
    const float scale = m_sprite.Scale.X;
    for (Entity* entity : list->QueryRadius(Position, scale * 30.0f, kEnemies))
        if (entity->IsVulnerableEnemy())
            entity->TakeDamage(player.Stats.Damage, 0, source, kHitCountdown);
    if (!player.Inventory.HasCollectible(CollectiblePullingShots))
        return;
    for (Entity* entity : list->QueryRadius(Position, scale * 150.0f, kEnemies | kPickups))
    {
        if (entity->Type != EntPickup && !entity->IsVulnerableEnemy())
            continue;
        const Vector2 toSwirl = Position - entity->Position;
        // The pull weakens with the squared distance, 22500 being 150 squared. At 75 units the
        // ratio is 0.25 and the pull 3.75; at 150 it is 0. The floor of 0.1 caps the pull at 4.5
        // close in.
        const float pull = (1.0f - std::min(1.0f, std::max(0.1f, toSwirl.LengthSquared() / 22500.0f))) * 5.0f;
        entity->Velocity += toSwirl.Normalized() * pull;
    }
}

bool Entity_Effect::UpdateLaserCross()
{
    const float t = static_cast<float>(m_timeout);
    float e = 0.0f;
    // The cross opens between 60 and 40 and closes from 40 to 0, turning the other way. It fires
    // while closing, at 26, when its scale is 0.65.
    if (m_timeout > 40)
    {
        e = 1.0f - (t - 40.0f) / 20.0f;
        m_sprite.Rotation -= (1.0f - e) * 50.0f;
    }
    else
    {
        e = t / 40.0f;
        m_sprite.Rotation += (1.0f - e) * 90.0f;
    }
    m_sprite.Scale = Vector2(e, e);
    // The angles are fixed, so the lasers follow the room's axes however far the sprite has spun.
    if (m_timeout == kCrossFiresAt)
        for (const float angle : {0.0f, 90.0f, 180.0f, 270.0f})
            Entity_Laser::ShootAngle(LaserBeam, Position, angle, 25, PositionOffset, this);
    if (m_dead)
    {
        Remove();
        return false;
    }
    return true;
}

// The loops end with their parent, and run their timeout down twice as fast once looping.
bool Entity_Effect::UpdateLoopStages()
{
    const Entity* parent = GetParent();
    if (parent != nullptr && parent->IsDead())
        Kill();
    if (State != kLoopEnding && !m_sprite.IsPlaying("Loop") && AnimationDone("Start"))
        PlayIfPresent("Loop", true);
    // This comes on top of the one CountDownTimeout takes off in Update, so a timeout of 100 lasts
    // about 50 steps. A negative timeout never ends the loop; only death does.
    if (m_timeout > 0)
        --m_timeout;
    // A sprite without a Loop animation counts as looping once Start is done, otherwise it could
    // never reach its ending. A timeout that runs out during Start waits here until Start has
    // finished.
    const bool looping = State != kLoopEnding && (m_sprite.IsPlaying("Loop") || (m_sprite.GetAnimationData("Loop") == nullptr &&
                                                                                AnimationDone("Start")));
    if (looping && (m_timeout == 0 || m_dead))
    {
        PlayIfPresent("End", true);
        State = kLoopEnding;
    }
    if (State == kLoopEnding && AnimationDone("End"))
    {
        Remove();
        return false;
    }
    return true;
}

bool Entity_Effect::UpdateHomingTrail()
{
    Entity* nearest = NearestPlayer(Position);
    // This runs before UpdateLoopStages because that method waits on the Start animation begun
    // here.
    if (State == 0)
    {
        PlayIfPresent("Start", true);
        if (nearest != nullptr)
        {
            TargetPosition = nearest->Position;
            Velocity = (TargetPosition - Position).Normalized();
        }
        State = 1;
    }
    if (!UpdateLoopStages())
        return false;
    if (nearest == nullptr)
        return true;
    if (IsFrame(10, 0))
    {
        // Aims at the spot five steps of the player's velocity ahead, then 40 units to one side of
        // the approach line. Odd and even Index values take opposite sides, so two trails can
        // close in from both.
        const Vector2 ahead = nearest->Position + nearest->Velocity * 5.0f;
        const Vector2 along = (ahead - Position).Normalized();
        const float side = (Index & 1) != 0 ? 40.0f : -40.0f;
        TargetPosition = ahead + Vector2(-along.Y, along.X) * side;
    }
    const Vector2 d = (TargetPosition - Position).Normalized();
    const float speed = nearest->IsPlayer() ? static_cast<Entity_Player*>(nearest)->Stats.MoveSpeed : 1.0f;
    Velocity += d;
    // With a steady direction this settles at 4 * (1 + 1.1 * speed), which is 8.4 for a move speed
    // of 1. The factor of 0.8 is what keeps the speed bounded.
    Velocity = (Velocity + d * speed * 1.1f) * 0.8f;
    if (IsFrame(2, Index))
        HurtPlayersFromTrail();
    if (IsFrame(5, Index))
        LayTrailCreep();
    return true;
}

void Entity_Effect::HurtPlayersFromTrail()
{
    Entity* parent = GetParent();
    // The parent gets the credit for the damage while it exists; an orphaned trail is its own
    // source.
    const EntityRef source = EntityRef::FromEntity(parent != nullptr ? parent : this);
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        if (player == nullptr || player->IsDead() || player->GetEntityCollisionClass() == EntityCollisionClass::None)
            continue;
        const float reach = player->Size + Size;
        if (player->Position.DistanceSquared(Position) < reach * reach)
            player->TakeDamage(2.0f, 0, source, kHitCountdown);
    }
}

void Entity_Effect::LayTrailCreep()
{
    Entity* creep =
        ActiveRoom().Spawn(EntEffect, EffectSlipperyCreep, Position, Vector2(), GetParent(), 0, Random());
    if (creep == nullptr)
        return;
    creep->Update();
    ColorMod colour(0.0f, 0.0f, 0.0f, 0.8f, 17.0f / 255.0f, 159.0f / 255.0f, 225.0f / 255.0f);
    creep->SetColor(colour, -1, 255, false, true);
}

bool Entity_Effect::UpdatePlayerCloud()
{
    // While dead, the cloud skips its damage but still slows down and stays clamped to the room
    // until PoofEnd is done.
    if (m_dead)
    {
        PlayIfPresent("PoofEnd", false);
        if (AnimationDone("PoofEnd"))
        {
            Remove();
            return false;
        }
    }
    else if (State == 0)
    {
        if (AnimationDone("PoofStart"))
        {
            PlayIfPresent("PoofLoop", true);
            State = 1;
        }
    }
    else
        StepPlayerCloud();
    Velocity *= 0.7f;
    if (const RoomGrid* grid = CurrentStepFacts().Grid)
        Position = grid->ClampPosition(Position, 0.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

void Entity_Effect::StepPlayerCloud()
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list != nullptr && IsFrame(7, Index))
    {
        const EntityRef source = EntityRef::FromEntity(this);
        const float damage = FirstPlayerTearDamage();
        for (Entity* entity : list->QueryRadius(Position, kCloudReach, kEnemies))
            if (entity->IsVulnerableEnemy())
                entity->TakeDamage(damage, 0, source, kHitCountdown);
    }
    if (list != nullptr)
        for (Entity* tear : list->QueryRadius(Position, kCloudReach, kTears))
        {
            const float distance = tear->Position.Distance(Position);
            // Tears blow the cloud along. One moving at 10 from 25 units away adds 10 * 0.5 * 0.1,
            // or 0.5, to the cloud's velocity.
            Velocity += tear->Velocity * (1.0f - distance / kCloudReach) * 0.1f;
        }
    // From 1 on, State doubles as the age of the cloud, so it dies after 450 of these steps.
    if (++State > kCloudLife)
        Die();
}

bool Entity_Effect::UpdatePoisonCloud()
{
    Entity* parent = GetParent();
    // Set before the death check, so the cloud keeps following its parent while it fades.
    if (parent != nullptr)
        Velocity = parent->Position - Position;
    if (m_dead)
    {
        PlayIfPresent("Dissappear", false);
        if (AnimationDone("Dissappear"))
        {
            Remove();
            return false;
        }
        return true;
    }
    if (m_sprite.IsFinished("Appear"))
        PlayIfPresent("Loop", true);
    EntityList* list = ActiveRoom().RoomEntities();
    if (list != nullptr && IsFrame(7, Index))
    {
        const EntityRef source = EntityRef::FromEntity(this);
        for (Entity* entity : list->QueryRadius(Position, kCloudReach, kEnemies))
            if (entity->IsVulnerableEnemy())
                entity->AddPoison(source, 40, 2.0f);
    }
    // Only a player parent can end the cloud this way. The test comes last, so the poison due on
    // this frame is still applied.
    if (parent != nullptr && parent->IsPlayer() && parent->ShootDirection() == -1)
        Die();
    return true;
}
