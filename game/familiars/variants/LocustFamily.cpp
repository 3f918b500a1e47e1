/*
 * Moves the locust keeper one step at a time, with SubType as the index of its current row in the
 * kind table. UpdateHarbinger changes the kind when the State timer runs out, pulls toward
 * TargetPosition, lets ChooseLocustGoal pick the next goal, cuts the speed and then calls
 * ReleaseLocusts. A goal picked in one step is pulled toward from the next one on. FireCooldown
 * and the linked entity together decide when new locusts may appear.
 */
#include "Math/Random.h"
#include "System/Log.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "pickups/Entity_Effect.h"
#include "roomgrid/RoomGrid.h"

// The locust keeper's routine: it roams, changes kind and keeps its locusts flying.
using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kKinds = 5;
constexpr int32_t kKindChangeFrames = 300;
constexpr float kPull = 2.0f;
constexpr float kArrivedSquared = 25.0f;
constexpr int32_t kChaseInterval = 3;
constexpr int32_t kTrailInterval = 12;
constexpr int32_t kTrailLifeSpan = 120;
constexpr int32_t kPlayerDamageSource = 1;

// What each kind looks like, hits for and does.
struct LocustKind
{
    const char* Sheet;
    float Damage;
    float SpeedLimit;
    // Steps that must pass between two releases; 0 leaves the linked locust as the only thing that
    // holds back the next release.
    int32_t LocustInterval;
    bool Chases;
    int32_t TrailEffect;
    int32_t Locusts;
};
// Rows are indexed by SubType, so their order matters, and a kKinds larger than the number of rows
// would leave entries with a null Sheet.
constexpr LocustKind kKindTable[kKinds] = {
    {"gfx/familiar/familiar_122_mini0.png", 1.5f, 2.5f, 150, true, 0, 1},
    {"gfx/familiar/familiar_122_mini1.png", 0.5f, 2.0f, 90, false, EffectLocustTrailA, 1},
    {"gfx/familiar/familiar_122_mini2.png", 0.5f, 2.0f, 90, false, EffectLocustTrailB, 1},
    {"gfx/familiar/familiar_122_mini3.png", 1.5f, 1.5f, 90, true, 0, 1},
    {"gfx/familiar/familiar_122_mini4.png", 0.5f, 2.0f, 0, false, 0, 2},
};

// A kind outside the table acts as the first one.
const LocustKind& KindOf(int32_t kind)
{
    return kKindTable[kind >= 0 && kind < kKinds ? kind : 0];
}

// Without a grid the fallback is returned; callers pass their own position, so the goal counts as
// reached and is drawn again later.
Vector2 RandomRoomSpot(const Vector2& fallback, float margin)
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    return grid != nullptr ? grid->GetRandomPosition(margin) : fallback;
}

bool IsChaseTarget(const Entity& entity)
{
    const EntityCollisionClass collision = entity.GetEntityCollisionClass();
    return entity.IsEnemy() && entity.Exists() && !entity.IsDead() && !entity.IsInvincible() &&
           collision != EntityCollisionClass::None && collision != EntityCollisionClass::PlayerOnly &&
           !entity.HasEntityFlags(EntityFlag::NotTargetable);
}

const Entity* NearestChaseTarget(const Vector2& from)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return nullptr;
    const Entity* best = nullptr;
    float bestSquared = 0.0f;
    for (Entity* entity : list->GetUpdateList())
    {
        if (!IsChaseTarget(*entity))
            continue;
        const float squared = entity->Position.DistanceSquared(from);
        // The null test lets the first candidate in, since bestSquared starts at 0; on equal
        // distances the earlier entity in the list stays.
        if (best == nullptr || squared < bestSquared)
        {
            best = entity;
            bestSquared = squared;
        }
    }
    return best;
}

} // namespace

