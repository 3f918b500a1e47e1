// A small flier that weaves at its target, keeps apart from its kind and spits single shots; as
// an orbiter it circles its parent on an ellipse instead. The boss that keeps them as orbiters
// calls AI_Type308_SpreadSiblings to space them out.
#include <algorithm>
#include <cmath>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// The two working values of npc.State. AI_Type308 picks MoveAndWait or Attack by them, and
// kStateInit leads into kStateMove.
constexpr int32_t kStateMove = 4;
constexpr int32_t kStateAttack = 8;
constexpr float kPi = 3.14159265f;
// The weave's phase comes from the NPC's own seed with the shift triple (5, 9, 7).
constexpr uint32_t kWeaveShiftIdx = 35;
// Compared with LengthSquared, so the reach is 100 units.
constexpr float kAttackRangeSquared = 10000.0f;
constexpr int32_t kAttackRest = 30;
constexpr float kOrbitWidth = 90.0f;
constexpr float kOrbitFlatness = 0.84f;
// What the parent boss counts for each of its children that dies.
constexpr int32_t kParentTallyStep = 150;
// More orbiters than a boss ever keeps; the rest keep their angles.
constexpr int32_t kMaxSiblings = 64;

// True for an NPC that has a parent but is not the one the parent names as its child. That one
// child weaves freely like a parentless flier.
bool IsOrbiting(const Entity_NPC& npc)
{
    const Entity* parent = npc.GetParent();
    return parent != nullptr && parent->GetChild() != &npc;
}

// Reseeds a local generator from InitSeed on each call, so an NPC gets the same phase at every
// update. A fresh random draw here would make the weave jump.
float WeavePhase(const Entity_NPC& npc)
{
    RNG rng;
    rng.SetSeed(npc.InitSeed, kWeaveShiftIdx);
    return rng.RandomFloat();
}

// Pushes off every other NPC of its type and variant, more the nearer it is.
Vector2 SeparationFrom(Entity_NPC& npc, int32_t& count)
{
    Vector2 sum;
    count = 0;
    const EntityList::EL others = npc.QueryNPCsType(npc.Type, npc.Variant);
    for (Entity* other : others)
    {
        if (other == &npc)
            continue;
        const Vector2 e = npc.Position - other->Position;
        const float length = e.Length();
        // Two NPCs on the same spot have no direction between them, and the division below would
        // be by zero.
        if (length <= 0.0f)
            continue;
        count += 1;
        // A unit vector away from the other, weighted by 10 / (0.1 * length + 10): nearly 1 when
        // close, 0.5 at 100 units, 0.1 at 900.
        sum += e / length / (0.1f * length + 10.0f) * 10.0f;
    }
    return sum;
}

void Weave(Entity_NPC& npc, const Vector2& d)
{
    const float distance = d.Length();
    // The swing is widest close in: 80 degrees to either side up to 200 units, 40 at 600, and none
    // from 1000 on, where the flier heads straight for the target.
    const float t = std::clamp((distance - 200.0f) / 800.0f, 0.0f, 1.0f);
    const float amplitude = 80.0f * (1.0f - t);
    const Vector2 w = distance > 0.0f ? d / distance : d;
    // One full swing takes 60 frames; the phase shifts it by a fraction of a turn.
    const float swing = 2.0f * kPi * (static_cast<float>(npc.GetFrameCount()) / 60.0f + WeavePhase(npc));
    const float angle = amplitude * std::sin(swing) * kPi / 180.0f;
    Vector2 turned(w.X * std::cos(angle) - w.Y * std::sin(angle), w.X * std::sin(angle) + w.Y * std::cos(angle));
    int32_t count = 0;
    const Vector2 apart = SeparationFrom(npc, count);
    if (count > 0)
    {
        // The push is averaged over the neighbours, so a crowd does not outweigh the heading.
        // Normalizing again keeps the acceleration below at 0.7 whatever the push was.
        turned = turned + apart / static_cast<float>(count);
        if (turned.Length() > 0.0f)
            turned.Normalize();
    }
    npc.Velocity += turned * 0.7f;
}

