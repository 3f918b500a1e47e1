/*
 * Runs effects that strike the ground: stomping feet, grabbing hands, target markers with their
 * bombs, sword swings, wall blasts and spreading cracks. UpdateStomp dispatches by Variant and
 * returns false once the effect has removed itself. A marker spawns falling bombs parented to
 * itself, which follow it until they explode; both bomb kinds take their shot from MarkWeaponShot
 * and go off through ExplodeAt. The crack routines share IsCrackPoint to test a spot and
 * BreakGroundAt to damage it. State is a step counter, a bomb count, a launch strength or a
 * starting timeout, depending on the routine.
 */
#include "pickups/Entity_Effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kAreaDamageFlags = 4;
constexpr int32_t kStompLandStep = 33;
constexpr float kCrackDamage = 10.0f;
constexpr float kCrackRadius = 20.0f;
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
constexpr int32_t kFireSwordChallenge = ChallengeFear;

// The linear map of x from [a, b] onto [c, d].
float MapRange(float x, float a, float b, float c, float d)
{
    // The result isn't clamped, so x outside [a, b] lands outside [c, d]. For example, 440 mapped
    // from 80..800 onto 1..3 gives 2. An empty source range yields c instead of dividing by zero.
    return b == a ? c : c + (x - a) / (b - a) * (d - c);
}

Entity* PlayerOrFirst(Entity* candidate)
{
    return candidate != nullptr && candidate->Type == EntPlayer ? candidate : Run::FirstPlayerIfAny();
}

// The target-mark weapon's shot a dropped or thrown bomb explodes with; the beam, laser and knife
// weapons make its blast the weapon's own.
PlayerWeapons::TearParams MarkWeaponShot(Entity* candidate)
{
    // Without a player the default parameters are returned, so callers always get a usable value
    // and needn't test for null.
    if (candidate == nullptr || !candidate->IsPlayer())
        return {};
    auto& player = static_cast<Entity_Player&>(*candidate);
    PlayerWeapons::TearParams shot =
        player.Weapons.GetTearHitParams(WeaponTypeTargetMark, 1.0f, (Random() & 1) != 0 ? 1 : -1);
    const bool weaponBlast = player.Inventory.HasCollectible(CollectibleBeam) || player.Inventory.HasCollectible(CollectibleKnife) ||
                             player.Inventory.HasCollectible(CollectibleLaserA) || player.Inventory.HasCollectible(CollectibleLaserB) ||
                             player.HasWeaponType(WeaponTypeBloodBeam) || player.HasWeaponType(WeaponTypeKnife) ||
                             player.HasWeaponType(WeaponTypeTechLaser) || player.HasWeaponType(WeaponTypeCircleLaser);
    if (weaponBlast)
        shot.TearFlags |= TearFlagBit(TearFlagWeaponBlast);
    return shot;
}

} // namespace

void Entity_Effect::ExplodeAt(const Vector2& position, float damage, uint64_t tearFlags, const ColorMod& color,
                              Entity* source)
{
    ActiveRoom().BombExplosionEffects(position, damage, tearFlags, color, source, 1.0f, true, false);
}

bool Entity_Effect::UpdateStomp()
{
    switch (Variant)
    {
    case EffectStomp:
        return UpdateLandingStomp();
    case EffectGrabbingHand:
        return UpdateGrabbingHand();
    case EffectGrabStomp:
        return UpdateGrabStomp();
    case EffectTargetMarker:
        return UpdateTargetMarker();
    case EffectFallingBomb:
        return UpdateFallingBomb();
    case EffectThrownBomb:
        return UpdateThrownBomb();
    case EffectSwordSwing:
        UpdateSwordSwing();
        return true;
    case EffectWallBlast:
        return UpdateWallBlast();
    case EffectGroundBreak:
        // Tied to sprite frame 1, so the gib, at 1 chance in 5, appears as the ground starts to
        // break rather than all through the animation.
        if (m_sprite.GetFrame() == 1 && Random() % 5 == 0)
            ActiveRoom().SpawnParticles(Position, EffectRockGib, 1, 5.0f);
        return RunDefaultBehaviour();
    case EffectCrackRing:
    case EffectCrackCone:
        return UpdateCrackRing();
    case EffectCrackLine:
        return UpdateCrackLine();
    case EffectCrackBurst:
        return UpdateCrackBurst();
    default:
        return true;
    }
}

