// Flies: the small flying monsters drift and jitter toward what they steer for; some shoot,
// some split, some circle their parent or the entity that sent them out.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// A shooting fly enters 8 in Shoot, and Animate moves it on to 4 once the attack animation has
// ended.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateAfterAttack = 4;
constexpr int32_t kStateAttack = 8;
constexpr float kPi = 3.14159265f;
constexpr uint32_t kPoopChance = 1000;
// The flies turn into the player's own flies once it holds this many fly items.
constexpr int32_t kFlyFormNeeded = 3;
constexpr float kParentReach = 260.0f;
constexpr float kFleeReach = 400.0f;
constexpr float kFleeFull = 200.0f;
// The band the drift keeps the flies in.
constexpr float kBandLeft = 80.0f;
constexpr float kBandRight = 540.0f;
constexpr float kBandTop = 230.0f;
constexpr float kBandBottom = 420.0f;

// The player form that the fly items count towards.
constexpr int32_t kFlyForm = 1;

Entity_Player* FirstPlayerBody()
{
    return Entity_Player::From(Run::FirstPlayerIfAny());
}

// The first player's count of distinct fly items taken; 0 without a player.
int32_t FlyFormCount()
{
    const Entity_Player* player = FirstPlayerBody();
    return player != nullptr ? player->Inventory.PlayerFormCounters[kFlyForm] : 0;
}

bool CirclesParent(int32_t type)
{
    return type == NpcFlyGuard || type == NpcSplittingFly || type == NpcSlantFlyLeft || type == NpcSlantFlyRight;
}

bool IsSlantFly(int32_t type)
{
    return type == NpcSlantFlyLeft || type == NpcSlantFlyRight;
}

void SetUp(Entity_NPC& npc)
{
    npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    // V2 holds the rebound of the slant flies. It must start at zero, or Bounce would add a
    // leftover push.
    npc.V2 = Vector2();
    npc.State = kStateIdle;
    if (npc.Type == NpcSpittingFly && npc.Variant == FlyVariantSecond)
    {
        npc.SplatColor = ColorMod();
        npc.SplatColor.SetTint(0.5f, 0.5f, 0.5f, 1.0f);
        npc.SplatColor.SetOffset(-50.0f / 255.0f, 130.0f / 255.0f, 50.0f / 255.0f);
    }
}

void ReleaseTwoFlies(Entity_NPC& npc)
{
    const Vector2 toTarget = TargetPositionOf(npc) - npc.Position;
    const float distance = toTarget.Length();
    // Ten units at right angles to the line to the target: for a target (30, 40) away the first
    // fly gets (-8, 6) and the second (8, -6). It is both offset and starting velocity, so the two
    // part at once. With no distance there is no direction to turn, so a random one is drawn.
    Vector2 side = distance > 0.0f ? Vector2(-toTarget.Y, toTarget.X) * (10.0f / distance) : RandomVector() * 10.0f;
    for (int i = 0; i < 2; ++i)
    {
        Entity* fly = Spawn(NpcFlyGuard, 0, npc.Position + side, side, &npc);
        WakeAtOnce(fly);
        side = side * -1.0f;
    }
}

void DeathEffects(Entity_NPC& npc, bool flyFriend)
{
    // The branches exclude each other, so at most one effect runs. A splitting fly whose health
    // ends at -20 or lower leaves no flies behind.
    if (npc.Type == NpcSpittingFly && npc.Variant == 0)
        npc.FireProjectiles(npc.Position, Vector2(8.0f, 0.0f), 6, Entity_NPC::ProjectileParams());
    else if (npc.Type == NpcSpittingFly && npc.Variant == FlyVariantSecond)
        MakeLargeLob(npc.FireBossProjectiles(1, TargetPositionOf(npc), 10.0f, Entity_NPC::ProjectileParams()));
    else if (npc.Type == NpcSplittingFly && npc.HitPoints > -20.0f && !flyFriend)
        ReleaseTwoFlies(npc);
}

void LateDeathEffects(Entity_NPC& npc)
{
    if (npc.Type == NpcSlantFlyRight)
    {
        npc.FireProjectiles(npc.Position, Vector2(8.0f, 6.0f), 9, Entity_NPC::ProjectileParams());
    }
    else if (npc.Type == NpcSpittingFly && npc.Variant == FlyVariantThird)
    {
        if (Entity* burst = Spawn(EntEffect, EffectSpitBurst, npc.Position, Vector2(), &npc))
        {
            burst->PositionOffset = Vector2(0.0f, -15.0f);
            // One update right away, with the offset already set, so the burst does not wait a
            // frame to get going.
            burst->Update();
        }
    }
}

