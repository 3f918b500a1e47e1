// The mark teleporter: rooted to its spot, it leaves black marks where it stands. Now and then it
// sinks away and rises on a fresh mark near the player, fires a grey volley where the player is
// heading, or opens a mouth of its own kind on a mark there that spews lobbed shots. Any black
// mark serves it, whoever left it.
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "pickups/Entity_Effect.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateSinking = 4;
constexpr int32_t kStateRising = 6;
constexpr int32_t kStateVolley = 8;
constexpr int32_t kStateMouth = 9;
// A mark this close to where the player is heading lets the mouth open there.
constexpr float kMarkNearAimSquared = 676.0f;
// The mouth opens only for a player between these distances.
constexpr float kMouthNear = 60.0f;
constexpr float kMouthFar = 280.0f;
// Beyond this the teleporter heads for the mark nearest the player; closer, now and then for
// the mark nearest a random spot.
constexpr float kChaseDistance = 120.0f;
// A usable mark lies within 10 of its cell's centre, has time left, stands on a free, unmarked
// cell and is not the teleporter's own spot.
constexpr float kMarkOnCentreSquared = 100.0f;
constexpr int32_t kMarkTimeLeft = 20;
constexpr int32_t kTakenCell = 400;
constexpr float kOwnSpotSquared = 120.0f;
constexpr float kNoMarkYet = 1.0e10f;
constexpr int32_t kMarkFrames = 8;
constexpr int32_t kMarkTimeout = 30;
constexpr float kMarkScale = 2.0f;
constexpr int32_t kVolleyShots = 6;
constexpr float kVolleyTrajectory = 10.0f;
constexpr uint64_t kVolleyFlags = 0x8;
constexpr int32_t kVolleySoundDelay = 15;

ColorMod Grey()
{
    return ColorMod(0.3f, 0.3f, 0.3f, 1.0f, 0.0f, 0.0f, 0.0f);
}

// Where the player will be: ahead of it by a tenth of its distance times its speed.
Vector2 AimAhead(const Entity_NPC& npc, const Entity& target)
{
    const float distance = (target.Position - npc.Position).Length();
    return target.Position + target.Velocity * (0.1f * distance);
}

Entity* LivingChild(const Entity_NPC& npc)
{
    Entity* child = npc.GetChild();
    return child != nullptr && child->Exists() ? child : nullptr;
}

bool MarkNear(const Entity_NPC& npc, const Vector2& spot)
{
    for (const Entity* mark : npc.QueryNPCsType(EntEffect, EffectBlackCreep))
    {
        if ((mark->Position - spot).LengthSquared() < kMarkNearAimSquared)
            return true;
    }
    return false;
}

void OpenMouth(Entity_NPC& npc, const Vector2& aim)
{
    npc.GetSprite().Play("Attack2", false);
    npc.State = kStateMouth;
    npc.GetSprite().FlipX = npc.Position.X > aim.X;
    if (Entity* old = LivingChild(npc))
        old->Remove();
    auto* mouth = Entity_NPC::From(ActiveRoom().Spawn(npc.Type, npc.Variant, aim, Vector2(), &npc,
                                                               MarkTeleporterMouth, npc.GetDropRNG().Next()));
    if (mouth == nullptr)
        return;
    mouth->AddEntityFlags(EntityFlag::StatusImmune);
    mouth->ClearEntityFlags(EntityFlag::Appearing);
    mouth->SetParent(&npc);
    npc.SetChild(mouth);
    mouth->State = kStateIdle;
    mouth->GetSprite().Play("Mouth", false);
}

void DecideAttack(Entity_NPC& npc, const Entity& target)
{
    const float distance = (target.Position - npc.Position).Length();
    const Vector2 aim = AimAhead(npc, target);
    const bool near = MarkNear(npc, aim);
    const RoomGrid* grid = Grid();
    if (distance > kMouthNear && distance < kMouthFar && Random() % 5 != 0 && grid != nullptr &&
        grid->GetGridCollisionAtPos(aim) == GridCollisionClass::None && near)
    {
        OpenMouth(npc, aim);
        return;
    }
    npc.GetSprite().Play("Attack", false);
    npc.State = kStateVolley;
    npc.GetSprite().FlipX = npc.Position.X > aim.X;
}

// Whether the mark may take the teleporter: its cell's centre in centre when it may.
bool IsUsableMark(const Entity_NPC& npc, const RoomGrid& grid, const Entity& mark, Vector2& centre)
{
    const auto* effect = mark.ToEffect();
    const int32_t cell = grid.GetGridIndex(mark.Position);
    if (effect == nullptr || cell < 0)
        return false;
    centre = grid.GetGridPosition(cell);
    return grid.GetGridCollision(cell) == GridCollisionClass::None &&
           (centre - mark.Position).LengthSquared() < kMarkOnCentreSquared && effect->GetTimeout() > kMarkTimeLeft &&
           grid.GetGridPath(cell) < kTakenCell && (centre - npc.Position).LengthSquared() > kOwnSpotSquared;
}

void DecideTeleport(Entity_NPC& npc, const Entity& target)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return;
    Vector2 goal;
    if ((npc.Position - target.Position).Length() > kChaseDistance)
        goal = npc.CalcTargetPosition(0.0f);
    else if ((Random() & 15) == 0)
        goal = grid->GetRandomPosition(20.0f);
    if (goal == Vector2())
        return;
    float best = kNoMarkYet;
    bool found = false;
    Vector2 destination;
    for (const Entity* mark : npc.QueryNPCsType(EntEffect, EffectBlackCreep))
    {
        Vector2 centre;
        if (!IsUsableMark(npc, *grid, *mark, centre))
            continue;
        const float distance = (centre - goal).LengthSquared();
        if (distance < best)
        {
            best = distance;
            destination = centre;
            found = true;
        }
    }
    if (!found)
        return;
    npc.GetSprite().Play("Teleport", false);
    npc.State = kStateSinking;
    npc.V1 = destination;
}

