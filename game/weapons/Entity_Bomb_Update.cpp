/*
 * Runs a bomb's frame: height arc, steering, contact damage, the shared entity step, orbit and
 * homing, then the fuse and a closing pass. Flags pick the behaviours, IsFetus separates fired
 * bombs from placed ones, and the spawner type decides who is hurt and who may steer. The order
 * matters, because later steps overwrite collision classes and velocity set by earlier ones, and a
 * fuse zeroed during steering is read by the fuse step of the same update. The closing pass has
 * the last word on position and collision, and the mods are told after it.
 */
#include <cmath>

#include "Math/Random.h"
#include "animation/AnimationData.h"
#include "audio/SFXManager.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/RoomType.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/TrinketIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kRandomUnit = 2.3283064e-10f;
constexpr float kGravity = 0.8f;
constexpr float kBounceGravity = 2.5f;
constexpr float kBounceMinSpeed = 2.0f;
constexpr float kBounceRestitution = -0.7f;
constexpr int32_t kMostBounces = 4;
constexpr float kBounceSplashRadius = 40.0f;
constexpr float kBounceDamageShare = 0.25f;
constexpr float kHighGridHeight = -26.0f;
constexpr float kLowGridHeight = -3.0f;
constexpr float kWaveFrequency = 0.7f;
constexpr float kParentPull = 0.6f;
constexpr float kOrbitRadius = 110.0f;
constexpr float kOrbitGain = 0.05f;
constexpr float kHomingRadius = 150.0f;
constexpr float kHomingLookAheadFrames = 5.0f;
constexpr float kHomingSteer = 1.33f;
constexpr float kDamping = 0.95f;
// The square of 270, compared with a squared distance to spare the root.
constexpr float kChaseRangeSquared = 72900.0f;
constexpr float kChaseGain = 1.5f;
constexpr float kChaseDamping = 0.8f;
constexpr float kUpsideDownGravity = 0.9f;
constexpr uint32_t kContactDamageFlags = 2;
constexpr int32_t kHitCountdown = 30;
// A held bomb keeps blinking over the last frames of its pulse.
constexpr int32_t kHeldBlinkFrames = 10;

// Shared by all bombs and only counted up here; the first player bomb gets 0.
int32_t g_bombCounter = 0;

bool Has(uint64_t flags, eTearFlagBit bit)
{
    return (flags & (1ull << bit)) != 0;
}

void SetBaseColor(Entity& entity, const ColorMod& color)
{
    entity.SetColor(color, -1, 255, false, true);
}

// Null when there is no player; at equal distance the lower player number wins.
Entity* NearestPlayer(const Vector2& position)
{
    Entity* nearest = nullptr;
    float best = 0.0f;
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        if (player == nullptr)
            continue;
        const float distance = (player->Position - position).LengthSquared();
        if (nearest == nullptr || distance < best)
        {
            nearest = player;
            best = distance;
        }
    }
    return nearest;
}

} // namespace

int32_t Entity_Bomb::GetBombCounter()
{
    return g_bombCounter;
}

void Entity_Bomb::Update()
{
    if (GetFrameCount() == 1)
        FirstUpdate();
    UpdatePitfall();
    // A bomb that has left through a pit ends here, with no further movement and no callback.
    if (!Exists())
        return;
    UpdateArc();
    if (m_sprite.IsFinished("") && Variant != BombStill && PitfallState == 0)
        m_sprite.Play("Pulse", false);
    if (IsFetus)
        SteerFired();
    DamageOnContact();
    Entity::Update();
    Orbit();
    if (SpawnerType == EntPlayer)
        SteerPlayerBomb();
    Velocity *= kDamping;
    // Brings a slow bomb to rest quickly: a speed of 1 becomes 0.95 by damping and then 0.475.
    if (Velocity.LengthSquared() < 1.0f)
        Velocity *= 0.5f;
    if (IsDead())
    {
        // Removed, it still closes its step: the mods hear of its last update.
        if (Variant == BombStill || m_sprite.IsFinished(""))
            Remove();
    }
    else if (!UpdateFuse())
    {
        // The bomb has been replaced by a pickup, so neither the closing pass nor the mods'
        // callback runs for it.
        return;
    }
    UpdateClosing();
    LuaCallbacks::PostBombUpdate(this);
}

void Entity_Bomb::FirstUpdate()
{
    if (SpawnerType == EntPlayer)
        BombIndex = g_bombCounter++;
    if (Has(Flags, TearFlagBounceOffFloor))
    {
        // UpdateArc runs in the same update, so the first step already lifts the bomb from -3 to
        // -11.
        HeightVelocity = -8.0f;
        PositionOffset.Y = -3.0f;
    }
}