void Animate(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (IsSlantFly(npc.Type))
    {
        sprite.Play("Idle", false);
        return;
    }
    if (npc.Type != NpcAttackingFly)
    {
        sprite.Play("Fly", false);
        if (npc.Type == NpcSpittingFly)
            sprite.FlipX = npc.Velocity.X < 0.0f;
        return;
    }
    if (npc.State == kStateAttack)
    {
        // Leaving the attack state lets the Fly animation take over on the next call.
        if (sprite.IsFinished(""))
            npc.State = kStateAfterAttack;
    }
    else
    {
        sprite.Play("Fly", false);
    }
}

// A plain fly on a poop cell now and then eats into it and starts to shoot.
void TryTurnIntoShooter(Entity_NPC& npc)
{
    // The type is tested first, so a number is drawn for plain flies only; about one call in 1000
    // goes on.
    if (npc.Type != NpcDriftFly || Random() % kPoopChance != 0)
        return;
    const int32_t cell = CellAt(npc.Position);
    GridEntity* poop = cell >= 0 ? ActiveRoom().GridEntityInCell(cell) : nullptr;
    if (poop == nullptr || poop->GetType() != GridEntityType::Poop)
        return;
    poop->Hurt(1);
    npc.Morph(NpcAttackingFly, 0, 0, -1);
    // Comes after the morph, so the new shooter starts with full health.
    npc.HitPoints = npc.MaxHitPoints;
}

void Shoot(Entity_NPC& npc)
{
    if (ShotLeavesThisFrame(npc))
        Run::PlaySound(SoundChampionShot, 1.0f, 2, false, ChampionPitch(npc));
    if (npc.Variant == 0 || npc.Variant == FlyVariantSecond)
    {
        Entity_NPC::ShotSettings shot;
        shot.Cooldown = 4;
        shot.Delay = 7;
        shot.Mode = npc.Variant == 0 ? 0 : 1;
        // The attack state and animation depend on the returned result, so they begin together
        // with a shot and not while the fly waits for one.
        if (npc.FireProjectilesAtTarget(shot, 200.0f))
        {
            npc.GetSprite().Play("Attack", false);
            npc.State = kStateAttack;
            npc.GetSprite().FlipX = TargetPositionOf(npc).X < npc.Position.X;
        }
    }
    // While the cooldown runs the fly slows down and its jitter fades, which steadies it around a
    // shot.
    if (npc.ProjectileCooldown > 0)
    {
        npc.Friction *= 0.8f;
        npc.V1 = npc.V1 * 0.7f;
    }
}

// Two pushes make the orbit: one holds the fly to a radius that swings between 60 and 70, the
// other carries it round. AI_Type13 calls this on one frame in three, so changing that rate
// changes the orbit.
void CircleParent(Entity_NPC& npc, int32_t frame)
{
    const Entity* parent = npc.GetParent();
    if (parent == nullptr)
        return;
    const Vector2 toParent = parent->Position - npc.Position;
    const float distance = toParent.Length();
    // Standing on its parent the fly has no way to turn: it waits for its drift to move it.
    if (!(distance < kParentReach) || distance <= 0.0f || npc.Friction == 0.0f)
        return;
    const float radius = 65.0f + 5.0f * std::sin(0.02f * static_cast<float>(frame));
    // At 80 units with the radius at 65 the gap of 15 is cut to 5, an inward push of 2.5 before
    // the division by Friction. Inside the radius the sign turns and the fly is pushed out.
    const float push = std::clamp(distance - radius, -5.0f, 5.0f);
    npc.Velocity += toParent * (push * 0.5f / distance / npc.Friction);
    // The sideways push weakens away from the radius: before the divisions by Friction it is 6.5
    // for a fly right on a radius of 65, but about 2.3 at 80 units.
    npc.Velocity += Vector2(-toParent.Y, toParent.X) * (0.2f / (std::fabs(push) + 2.0f) / npc.Friction / npc.Friction);
}

void Flee(Entity_NPC& npc)
{
    if (!IsFearedOrShrunk(npc) || npc.HasEntityFlags(kHeldStill))
        return;
    const Vector2 away = npc.Position - TargetPositionOf(npc);
    const float distance = away.Length();
    if (!(distance < kFleeReach))
        return;
    // The flight goal lies 100 units off up to a distance of 200, then nearer: 50 units at a
    // distance of 300, close to none near 400.
    const float length = distance > kFleeFull ? 100.0f - 100.0f * (distance - kFleeFull) / kFleeFull : 100.0f;
    // In the open the fly turns up to 110 degrees to either side of straight away; touching the
    // grid it may take any direction, so that it can get out of a corner.
    const float spread = npc.CollidesWithGrid() ? 360.0f : 220.0f;
    const float angle = RandomFloat() * spread - spread * 0.5f;
    // Replaces the goal AI_Type13 has just chosen, which is why Flee runs between that choice and
    // Steer.
    npc.TargetPosition = npc.Position + away.Rotated(angle).Resized(length);
    npc.V1 = npc.V1 * 0.5f;
}