bool Entity_Effect::UpdateLandingStomp()
{
    RenderZOffset = 1000;
    // Each update adds 5% of the gap to the target to the velocity, and the friction below damps
    // it. Steering ends at the landing step, so the target can still step clear of the blow.
    if (const Entity* target = GetTarget(); target != nullptr && State < kStompLandStep)
        Velocity = Velocity - (Position - target->Position) * 0.05f;
    if (m_sprite.IsFinished("JumpDown"))
        PlayIfPresent("JumpUp", true);
    else if (m_sprite.IsFinished("JumpUp"))
    {
        Remove();
        return false;
    }
    // State goes up by one per update and nothing here resets it, so the equality test delivers
    // the blow once. It counts updates, not sprite frames: a change to the animation's length
    // doesn't move the hit.
    if (State == kStompLandStep)
    {
        Run::PlaySound(SoundStompLand, 0.8f, 2, false, 1.0f);
        ActiveRoom().BombDamage(Position, 120.0f, 80.0f, false, 0, kAreaDamageFlags);
    }
    ++State;
    Friction *= 0.8f;
    return true;
}

bool Entity_Effect::UpdateGrabbingHand()
{
    RenderZOffset = 1000;
    const int32_t frame = m_sprite.GetFrame();
    const Entity* target = GetTarget();
    // An enemy target is followed through frame 26, anything else only through frame 14. Between
    // that point and the blow at frame 27 the hand no longer steers, which leaves a non-enemy time
    // to get away.
    if (frame < 15 || (target != nullptr && target->IsEnemy() && frame < 27))
    {
        if (target != nullptr)
        {
            if (State == 0)
                Velocity = Velocity - (Position - target->Position) * 0.1f;
        }
        else if (TargetPosition != Vector2())
            Velocity = Velocity - (Position - TargetPosition) * 0.1f;
        Friction *= 0.8f;
    }
    else if (frame == 27)
    {
        Run::PlaySound(SoundHandGrab, 1.0f, 2, false, 1.0f);
        ActiveRoom().BombDamage(Position, CollisionDamage, 60.0f, false, 0, kAreaDamageFlags);
        Friction *= 0.8f;
    }
    if (m_sprite.IsFinished(""))
    {
        Remove();
        return false;
    }
    return true;
}

bool Entity_Effect::UpdateGrabStomp()
{
    Entity* target = GetTarget();
    // Damage waits for the animation's own event, and the target is checked again because it may
    // have gone since the foot was sent.
    if (m_sprite.IsEventTriggered("Land") && target != nullptr && target->Exists())
    {
        target->TakeDamage(CollisionDamage, 0, EntityRef::FromEntity(this), 30);
        Run::PlaySound(SoundStompLand, 1.0f, 2, false, 1.0f);
    }
    if (m_sprite.IsFinished("JumpDown"))
        PlayIfPresent("Grab", true);
    // Losing the target doesn't remove the foot at once; it marks it dead, and the block below
    // lets it jump away before Remove.
    if (target == nullptr || !target->Exists())
        Die();
    if (m_dead)
    {
        if (m_sprite.IsFinished("JumpUp"))
        {
            Remove();
            return false;
        }
        PlayIfPresent("JumpUp", false);
    }
    return true;
}

bool Entity_Effect::UpdateTargetMarker()
{
    Entity* player = Run::FirstPlayerIfAny();
    Entity* parent = GetParent();
    // For a turret's marker the pivot becomes the owner of the marker's parent instead of the
    // first player, so despite its name the variable may hold another kind of entity.
    if (SpawnerType == EntFamiliar && SpawnerVariant == FamiliarTurret)
    {
        Friction *= 0.95f;
        if (parent != nullptr && parent->GetParent() != nullptr)
            player = parent->GetParent();
    }
    else
        Friction *= 0.5f;
    PlaceMarker(player, parent);
    if (m_dead)
    {
        SetFrameIfPresent("Blink", 0.0f);
        Remove();
        return false;
    }
    SetFrameIfPresent("Blink", MarkerBlinkFrame());
    // With State 3 the volley starts when 30 remain. Its bombs get timeouts of 10, 20 and 30, so
    // the last one is due as the marker itself runs out.
    if (State >= 1 && State * 10 == m_timeout)
        DropMarkerVolley();
    return true;
}