void Orbit(Entity_NPC& npc, const Entity& parent)
{
    const float frames =
        static_cast<float>(CurrentStepFacts().FrameCount) + 0.5f * static_cast<float>(Run::ManagerFrameCount() % 2);
    // V1.X is this orbiter's own angle in radians, set by AI_Type308_SpreadSiblings. The shared
    // frame count turns the orbiters together, about 0.055 radians a frame or one round in some
    // 114 frames, so their spacing holds.
    const float theta = npc.V1.X - frames * 0.5f * kPi * 0.035f;
    const Vector2 goal = parent.Position + Vector2(kOrbitWidth * std::cos(theta), kOrbitWidth * kOrbitFlatness * std::sin(theta));
    // Closes half the gap at a time, at most 10 units: a gap of 12 gives 6, a gap of 30 gives 10.
    // The parent's velocity is taken out here and added back below, so the cap limits only the
    // movement relative to the parent.
    Vector2 e = (goal - (npc.Position + parent.Velocity)) * 0.5f;
    if (e.Length() > 10.0f)
        e = e.Normalized() * 10.0f;
    if (npc.Friction != 0.0f)
        npc.Velocity = (e + parent.Velocity) / npc.Friction;
}

void MoveAndWait(Entity_NPC& npc, const Vector2& d, bool orbiting, const Entity* target)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Idle", false);
    if (!orbiting)
        Weave(npc, d);
    sprite.FlipX = npc.Velocity.X > 0.0f;
    // The rest that Attack sets has to run out before the distance and the one-in-five roll are
    // looked at.
    if (npc.I1 > 0)
    {
        npc.I1 -= 1;
    }
    else if (d.LengthSquared() < kAttackRangeSquared && Random() % 5 == 0)
    {
        npc.State = kStateAttack;
        sprite.Play("Attack", false);
        sprite.FlipX = target != nullptr && target->Position.X > npc.Position.X;
    }
}

void Attack(Entity_NPC& npc, const Vector2& d, bool orbiting)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsEventTriggered("Shoot"))
    {
        npc.PlaySound(SoundSpitShot, 1.0f, 2, false, 1.0f);
        // The shot's direction is stored because the recoil below goes on using it in later
        // updates, when the target may have moved.
        npc.V2 = UnitOrZero(d);
        npc.FireProjectiles(npc.Position, npc.V2 * 10.0f, 0, Entity_NPC::ProjectileParams());
        sprite.FlipX = npc.V2.X > 0.0f;
    }
    // Recoil against the shot. Orbiters are left out, as Orbit sets their velocity.
    if (!orbiting && sprite.WasEventTriggered("Shoot"))
        npc.Velocity = npc.Velocity - npc.V2 * 1.2f;
    if (sprite.IsFinished(""))
    {
        npc.State = kStateMove;
        npc.I1 = kAttackRest;
    }
}

// A marked flier loses its health within a few seconds.
void Decay(Entity_NPC& npc)
{
    // Tried every fourth frame with an even chance. At 0.4 of the maximum a time, three full hits
    // use up a whole health bar.
    if (npc.DiesOnPlayerTouch && npc.IsFrame(4, 0) && (Random() & 1u) == 0u)
        npc.TakeDamage(0.4f * npc.MaxHitPoints, 0, EntityRef(), 30);
}

// The boss's child turns the boss's marked shots back at the target, dying as it does.
void ReflectBossShot(Entity_NPC& npc)
{
    Entity* parent = npc.GetParent();
    EntityList* list = ActiveRoom().RoomEntities();
    if (npc.IsDead() || parent == nullptr || parent->Type != NpcWeaverBoss || parent->GetChild() != &npc ||
        list == nullptr)
        return;
    const EntityList::EL near = list->QueryRadius(npc.Position, npc.Size, static_cast<uint32_t>(EntityPartition::EnemyProjectile));
    for (Entity* entity : near)
    {
        auto* shot = Entity_Projectile::From(entity);
        if (shot == nullptr || shot->SpawnerType != NpcWeaverBoss || !shot->HasFlag(ProjectileDeathCreepRed))
            continue;
        // The damage equals full health, and AI_Type308 looks at IsDead after this call, so a
        // death here can reach Die in the same update.
        npc.TakeDamage(npc.MaxHitPoints, 0, EntityRef::FromEntity(shot), 30);
        const Entity* target = npc.GetPlayerTarget();
        const Vector2 toward = target != nullptr ? UnitOrZero(target->Position - npc.Position) : Vector2();
        // The shot keeps its speed and only changes direction; with no target it stops. One shot
        // is turned per call.
        shot->Velocity = toward * shot->Velocity.Length();
        return;
    }
}