void Steer(Entity_NPC& npc, bool flyFriend)
{
    // Within this distance of the goal no push is added, so the fly glides about it instead of
    // being pulled onto a point.
    float stopRadius = CirclesParent(npc.Type) ? 25.0f : 30.0f;
    if (npc.Type == NpcSpittingFly || npc.GetSpriteScale().X > 1.1f)
        stopRadius = 15.0f;
    Vector2 d = npc.TargetPosition - npc.Position;
    // Turns the direction by 45 degrees, one way for the left kind and the other for the right, so
    // they curve in rather than fly straight. For d = (100, 0) the left kind gets (100, 100), and
    // (100, 50) after Y is halved.
    if (!flyFriend && npc.Type == NpcSlantFlyLeft)
        d = Vector2(d.X - d.Y, d.X + d.Y);
    else if (!flyFriend && npc.Type == NpcSlantFlyRight)
        d = Vector2(d.X + d.Y, d.Y - d.X);
    d.Y *= 0.5f;
    if (npc.DiesOnPlayerTouch)
        npc.Friction *= 0.9f;
    if (!CirclesParent(npc.Type) && npc.Type != NpcSpittingFly)
        npc.V1 = npc.V1 * 0.7f;
    const float length = d.Length();
    if (length > stopRadius && npc.Friction != 0.0f)
    {
        // Grows by 0.08 for each unit beyond the stop radius and reaches its cap after 15 units.
        float push = std::min((length - stopRadius) * 0.08f, 1.2f);
        if (IsSlantFly(npc.Type) && !flyFriend)
            push *= 2.0f;
        npc.Velocity += d * (push / length / npc.Friction);
    }
}

void Bounce(Entity_NPC& npc)
{
    // The rebound points against the velocity of the hit and is 2 to 3.5 long. It starts on one
    // touching call in three, so a fly can rest against a wall for a few frames first.
    if (npc.CollidesWithGrid() && Random() % 3 == 0 && !IsFearedOrShrunk(npc))
        npc.V2 = npc.GetGridHitVelocity().Resized(2.0f + 1.5f * RandomFloat()) * -1.0f;
    // The rebound loses a tenth per call and ends at length 1 or below: one of length 2 is added
    // seven times.
    if (npc.V2.LengthSquared() > 1.0f)
    {
        if (npc.Friction != 0.0f)
            npc.Velocity += npc.V2 / npc.Friction;
        npc.V2 = npc.V2 * 0.9f;
    }
    else
    {
        npc.V2 = Vector2();
    }
}

void Drift(Entity_NPC& npc, int32_t frame)
{
    // The frame number is common to the flies, so they draw new jitter on the same frames. Scaling
    // after the addition keeps the jitter from piling up: by this step alone it settles at a
    // length of 0.4 or less.
    if (frame % 4 == 1)
    {
        const float angle = RandomFloat() * 2.0f * kPi;
        npc.V1 = (npc.V1 + Vector2(std::cos(angle), std::sin(angle)) * 0.6f) * 0.4f;
    }
    if (frame % 3 != 2)
        return;
    // Flies spawned by NpcSwarmKeeperBoss may leave the band. For the others V1 is nudged rather
    // than Velocity, so the correction builds up over several frames.
    if (npc.SpawnerType != NpcSwarmKeeperBoss)
    {
        if (npc.Position.Y < kBandTop)
            npc.V1.Y += 0.06f;
        if (npc.Position.Y > kBandBottom)
            npc.V1.Y -= 0.06f;
        if (npc.Position.X > kBandRight)
            npc.V1.X -= 0.06f;
        if (npc.Position.X < kBandLeft)
            npc.V1.X += 0.06f;
    }
    npc.AddVelocity(npc.V1 * 2.0f);
    npc.Friction *= 0.6f;
}

} // namespace