void Entity_Effect::PlaceMarker(const Entity* player, Entity* parent)
{
    // A marker of subtype 0 is the free one, kept inside the room. The others are derived from
    // their parent's place relative to the pivot and are not clamped.
    if (SubType == 0)
    {
        Position = ClampIntoRoom(Position, 0.0f);
        return;
    }
    if (parent == nullptr || player == nullptr)
        return;
    // With the parent 30 to the right of the pivot, d is (30, 0): mirrored gives (-30, 0), turned
    // left (0, 30) and turned right (0, -30).
    const Vector2 d = parent->Position - player->Position;
    switch (SubType)
    {
    case MarkerMirrored:
        Position = player->Position - d;
        break;
    case MarkerTurnedLeft:
        Position = player->Position + Vector2(-d.Y, d.X);
        break;
    case MarkerTurnedRight:
        Position = player->Position + Vector2(d.Y, -d.X);
        break;
    case MarkerCircling:
        Position = parent->Position;
        // Five degrees per update makes a full circle in 72 updates. The radius is the length of
        // the existing offset, so a zero offset would stay on the parent.
        PositionOffset = PositionOffset.Rotated(5.0f);
        break;
    default:
        break;
    }
}

float Entity_Effect::MarkerBlinkFrame() const
{
    if (m_lifeSpan != 0)
    {
        // The period is the square root of the time left, so blinking speeds up towards the end:
        // 10 updates at a timeout of 100, 5 at 25. The floor of 2 keeps the modulo from dividing
        // by zero and leaves a non-zero half period.
        int32_t period = static_cast<int32_t>(std::floor(std::sqrt(static_cast<float>(std::max(m_timeout, 0)))));
        if (period < 3)
            period = 2;
        return m_timeout % period < period / 2 ? 1.0f : 0.0f;
    }
    return GetFrameCount() % 30 < 15 ? 1.0f : 0.0f;
}

void Entity_Effect::DropMarkerVolley()
{
    Entity* spawner = SpawnerType == EntPlayer ? Run::FirstPlayerIfAny() : nullptr;
    for (int32_t k = 1; k <= State; ++k)
    {
        Entity* bomb = ActiveRoom().Spawn(EntEffect, EffectFallingBomb, Position + PositionOffset, Vector2(), spawner,
                                          0, Random());
        if (bomb == nullptr)
            continue;
        bomb->SetTimeout(10 * k);
        bomb->SetParent(this);
        // Runs after timeout and parent are set, because UpdateFallingBomb derives the bomb's
        // height and position from them.
        bomb->Update();
    }
    // Cleared so the marker can't drop a second volley; State 0 fails the caller's test.
    State = 0;
}

bool Entity_Effect::UpdateFallingBomb()
{
    // Height comes straight from the timeout, 100 units per count, so the bomb reaches the floor
    // as its time runs out: 10 left means 1000 up.
    PositionOffset.Y = static_cast<float>(-m_timeout) * 100.0f;
    if (m_timeout < 3)
        SetFrameIfPresent("Falling", 1.0f);
    // Follows a living marker, drawn offset included, so circling markers carry their bombs along.
    // Once the marker is dead or gone, the bomb keeps its last position.
    if (const Entity* parent = GetParent(); parent != nullptr && !parent->IsDead())
        Position = parent->Position + parent->PositionOffset;
    if (!m_dead)
        return true;
    const PlayerWeapons::TearParams shot = MarkWeaponShot(Run::FirstPlayerIfAny());
    ExplodeAt(Position, shot.TearDamage * 20.0f, shot.TearFlags, shot.TearColor, this);
    Remove();
    return false;
}

bool Entity_Effect::UpdateThrownBomb()
{
    if (State <= 0)
        return true;
    // LaunchThrownBomb sets a non-zero acceleration, which keeps it from running again even if the
    // sprite has no "Flying" animation to report.
    if (!m_sprite.IsPlaying("Flying") && FallingAcceleration == 0.0f)
        LaunchThrownBomb();
    m_height += FallingSpeed;
    FallingSpeed += FallingAcceleration;
    PositionOffset.Y = m_height;
    m_sprite.Rotation = Vector2(Velocity.X, Velocity.Y + FallingSpeed).GetAngleDegrees() + 90.0f;
    // Negative height is above the floor, so the bomb explodes on the first update at zero or
    // higher. The launch starts it at -5 with an upward speed, which keeps it from going off at
    // once.
    if (m_height < 0.0f)
        return true;
    const PlayerWeapons::TearParams shot = MarkWeaponShot(PlayerOrFirst(GetParent()));
    ExplodeAt(Position, shot.TearDamage * 10.0f + 30.0f, shot.TearFlags, shot.TearColor, this);
    Remove();
    return false;
}