void Idle(Entity_NPC& npc, const Entity* target)
{
    if (npc.GetSprite().IsFinished(""))
        npc.GetSprite().Play("Idle", false);
    if (npc.I1 != 0 || target == nullptr)
        return;
    if ((Random() & 7) == 0)
        DecideAttack(npc, *target);
    else
        DecideTeleport(npc, *target);
}

void Sink(Entity_NPC& npc, const Entity* target)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsEventTriggered("Shoot"))
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        npc.PlaySound(SoundSinkIntoMark, 1.0f, 2, false, 1.0f);
    }
    MarkCell(CellAt(npc.V1), kCellStanding);
    if (!sprite.IsFinished(""))
        return;
    npc.Position = npc.V1;
    npc.TargetPosition = npc.V1;
    sprite.Play("TeleportEnd", false);
    npc.State = kStateRising;
    if (target != nullptr)
        sprite.FlipX = npc.Position.X > target->Position.X;
}

void Rise(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsEventTriggered("Shoot"))
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        npc.PlaySound(SoundSinkIntoMark, 1.0f, 2, false, 1.0f);
    }
    if (sprite.IsFinished(""))
    {
        npc.State = kStateIdle;
        npc.I1 = 21 + static_cast<int32_t>(Random() % 40);
    }
}

void BackToIdleAfterAttack(Entity_NPC& npc)
{
    if (!npc.GetSprite().IsFinished(""))
        return;
    npc.State = kStateIdle;
    npc.I1 = 16 + static_cast<int32_t>(Random() % 40);
}

void FireVolley(Entity_NPC& npc, const Entity* target)
{
    if (npc.GetSprite().IsEventTriggered("Shoot"))
    {
        const Vector2 aim = target != nullptr ? AimAhead(npc, *target) : npc.Position;
        npc.GetSprite().FlipX = npc.Position.X > aim.X;
        Entity_NPC::ProjectileParams params;
        params.BulletFlags = kVolleyFlags;
        params.Color = Grey();
        params.Scale = 0.7f;
        npc.FireBossProjectiles(kVolleyShots, aim, kVolleyTrajectory, params);
        npc.PlaySound(SoundLunge, 1.0f, kVolleySoundDelay, false, 1.0f);
    }
    BackToIdleAfterAttack(npc);
}

// One slow shot a frame thrown high out of the mouth, between the "Shoot" and "ShootEnd" events.
void SpewFromMouth(Entity_NPC& npc)
{
    const ANM2& sprite = npc.GetSprite();
    Entity* mouth = LivingChild(npc);
    if (mouth != nullptr && sprite.WasEventTriggered("Shoot") && !sprite.WasEventTriggered("ShootEnd"))
    {
        Entity_NPC::ProjectileParams params;
        params.Color = Grey();
        params.FallingSpeedModifier = 12.0f * RandomFloat() - 24.0f;
        params.FallingAccelModifier = 1.5f;
        params.Scale = RandomFloat() + 0.5f;
        const float strength = RandomFloat();
        const Vector2 velocity = RandomVector() * strength * 0.2f;
        npc.FireProjectiles(mouth->Position, velocity, 0, params);
        npc.PlaySound(SoundMouthSpew, 1.0f, 2, false, 1.0f);
    }
    BackToIdleAfterAttack(npc);
}

void LeaveMark(Entity_NPC& npc)
{
    if (npc.State != kStateSinking && npc.IsFrame(kMarkFrames, npc.Index))
        SpawnEffect(EffectBlackCreep, npc.Position, &npc, kMarkTimeout, kMarkScale);
}

// The mouth lives while its animation plays and dies with the teleporter that opened it.
void UpdateMouth(Entity_NPC& mouth)
{
    mouth.SetEntityCollisionClass(EntityCollisionClass::None);
    const Entity* parent = mouth.GetParent();
    if (parent == nullptr || !parent->Exists())
        mouth.Kill();
    else if (mouth.GetSprite().IsFinished(""))
        mouth.Remove();
}

} // namespace

void AI_Type307(Entity_NPC& npc)
{
    if (npc.SubType == MarkTeleporterMouth)
    {
        UpdateMouth(npc);
        return;
    }
    MarkCell(CellAt(npc.Position), kCellStanding);
    Entity* target = npc.GetPlayerTarget();
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        npc.State = kStateIdle;
        npc.GetSprite().Play("Idle", false);
        npc.TargetPosition = npc.Position;
        npc.I1 = 21 + static_cast<int32_t>(Random() % 40);
        return;
    }
    switch (npc.State)
    {
    case kStateIdle: Idle(npc, target); break;
    case kStateSinking: Sink(npc, target); break;
    case kStateRising: Rise(npc); break;
    case kStateVolley: FireVolley(npc, target); break;
    case kStateMouth: SpewFromMouth(npc); break;
    default: break;
    }
    npc.Velocity = npc.TargetPosition - npc.Position;
    if (npc.I1 > 0)
        npc.I1 -= 1;
    LeaveMark(npc);
    npc.Friction = 0.8f;
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcMarkTeleporter, &AI_Type307);

} // namespace