// A fly sent out by a type-102 entity circles the first one; with none left it becomes a plain fly.
void AI_Type13_CircleType102(Entity_NPC& npc)
{
    EntityList* list = ActiveRoom().RoomEntities();
    const EntityList::EL hosts = list != nullptr ? list->QueryType(NpcFlyHost, -1, -1, true, false) : EntityList::EL();
    const Entity* host = hosts.Get(0);
    if (host == nullptr)
    {
        // Clearing these two fields makes AI_Type13 treat the fly as free from the next call on;
        // in this call its orbiting flag is already set.
        npc.SpawnerType = 0;
        npc.SubType = 0;
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        return;
    }
    const Vector2 d = host->Position - npc.Position;
    // A fly right on its host has no direction to normalize; d is then used as it is, which is
    // zero.
    const Vector2 n = d.LengthSquared() > 0.0f ? d.Normalized() : d;
    float radius = 100.0f;
    float cap = 10.0f;
    Vector2 offset = d * -1.0f;
    if (npc.SubType == FlyCircleNear)
    {
        radius = 55.0f;
        cap = 8.0f;
        // Adds 20 units sideways before the offset is resized to the radius, so the goal lies
        // ahead of the fly on the circle. A fly at (55, 0) from the host aims for about (52, 19);
        // the far kind has the signs reversed and circles the other way.
        offset = Vector2(-d.X + 20.0f * n.Y, -d.Y - 20.0f * n.X);
    }
    else if (npc.SubType == FlyCircleFar)
    {
        radius = 85.0f;
        cap = 6.0f;
        offset = Vector2(-d.X - 20.0f * n.Y, -d.Y + 20.0f * n.X);
    }
    npc.TargetPosition = host->Position + offset.Resized(radius);
    Vector2 want = npc.TargetPosition - npc.Position;
    if (want.Length() > cap)
        want = want.Resized(cap);
    // Closes 60 percent of the gap between the present and the wanted velocity.
    npc.Velocity += (want - npc.Velocity) * 0.6f;
    // While circling, the fly ignores the grid; the branch without a host turns the walls back on.
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
}

void AI_Type13(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
        SetUp(npc);
    const bool flyFriend = FirstPlayer::HasCollectible(CollectibleFlyFriend);
    if (npc.Type == NpcFlyGuard && !npc.DiesOnPlayerTouch && flyFriend)
        npc.Morph(NpcDriftFly, 0, 0, -1);
    const bool joinsPlayer =
        npc.Type == NpcFlyGuard || npc.Type == NpcDriftFly || npc.Type == NpcSlantFlyLeft || npc.Type == NpcSlantFlyRight;
    // A dead fly is left out, so it goes through its death effects instead of joining the player.
    if (joinsPlayer && FlyFormCount() >= kFlyFormNeeded && !npc.IsDead())
    {
        npc.Remove();
        if (Entity_Player* player = FirstPlayerBody())
            player->AddBlueFlies(1, npc.Position, nullptr);
        return;
    }
    if (npc.IsDead())
        DeathEffects(npc, flyFriend);
    Animate(npc);
    TryTurnIntoShooter(npc);
    if (npc.Type == NpcAttackingFly && !flyFriend)
        Shoot(npc);

    const int32_t frame = CurrentStepFacts().FrameCount;
    const bool orbiting = npc.SpawnerType == NpcFlyHost && npc.SubType != 0;
    if (orbiting)
    {
        AI_Type13_CircleType102(npc);
    }
    else
    {
        if (npc.IsFrame(3, 0))
        {
            if (CirclesParent(npc.Type))
                CircleParent(npc, frame);
            if (CirclesParent(npc.Type) || npc.Type == NpcSpittingFly)
                npc.TargetPosition = npc.CalcTargetPosition(0.0f);
        }
        // The zero vector stands for no goal: Steer is skipped and the random pull toward the
        // target is used instead, unless Flee sets a goal in between.
        if (npc.Type == NpcDriftFly || npc.Type == NpcAttackingFly)
            npc.TargetPosition = Vector2();
    }
    Flee(npc);
    if (!orbiting)
    {
        if (frame % 2 == 0 && npc.TargetPosition != Vector2())
            Steer(npc, flyFriend);
        if (IsSlantFly(npc.Type))
            Bounce(npc);
    }
    // A nudge of 0.7 on about one call in five, so flies without a goal approach in fits.
    if (npc.TargetPosition == Vector2() && Random() % 5 == 0)
        npc.AddVelocity(UnitOrZero(TargetPositionOf(npc) - npc.Position) * 0.7f);
    Drift(npc, frame);
    if (npc.IsDead())
        LateDeathEffects(npc);
}

namespace {

// One routine serves seven types and tells them apart by Type, so a Morph between them needs no
// change of routine.
[[maybe_unused]] const bool kRegistered =
    NpcRoutineTable::Register(NpcDriftFly, &AI_Type13) && NpcRoutineTable::Register(NpcAttackingFly, &AI_Type13) &&
    NpcRoutineTable::Register(NpcFlyGuard, &AI_Type13) && NpcRoutineTable::Register(NpcSpittingFly, &AI_Type13) &&
    NpcRoutineTable::Register(NpcSplittingFly, &AI_Type13) && NpcRoutineTable::Register(NpcSlantFlyLeft, &AI_Type13) &&
    NpcRoutineTable::Register(NpcSlantFlyRight, &AI_Type13);

} // namespace