// Reduces d to one of four axis directions: (3, -5) gives (0, -1). A tie counts as vertical, and a
// zero d gives (0, -1).
Vector2 MajorAxisToward(const Vector2& d)
{
    if (std::fabs(d.X) > std::fabs(d.Y))
        return Vector2(d.X > 0.0f ? 1.0f : -1.0f, 0.0f);
    return Vector2(0.0f, d.Y > 0.0f ? 1.0f : -1.0f);
}

void Die(Entity_NPC& npc, const Vector2& d, bool orbiting)
{
    // The dying orbiter already counts as dead and is passed over, so the remaining ones close the
    // gap it leaves.
    if (orbiting)
        AI_Type308_SpreadSiblings(npc);
    Entity_NPC* parent = npc.GetParentNPC();
    if (parent != nullptr && parent->Type == NpcWeaverBoss)
        parent->I1 += kParentTallyStep;
    Entity* mover = Spawn(NpcAxisLaserShooter, AxisMoverSpat, npc.Position, MajorAxisToward(d) * 12.0f, &npc, AxisMoverSpatSubType);
    if (auto* spat = Entity_NPC::From(mover))
    {
        spat->State = Entity_NPC::kStateInit;
        spat->Update();
    }
}

} // namespace

void AI_Type308(Entity_NPC& npc)
{
    // Worked out anew at each update, so an orbiter that loses its parent goes over to weaving and
    // to colliding with walls.
    const bool orbiting = IsOrbiting(npc);
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateMove;
        npc.I1 = 0;
        return;
    }
    const Entity* target = npc.GetPlayerTarget();
    const Vector2 d = target != nullptr ? target->Position - npc.Position : Vector2();
    if (npc.State == kStateMove)
        MoveAndWait(npc, d, orbiting, target);
    else if (npc.State == kStateAttack)
        Attack(npc, d, orbiting);
    const Entity* parent = npc.GetParent();
    if (orbiting && parent != nullptr)
    {
        npc.SetGridCollisionClass(EntityGridCollisionClass::None);
        // Comes after the state handlers so that the orbit has the last word on Velocity.
        Orbit(npc, *parent);
    }
    else
    {
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        npc.Friction = 0.9f;
    }
    Decay(npc);
    ReflectBossShot(npc);
    if (npc.IsDead())
        Die(npc, d, orbiting);
}

// Spaces the living orbiters of npc's parent evenly round the circle, starting from the lowest
// angle among them. The parent's named child is left out, and npc serves only to find the parent.
void AI_Type308_SpreadSiblings(Entity_NPC& npc)
{
    const Entity* parent = npc.GetParent();
    if (parent == nullptr)
        return;
    Entity_NPC* siblings[kMaxSiblings];
    int32_t count = 0;
    float lowest = 360.0f;
    const EntityList::EL all = npc.QueryNPCsType(NpcWeavingShooter, -1);
    for (Entity* entity : all)
    {
        auto* other = Entity_NPC::From(entity);
        if (other == nullptr || other->GetParent() != parent || parent->GetChild() == other || other->IsDead() ||
            count >= kMaxSiblings)
            continue;
        siblings[count++] = other;
        lowest = std::min(lowest, other->V1.X);
    }
    if (count < 2)
        return;
    // Four orbiters with a lowest angle of 0.2 get about 0.2, 1.77, 3.34 and 4.91. The places
    // follow the order of the query, not the old angles.
    for (int32_t i = 0; i < count; ++i)
        siblings[i]->V1.X = lowest + static_cast<float>(i) * 2.0f * kPi / static_cast<float>(count);
}

namespace {

// The initializer is there for its side effect: it enters the routine in the table when the file's
// statics are set up.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcWeavingShooter, &AI_Type308);

} // namespace