void Entity_Bomb::UpdateArc()
{
    // Both halves of the height test are needed: after a bounce the bomb is at height 0 but moving
    // up, and testing the height alone would leave it on the floor.
    if (!Visible || PitfallState != 0 || IsDead() || !(PositionOffset.Y < 0.0f || HeightVelocity < 0.0f))
        return;
    const bool bouncing = Has(Flags, TearFlagBounceOffFloor);
    // Height moves before gravity is added, so the speed tested for a bounce below already
    // includes this frame's pull.
    PositionOffset.Y += HeightVelocity;
    HeightVelocity += bouncing ? kBounceGravity : kGravity;
    const float height = PositionOffset.Y;
    // Collision with the grid follows the height: at -30 only walls count, at -10 pits are
    // ignored, and at -2 a placed bomb meets the ground. A fired bomb does not get the ground
    // class here, however low it flies.
    if (height < kHighGridHeight)
        m_gridCollisionClass = EntityGridCollisionClass::Walls;
    else if (height < kLowGridHeight || IsFetus)
        m_gridCollisionClass = EntityGridCollisionClass::NoPits;
    else
        m_gridCollisionClass = EntityGridCollisionClass::Ground;
    if (height < 0.0f)
        return;
    // After four bounces, or when too slow, the bomb lands like any other.
    if (bouncing && HeightVelocity > kBounceMinSpeed && BounceCount < kMostBounces)
    {
        Bounce();
        return;
    }
    PositionOffset.Y = 0.0f;
    HeightVelocity = 0.0f;
    // Ends the damage a thrown bomb does by touch; MeetOther skips a bomb whose value is zero.
    CollisionDamage = 0.0f;
    Run::PlaySound(SoundBombDrop, 1.0f, 2, false, 1.0f);
}

void Entity_Bomb::Bounce()
{
    ++BounceCount;
    PositionOffset.Y = 0.0f;
    // Turns the fall into a weaker rise. The launch at -8 comes down at 12, which becomes -8.4.
    HeightVelocity *= kBounceRestitution;
    if (Entity* splash = ActiveRoom().Spawn(EntEffect, EffectBombBounce, Position, Vector2(), nullptr, 0, Random()))
    {
        SetBaseColor(*splash, m_sprite.Color);
        splash->Update();
    }
    Run::PlaySound(SoundShotPop, 0.5f, 2, false, 1.0f);
    // A quarter of the explosion damage: 60 hurts enemies within 40 for 15.
    Entity_Tear::DamageEnemiesInRadius(Position, this, kBounceSplashRadius, ExplosionDamage * kBounceDamageShare, Flags);
}

void Entity_Bomb::SteerFired()
{
    if (Has(Flags, TearFlagSideWave))
    {
        const Vector2 across = Vector2(Velocity.Y, -Velocity.X).Normalized();
        const float phase = static_cast<float>(CurrentStepFacts().FrameCount) * kWaveFrequency +
                            static_cast<float>(static_cast<uint32_t>(Index));
        // Shifts the position and leaves the velocity alone, so the bomb weaves around an
        // unchanged course. The sway grows with speed and repeats about every nine frames; adding
        // Index keeps bombs from swaying in step.
        Position += across * (Velocity.Length() * std::sin(phase));
    }
    // Must come after UpdateArc, which has just chosen a class by height and would undo this one.
    if (Has(Flags, TearFlagPassObstacles))
        m_gridCollisionClass = EntityGridCollisionClass::Walls;
    if (Has(Flags, TearFlagPassEnemies))
        m_entityCollisionClass = EntityCollisionClass::PlayerObjects;
    // Touching the grid zeroes the fuse, and UpdateFuse acts on it later in this update. The
    // remote does not hold fired bombs back.
    if (Has(Flags, TearFlagDetonate) && m_collidesWithGrid)
        m_explosionCountdown = 0;
    Entity* parent = GetParent();
    if (Has(Flags, TearFlagRideOwnerBeam) && parent != nullptr && parent->Type == EntPlayer)
    {
        if (const auto* beam = Entity_Laser::From(parent->GetTractorBeam()))
        {
            const float angle = beam->AngleDegrees * 0.017453292f;
            const Vector2 along(std::cos(angle), std::sin(angle));
            const float t = (Position - parent->Position).Dot(along);
            // Only a bomb ahead of the player along the beam is pulled; one behind is left alone.
            if (t > 0.0f)
            {
                // One hundredth of the gap to the nearest point of the beam, limited to 2: a gap
                // of 100 pulls by 1, and from 200 on the pull stays at 2.
                Vector2 pull = (parent->Position + along * t - Position) * 0.01f;
                if (pull.LengthSquared() > 4.0f)
                    pull = pull.Normalized() * 2.0f;
                AddVelocity(pull);
            }
        }
    }
    // Steers towards a point 2 below the parent's position by a fixed 0.6 per update, whatever the
    // distance.
    if (Has(Flags, TearFlagReturnToOwner) && parent != nullptr)
        Velocity = Velocity - (Position - (parent->Position + Vector2(0.0f, 2.0f))).Normalized() * kParentPull;
}