void Entity_Effect::LaunchThrownBomb()
{
    PlayIfPresent("Flying", true);
    m_height = -5.0f;
    // State 1 throws upwards at 30, and each further step adds 10, so State 3 starts at 50.
    FallingSpeed = -30.0f - static_cast<float>(State - 1) * 10.0f;
    FallingAcceleration = 6.0f;
    // A bomb without a target keeps the velocity it already has.
    if (TargetPosition == Vector2())
        return;
    const float distance = (TargetPosition - Position).Length();
    // Distant targets get a higher throw: factor 1 up to 80 units, 2 at 440, and 3 from 800 on.
    // The speed must be scaled before the flight time is worked out from it.
    FallingSpeed *= std::clamp(MapRange(distance, 80.0f, 800.0f, 1.0f, 3.0f), 1.0f, 3.0f);
    const float time = (std::sqrt(FallingSpeed * FallingSpeed - 4.0f * FallingAcceleration * m_height) - FallingSpeed) /
                       FallingAcceleration;
    if (time > 0.0f)
        Velocity = (TargetPosition - Position) / time;
}

void Entity_Effect::UpdateSwordSwing()
{
    // The challenge trades strength for pace: a hit every 2 frames at plain damage and radius 20,
    // against every 7 frames at double damage and radius 13.
    const bool fireSword = CurrentStepFacts().Challenge == kFireSwordChallenge;
    const float radius = fireSword ? 20.0f : 13.0f;
    if (!IsFrame(fireSword ? 2 : 7, Index))
        return;
    const Entity* player = Run::FirstPlayerIfAny();
    // Without a player the damage falls back to that of default shot stats, so the swing still
    // works.
    const float damage = (player != nullptr ? player->ShotStatsNow() : ShotStats()).Damage * (fireSword ? 1.0f : 2.0f);
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* other : list->QueryRadius(Position, radius, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
        {
            if (!other->IsVulnerableEnemy() && other->Type != NpcFireplace)
                continue;
            other->TakeDamage(damage, 0, EntityRef::FromEntity(this), 30);
            if (other->IsBoss())
                other->AddFear(EntityRef::FromEntity(GetParent()), 30);
        }
    const RoomGrid* grid = CurrentStepFacts().Grid;
    // A missing grid gives -1, and the test leaves grid damage out for that or any other negative
    // index.
    if (const int32_t cell = grid != nullptr ? grid->GetGridIndex(Position) : -1; cell >= 0)
        ActiveRoom().HurtGridInCell(cell, 1);
}

bool Entity_Effect::UpdateWallBlast()
{
    if (!m_sprite.IsFinished(""))
        return true;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    const int32_t cell = grid != nullptr ? grid->GetGridIndex(Position) : -1;
    GridEntity* gridEntity = ActiveRoom().GridEntityInCell(cell);
    if (gridEntity != nullptr && gridEntity->GetType() == GridEntityType::Door)
    {
        auto* door = static_cast<GridEntity_Door*>(gridEntity);
        // Closing comes after blowing open, so that a door hit during an unfinished fight doesn't
        // simply give a way out.
        door->TryBlowOpen(false);
        if (!ActiveRoom().IsRoomClear())
            door->Close(false);
    }
    Remove();
    return false;
}

// A crack point counts only inside the room and off pits and walls.
bool Entity_Effect::IsCrackPoint(const Vector2& point) const
{
    // The clamp serves as an inside test: a point it has to move lies outside. It runs first, so
    // the grid lookup only sees points within the room.
    if (ClampIntoRoom(point, 0.0f) != point)
        return false;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return true;
    const GridEntityType kind = ActiveRoom().GridTypeInCell(grid->GetGridIndex(point));
    return kind != GridEntityType::Pit && kind != GridEntityType::Wall;
}

Entity* Entity_Effect::BreakGroundAt(const Vector2& point, float radius)
{
    Entity* piece = ActiveRoom().Spawn(EntEffect, EffectGroundBreak, point, Vector2(), nullptr, 0, Random());
    // Damage is dealt even if the visible piece failed to spawn. The returned pointer can
    // therefore be null, and a caller must check it before using it.
    ActiveRoom().BombDamage(point, kCrackDamage, radius, false, 0, kAreaDamageFlags);
    return piece;
}

bool Entity_Effect::UpdateCrackRing()
{
    // State remembers the highest timeout seen, which is the starting point for both maps below.
    if (m_timeout > State)
        State = m_timeout;
    if (m_dead)
    {
        Remove();
        return false;
    }
    const float timeout = static_cast<float>(m_timeout);
    const float start = static_cast<float>(State);
    // The ring grows as time runs out. With a start of 30, radii 20 to 100 and 15 left, the radius
    // is 60.
    const float radius = MapRange(timeout, start, 0.0f, m_minRadius, m_maxRadius);
    const float limit =
        MapRange(timeout * timeout, start * start, 0.0f, std::numbers::pi_v<float> / 2.0f, std::numbers::pi_v<float> / 20.0f);
    if (m_timeout % 5 != 0)
        return true;
    // Spaces the points about 30 apart along the circle, so a radius of 60 gets 12. The cone drops
    // those too far from pi/2, which is the positive Y direction.
    const int32_t count = static_cast<int32_t>(std::floor(radius * 2.0f * std::numbers::pi_v<float> / 30.0f));
    for (int32_t k = 0; k < count; ++k)
    {
        const float theta = static_cast<float>(k) / static_cast<float>(count) * 2.0f * std::numbers::pi_v<float>;
        if (Variant == EffectCrackCone && std::fabs(theta - std::numbers::pi_v<float> / 2.0f) >= limit)
            continue;
        const Vector2 point = Position + Vector2(std::cos(theta), std::sin(theta)) * (radius + RandomFloat() * 15.0f);
        if (IsCrackPoint(point))
            BreakGroundAt(point, kCrackRadius);
    }
    Run::PlaySound(SoundRockBreak, 0.4f, 2, false, 1.0f);
    return true;
}

// Walks on from its last point; it ends only at a point off the floor, whatever its timeout.
bool Entity_Effect::UpdateCrackLine()
{
    const int32_t age = GetFrameCount();
    if (age % 2 != 0)
        return true;
    if (TargetPosition == Vector2())
        TargetPosition = Position;
    // The first steps go straight, then each may stray up to 75 degrees either way. The deviation
    // is added to the fixed Rotation and not carried over, so the line wanders but keeps its
    // overall heading.
    const float deviation = age > 5 ? RandomFloat() * 150.0f - 75.0f : 0.0f;
    TargetPosition += Vector2(30.0f, 0.0f).Rotated(Rotation + deviation);
    if (!IsCrackPoint(TargetPosition))
    {
        Remove();
        return false;
    }
    // The line's own scale sets both the look and the reach of its pieces: a scale of 2 gives a
    // damage radius of 40.
    const Vector2 scale = m_sprite.Scale;
    if (Entity* piece = BreakGroundAt(TargetPosition, scale.X * kCrackRadius))
        piece->GetSprite().Scale = scale;
    Run::PlaySound(SoundRockBreak, 0.4f, 2, false, 1.0f);
    return true;
}

bool Entity_Effect::UpdateCrackBurst()
{
    if (m_dead)
    {
        Remove();
        return false;
    }
    const int32_t age = GetFrameCount();
    if (age % 3 != 0)
        return true;
    // Rings lie 30 apart and one comes every third frame, so the ring at age 9 has a radius of 90.
    // At age 0 the reach is zero and the points fall on the centre.
    const float reach = static_cast<float>(age / 3) * 30.0f;
    const float start = RandomFloat() * 360.0f;
    // The step is rolled anew for each point, 30 to 210 degrees, so a ring has between 2 and 12
    // uneven points. The sound plays for each of them, even where IsCrackPoint rejects the spot.
    for (float angle = start; angle < start + 360.0f; angle += 30.0f + RandomFloat() * 180.0f)
    {
        const Vector2 point = Position + Vector2(std::cos(angle * kDegrees), std::sin(angle * kDegrees)) * reach;
        if (IsCrackPoint(point))
            BreakGroundAt(point, kCrackRadius);
        Run::PlaySound(SoundRockBreak, 0.4f, 2, false, 1.0f);
    }
    return true;
}