void Entity_Familiar::ApplyLocustLook()
{
    // A wrong subtype is only logged: SubType keeps its value and KindOf supplies the first row
    // for look and damage.
    if (SubType < 0 || SubType >= kKinds)
        Log(LOG_ERROR, "[err] Wrong Harbinger subtype %u!\n", static_cast<uint32_t>(SubType));
    const LocustKind& kind = KindOf(SubType);
    for (uint32_t layer = 0; layer < m_sprite.GetLayerCount(); ++layer)
        m_sprite.ReplaceSpritesheet(static_cast<int32_t>(layer), kind.Sheet);
    m_sprite.LoadGraphics();
    m_sprite.Play("FloatDown", false);
    CollisionDamage = kind.Damage;
}

void Entity_Familiar::UpdateHarbinger()
{
    // State is set to 0 and raised to 1 in the step of the change, so the next change comes 301
    // steps later. The draw can give the same kind again.
    if (State > kKindChangeFrames)
    {
        SubType = static_cast<int32_t>(m_dropRNG.Next() % kKinds);
        TargetPosition = RandomRoomSpot(Position, Size);
        ApplyLocustLook();
        if (Entity* poof = ActiveRoom().Spawn(EntEffect, EffectPoof, Position, Vector2(), this, 0, Random()))
            poof->Update();
        State = 0;
    }
    ++State;
    Velocity += (TargetPosition - Position).Normalized() * kPull;
    ChooseLocustGoal();
    // Looked up after the possible change above, so the new kind's limit holds at once. For kind 3
    // a pull of 2 from rest is cut to 1.5.
    const LocustKind& kind = KindOf(SubType);
    if (Velocity.Length() > kind.SpeedLimit)
        Velocity = Velocity.Resized(kind.SpeedLimit);
    ReleaseLocusts();
    if (m_sprite.IsFinished("PreSpawn"))
        m_sprite.Play("FloatDown", false);
    if (Velocity.X != 0.0f)
        m_sprite.FlipX = Velocity.X < 0.0f;
}

void Entity_Familiar::ChooseLocustGoal()
{
    const LocustKind& kind = KindOf(SubType);
    const bool arrived = Position.DistanceSquared(TargetPosition) < kArrivedSquared;
    if (kind.Chases)
    {
        if (arrived)
            Velocity = Vector2();
        if (!IsFrame(kChaseInterval, Index))
            return;
        // With no enemy left, a chaser first flies on to the last goal it had and only draws a
        // random spot once within 5 units of it.
        if (const Entity* enemy = NearestChaseTarget(Position))
            TargetPosition = enemy->Position;
        else if (arrived)
            TargetPosition = RandomRoomSpot(Position, Size);
        return;
    }
    if (arrived)
        TargetPosition = RandomRoomSpot(Position, Size);
    if (kind.TrailEffect == 0 || ActiveRoom().IsRoomClear() || !IsFrame(kTrailInterval, Index))
        return;
    auto* trail = Entity_Effect::From(
        ActiveRoom().Spawn(EntEffect, kind.TrailEffect, Position, Vector2(), GetPlayer(), 0, Random()));
    if (trail == nullptr)
        return;
    // One trail every 12 frames, each with a timeout of 120, lets about ten lie behind the keeper
    // at a time.
    trail->SetTimeout(kTrailLifeSpan);
    trail->SetDamageSource(kPlayerDamageSource);
}

void Entity_Familiar::ReleaseLocusts()
{
    const LocustKind& kind = KindOf(SubType);
    ++FireCooldown;
    // The counter keeps rising while a locust is linked, so after a long-lived one the next
    // release comes as soon as the link is gone.
    if (FireCooldown < kind.LocustInterval || GetLinkedEntity() != nullptr)
        return;
    FireCooldown = 0;
    Entity* locust = nullptr;
    for (int32_t i = 0; i < kind.Locusts; ++i)
        if (Entity* spawned =
                ActiveRoom().Spawn(EntFamiliar, FamiliarLocust, Position, Vector2(), this, SubType + 1, Random()))
            locust = spawned;
    m_sprite.Play("PreSpawn", true);
    // Only the last successful spawn is linked: kind 4 releases two, and the first does not hold
    // back the next pair. If every spawn fails the link is null and the cooldown starts over.
    SetLinkedEntity(locust);
}