void Entity_Bomb::DamageOnContact()
{
    if (!Has(Flags, TearFlagFire))
        return;
    const EntityRef reference = EntityRef::FromEntity(this);
    // A player's bomb burns enemies; a bomb of any other spawner burns players instead.
    if (SpawnerType == EntPlayer)
    {
        EntityList* list = ActiveRoom().RoomEntities();
        if (list == nullptr)
            return;
        for (Entity* entity : list->QueryRadius(Position, Size, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
        {
            const float reach = Size + entity->Size;
            // The query also returns bombs, hence the enemy test. The circles must really overlap,
            // compared in squares.
            if (entity->IsVulnerableEnemy() && (entity->Position - Position).LengthSquared() < reach * reach)
                entity->TakeDamage(CollisionDamage, kContactDamageFlags, reference, kHitCountdown);
        }
        return;
    }
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        if (player == nullptr)
            continue;
        const float reach = Size + player->Size + 1.5f;
        if ((player->Position - Position).LengthSquared() < reach * reach)
            player->TakeDamage(CollisionDamage, kContactDamageFlags, reference, kHitCountdown);
    }
}

void Entity_Bomb::Orbit()
{
    const Entity* parent = GetParent();
    if (!Has(Flags, TearFlagCircleOwner) || !IsFetus || parent == nullptr)
        return;
    // Even indices circle one way and odd ones the other, so successive bombs alternate.
    const float side = (static_cast<uint32_t>(BombIndex) & 1u) != 0 ? -1.0f : 1.0f;
    const Vector2 d = Position - parent->Position;
    float length = d.Length();
    // Keeps the division below from dividing by zero when the bomb sits exactly on its parent.
    if (length == 0.0f)
        length = 0.1f;
    const Vector2 n = d * (1.0f / length);
    // Positive pushes outwards, negative draws in: at 90 from the parent it is 1, at 130 it is -1,
    // and at 110 nothing.
    const float pull = (kOrbitRadius - length) * kOrbitGain;
    const float speed = Velocity.Length();
    // Only the direction changes; normalizing and multiplying by the old speed keeps the orbit
    // from speeding the bomb up or braking it.
    Velocity = (n * pull + Vector2(n.Y, -n.X) * (side * speed)).Normalized() * speed;
}

void Entity_Bomb::SteerPlayerBomb()
{
    if (Has(Flags, TearFlagSeekTarget))
    {
        const Entity* target = GetTarget();
        if (target == nullptr)
        {
            EntityList* list = ActiveRoom().RoomEntities();
            const RoomGrid* grid = CurrentStepFacts().Grid;
            // Searches around the place the bomb will reach in five frames, which favours enemies
            // in front of it.
            const Vector2 ahead = Position + Velocity * kHomingLookAheadFrames;
            if (list != nullptr)
            {
                for (Entity* entity :
                     list->QueryRadius(ahead, kHomingRadius, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
                {
                    if (!entity->IsVulnerableEnemy() || entity->HasEntityFlags(EntityFlag::Friendly))
                        continue;
                    // The loop does not stop at a match, so the last enemy accepted becomes the
                    // target. Without a grid the line counts as clear.
                    if ((Random() & 1) != 0 && IsFrame(5, Index) &&
                        (grid == nullptr || grid->CheckLine(Position, entity->Position, 1, 0)))
                        SetTarget(entity);
                }
            }
        }
        else if ((Random() & 1) == 0)
        {
            // Steers on about half the updates, so the homing curve is uneven; the update that
            // picks a target does not steer yet.
            Velocity = Velocity - (Position - target->Position).Normalized() * kHomingSteer;
        }
    }
    if (FirstPlayer::HasTrinket(TrinketBombSparks) && !IsDead() && IsFrame(7, 0))
    {
        if (Entity* spark = ActiveRoom().Spawn(EntEffect, EffectBombSpark, Position, Vector2(), this, 0, Random()))
        {
            const float s = 0.2f + static_cast<float>(Random()) * kRandomUnit * 0.5f;
            spark->GetSprite().Scale = Vector2(s, s);
            ColorMod color;
            color.SetTint(0.0f, 1.0f, 1.0f, 1.0f);
            color.SetOffset(0.0f, 100.0f / 255.0f, 0.0f);
            SetBaseColor(*spark, color);
            // Overwrites the bomb as spawner type and variant, so the spark counts as coming from
            // whoever spawned the bomb.
            spark->SpawnerType = SpawnerType;
            spark->SpawnerVariant = SpawnerVariant;
            spark->Update();
        }
    }
}

// True for a placed player bomb while the first player carries the remote as active item and has
// not set it off.
bool Entity_Bomb::IsHeldByRemote() const
{
    return !IsFetus && SpawnerType == EntPlayer && FirstPlayer::ActiveItem() == CollectibleRemoteFuse &&
           !FirstPlayer::HasCollectibleEffect(CollectibleRemoteFuse);
}

bool Entity_Bomb::UpdateFuse()
{
    // While the remote's effect runs, the remaining fuse of any player bomb, fired ones included,
    // is ignored and it explodes in this update.
    const bool cutShort = SpawnerType == EntPlayer && FirstPlayer::HasCollectibleEffect(CollectibleRemoteFuse);
    if (m_explosionCountdown > 0 && !cutShort)
    {
        // Reaching zero does not explode the bomb yet; the next update does. A fuse of 7 therefore
        // goes off on the eighth update.
        --m_explosionCountdown;
        if (Has(Flags, TearFlagPullEntities))
            ActiveRoom().UpdateStrangeAttractor(Position);
        const bool returns = Variant == BombDropped || Variant == BombChaser;
        // Only a fuse that ticks down to zero can return the bomb as a pickup; one zeroed by a
        // contact skips this branch and explodes.
        if (m_explosionCountdown != 0 || !returns || !FirstPlayer::HasTrinket(TrinketBombReturns))
            return true;
        ActiveRoom().Spawn(EntPickup, PickupBomb, Position, Velocity, this, Variant == BombDropped ? 1 : 2, Random());
        Remove();
        return false;
    }
    // The fuse stays at zero while the bomb is held, so it goes off in the first update after the
    // hold ends.
    if (IsHeldByRemote())
    {
        if (m_sprite.IsFinished("Pulse"))
            m_sprite.Play("Pulse", true);
        if (const AnimationData* pulse = m_sprite.GetAnimationData("Pulse"))
            m_sprite.SetFrame(static_cast<float>(pulse->FrameNum - kHeldBlinkFrames));
        return true;
    }
    Explode();
    return true;
}

void Entity_Bomb::UpdateClosing()
{
    if (Variant == BombChaser)
    {
        if (const Entity* player = NearestPlayer(Position))
        {
            // Aims where the player will be in five frames: one moving at 4 is chased 20 ahead.
            const Vector2 d = player->Position + player->Velocity * 5.0f - Position;
            if (d.LengthSquared() < kChaseRangeSquared)
                Velocity += d.Normalized() * kChaseGain;
        }
        Velocity *= kChaseDamping;
        if (GetFrameCount() < 20)
            Friction *= kChaseDamping;
    }
    if (PlayerGraceFrames > 0)
        --PlayerGraceFrames;
    // These two checks give collision back, so they must stand before the stuck and invisible
    // cases, which switch it off again every update.
    if (GetFrameCount() > 15 && m_entityCollisionClass == EntityCollisionClass::PlayerOnly)
        m_entityCollisionClass = EntityCollisionClass::All;
    // Age counts up while the fuse counts down: with a fuse of 30 from the start, frame 16 finds
    // 14 left and turns collision on, about halfway.
    if (GetFrameCount() > m_explosionCountdown && m_entityCollisionClass == EntityCollisionClass::None)
        m_entityCollisionClass = EntityCollisionClass::All;
    if (CurrentStepFacts().RoomType == ROOM_DUNGEON)
        Velocity.Y += kUpsideDownGravity;
    if (const Entity* stuck = m_stuckTo.GetRef())
    {
        // Rides along with its host at the offset MeetOther stored, without collisions of its own.
        // When the host is gone, the branch below restores the grid class and the age check above
        // the entity class.
        Velocity = stuck->Velocity;
        Position = stuck->Position + TargetPosition;
        m_entityCollisionClass = EntityCollisionClass::None;
        m_gridCollisionClass = EntityGridCollisionClass::None;
    }
    else if (m_gridCollisionClass == EntityGridCollisionClass::None)
    {
        m_gridCollisionClass = EntityGridCollisionClass::Ground;
    }
    if (!Visible)
    {
        m_entityCollisionClass = EntityCollisionClass::None;
        m_gridCollisionClass = EntityGridCollisionClass::None;
        // Refilled while the bomb is hidden, so it does not block a player standing there when it
        // appears.
        PlayerGraceFrames = 4;
    }
    // Straight to the sound effects, so the special seeds' sound swap passes it by.
    SFXManager* sounds = GetSoundEffects();
    if (sounds != nullptr && m_sprite.IsEventTriggered("DropSound"))
        sounds->Play(SoundBombDrop, 1.0f, 4, false, 1.0f);
}
