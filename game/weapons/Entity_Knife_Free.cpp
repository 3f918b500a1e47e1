/*
 * Steers a knife that moves by its own velocity, together with the ring of knives chained to it as
 * children. One update turns the sprite, wraps the position, seeks a target, adds a sideways wave,
 * clamps to the room, then places the ring and pulls toward the player. The ring comes after the
 * steps that write Position, so it circles the spot where the knife ends up.
 */
#include <algorithm>
#include <cmath>

#include "Math/Angles.h"
#include "animation/AnmLayerState.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Knife.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kFreeTurn = 0.24f;
constexpr float kFreeHomingReach = 150.0f;
constexpr float kWrapMargin = -100.0f;
constexpr float kLeashDistance = 100.0f;
constexpr float kLeashPull = 0.3f;
constexpr int32_t kMaxOrbiters = 64;
constexpr float kOrbitTurn = 3.0f;

// A zero vector comes back unchanged, so callers may pass the difference of two equal points.
Vector2 Unit(const Vector2& v)
{
    return v.LengthSquared() > 0.0f ? v.Normalized() : v;
}

} // namespace

void Entity_Knife::UpdateFreeKnife(const Entity& player)
{
    if (!player.UsesWeaponType(IsClub() ? WeaponTypeSwingingKnife : WeaponTypeKnife))
    {
        Remove();
        return;
    }
    m_flying = false;
    // Near standstill the angle of the velocity means little, so the sprite keeps its last
    // rotation.
    if (Velocity.LengthSquared() > 0.1f)
        SetTurnedSprite(LerpAngle(m_sprite.GetRotation(), Velocity.GetAngleDegrees() - 90.0f, kFreeTurn));
    const RoomGrid* grid = CurrentStepFacts().Grid;
    const bool wraps = HasTearFlag(TearFlags, TearFlagWrapAround);
    if (wraps && grid != nullptr)
        Position = grid->WrapPosition(Position, kWrapMargin, kWrapMargin, kWrapMargin, kWrapMargin);
    if (HasTearFlag(TearFlags, TearFlagSeekTarget))
        SeekFreeTarget();
    const int32_t frame = Run::ManagerFrameCount();
    // The shift runs at right angles to the flight and changes Position, not Velocity. At speed 10
    // it reaches 5 units per update; from speed 60 on it is held at 30.
    if (HasTearFlag(TearFlags, TearFlagSideWave))
        Position += Unit(Vector2(Velocity.Y, -Velocity.X)) * std::min(Velocity.Length() * 0.5f, 30.0f) *
                    std::sin(static_cast<float>(frame) * 0.2f);
    if (!wraps && grid != nullptr)
        Position = grid->ClampPosition(Position, 0.0f, 0.0f, 0.0f, 0.0f);
    PlaceOrbiters(frame);
    LeashToParent(player);
}

void Entity_Knife::SeekFreeTarget()
{
    // A target is kept between updates, so the search runs only while none is set.
    if (GetTarget() == nullptr)
        if (EntityList* list = ActiveRoom().RoomEntities())
        {
            Entity* nearest = nullptr;
            float nearestSquared = kFreeHomingReach * kFreeHomingReach;
            for (Entity* entity : list->QueryRadius(Position, kFreeHomingReach, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
            {
                if (!entity->IsVulnerableEnemy() || entity->HasMortalDamage())
                    continue;
                const float d = entity->Position.DistanceSquared(Position);
                // Starting from the squared reach also drops entities whose centre lies beyond it,
                // whatever the query returned.
                if (d <= nearestSquared)
                {
                    nearest = entity;
                    nearestSquared = d;
                }
            }
            SetTarget(nearest);
        }
    const Entity* target = GetTarget();
    if (target == nullptr)
        return;
    // Subtracting the unit vector that points away from the target adds one unit of speed toward
    // it.
    Velocity = Velocity - Unit(Position - target->Position);
    if (target->Position.DistanceSquared(Position) > kFreeHomingReach * kFreeHomingReach)
        SetTarget(nullptr);
}

void Entity_Knife::PlaceOrbiters(int32_t frame)
{
    Entity_Knife* orbiters[kMaxOrbiters] = {};
    int32_t count = 0;
    // The type check is what makes the cast to a knife valid, and the count limit keeps the walk
    // inside the array.
    for (Entity* link = GetChild(); link != nullptr && link->Type == EntKnife && count < kMaxOrbiters;
         link = link->GetChild())
        orbiters[count++] = static_cast<Entity_Knife*>(link);
    float distance = Size * 5.0f;
    // The throb stretches the ring to between 1 and 1.5 times its plain distance.
    if (HasTearFlag(TearFlags, TearFlagSizeThrob))
        distance *= 1.0f + (std::sin(static_cast<float>(frame) * 0.15f) + 1.0f) * 0.25f;
    for (int32_t i = 0; i < count; ++i)
    {
        Entity_Knife& orbiter = *orbiters[i];
        // The spacing needs the final count, hence the separate gathering loop. Three orbiters at
        // frame 10 stand at 30, 150 and 270 degrees, and a full turn takes 120 frames.
        const float angle = static_cast<float>(i) * 360.0f / static_cast<float>(count) + static_cast<float>(frame) * kOrbitTurn;
        orbiter.Velocity = Velocity;
        orbiter.Position = Position + Vector2::FromAngle(angle) * distance;
        orbiter.m_sprite.SetRotation(NormalizeAngle(angle - 90.0f));
        orbiter.SetColor(GetColor(), -1, 255, false, true);
        orbiter.TearFlags = TearFlags;
        orbiter.SetCollisionDamage(CollisionDamage);
    }
}

void Entity_Knife::LeashToParent(const Entity& parent)
{
    // The pull works only in a room without living enemies and beyond 100 units from the player.
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr || list->GetAliveEnemiesCount() >= 1)
        return;
    const Vector2 toParent = parent.Position - Position;
    if (toParent.LengthSquared() <= kLeashDistance * kLeashDistance)
        return;
    // A knife steered away from its player is left to fly; a still or returning one is drawn home.
    const bool movingAway = Velocity.LengthSquared() >= 0.1f && Velocity.Dot(toParent) <= 0.0f;
    if (!movingAway)
        AddVelocity(Unit(toParent) * kLeashPull);
}
