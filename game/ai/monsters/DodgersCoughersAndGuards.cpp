// A hovering shooter that lines up on a diagonal through the player, sidesteps what flies at it
// and fires along the diagonal; a bouncer that coughs up homing flies; and a shooter fixed to its
// spot that hides behind a guard, then shows itself to fire four shots and stays exposed a while.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// These numbers are shared between monsters: the dodger and the cougher switch between 4 and 8,
// while the guarded shooter runs 3, then 8 or 9, then 16, and back to 3.
constexpr int32_t kStateHover = 4;
constexpr int32_t kStateShoot = 8;
constexpr int32_t kStateHidden = 3;
constexpr int32_t kStateRevealAxes = 8;
constexpr int32_t kStateRevealDiagonals = 9;
constexpr int32_t kStateExposed = 16;

constexpr float kDiagonal = 0.7071f;
const Vector2 kDiagonals[] = {Vector2(-kDiagonal, -kDiagonal), Vector2(kDiagonal, -kDiagonal),
                              Vector2(kDiagonal, kDiagonal), Vector2(-kDiagonal, kDiagonal)};
// The first diagonal wins unless another projects further, and at least this far.
constexpr float kFirstDiagonalFloor = -50.0f;
// The player counts as on the diagonal within 10 units (squared), and near within 750 (squared).
constexpr float kOnLineSquared = 100.0f;
constexpr float kShootReachSquared = 562500.0f;
constexpr float kDodgeReach = 100.0f;
constexpr float kDodgeReachSquared = kDodgeReach * kDodgeReach;
constexpr int32_t kDodgerCooldown = 30;
constexpr float kDodgerShotSpeed = 10.0f;

constexpr int32_t kCougherFirstWait = 60;
// The cougher holds back while this many enemies are alive.
constexpr int32_t kCougherCrowd = 8;
constexpr float kFlyOffsetY = 40.0f;
constexpr float kFlySpeed = 3.5f;

constexpr float kGuardShare = 0.25f;
constexpr float kGuardShotSpeed = 7.0f;
constexpr int32_t kModeAxes = 6;
constexpr int32_t kModeDiagonals = 7;

// A random direction of length 1, the angle drawn from the whole generator's range.
Vector2 RandomHeading()
{
    const float a = static_cast<float>(Random()) / 4294967296.0f * 6.2831855f;
    return Vector2(std::cos(a), std::sin(a));
}

// The diagonal with the largest projection of d.
Vector2 NearestDiagonal(const Vector2& d)
{
    Vector2 best = kDiagonals[0];
    // For d = (100, 50) the first diagonal projects to -106 and is raised to -50; the second gives
    // 35, the third 106 and wins, the fourth -35. A zero d keeps the first diagonal, as a tie does
    // not replace it.
    float projection = std::fmax(d.Dot(kDiagonals[0]), kFirstDiagonalFloor);
    for (int k = 1; k < 4; ++k)
    {
        const float p = d.Dot(kDiagonals[k]);
        if (p > projection)
        {
            projection = p;
            best = kDiagonals[k];
        }
    }
    return best;
}

// The sideways push away from what flies at the dodger, averaged over the threats within reach.
void Dodge(Entity_NPC& npc, const Vector2& d)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    // The player's distance scales the push: a quarter at 50 units, full from 100 units on, so
    // close to the player the dodger sidesteps less.
    const float weight = std::fmin(d.LengthSquared(), kDodgeReachSquared) / kDodgeReachSquared;
    Vector2 sum;
    int32_t count = 0;
    for (Entity* threat :
         list->QueryRadius(npc.Position, kDodgeReach, static_cast<uint32_t>(EntityPartition::TearOrKnife)))
    {
        // r points from the threat to the dodger, so a dot product of zero or less means the
        // threat stands still, flies away or passes straight across, and it is left out of the
        // average.
        const Vector2 r = npc.Position - threat->Position;
        if (threat->Velocity.Dot(r) <= 0.0f)
            continue;
        // Falls from 1 at no distance to 0 at 100 units; at 50 units it is 0.75.
        const float closeness = 1.0f - r.LengthSquared() / kDodgeReachSquared;
        // At right angles to the threat's flight, flipped if needed to the side the dodger already
        // stands on, so the push widens the miss instead of crossing the line of flight.
        Vector2 p(threat->Velocity.Y, -threat->Velocity.X);
        if (p.Dot(r) < 0.0f)
            p = p * -1.0f;
        sum += UnitOrZero(p) * (0.5f * closeness * weight);
        count += 1;
    }
    if (count == 0)
        return;
    const Vector2 average = sum / static_cast<float>(count);
    // Touching the grid, the dodger may have nowhere to go on that side, so on half the draws the
    // push is doubled and reversed.
    if (npc.CollidesWithGrid() && (Random() & 1u) == 0u)
        npc.Velocity = npc.Velocity - average * 2.0f;
    else
        npc.Velocity += average;
}

void Hover(Entity_NPC& npc, const Vector2& d)
{
    npc.GetSprite().Play("Idle", false);
    const Vector2 s = NearestDiagonal(d);
    const float l = d.Dot(s);
    // What is left of d without its projection is the distance off the diagonal. For d = (300,
    // 200) it is (50, -50), 5000 squared, far above the limit of 100.
    if (npc.ProjectileCooldown == 0 && Random() % 15 == 0 && (d - s * l).LengthSquared() < kOnLineSquared &&
        d.LengthSquared() < kShootReachSquared)
    {
        npc.State = kStateShoot;
        // Set when the animation starts, so the cooldown already runs while shooting.
        npc.ProjectileCooldown = kDodgerCooldown;
    }
    // The sideways error counts in full but the way along the diagonal by a fifth, so the dodger
    // lines up first and closes in slowly. For d = (300, 200) it heads toward (100, 0).
    npc.Velocity += UnitOrZero(d - s * (0.8f * l)) * 0.45f;
    Dodge(npc, d);
}

void ShootAlongDiagonal(Entity_NPC& npc, const Vector2& d)
{
    npc.PlaySound(SoundSpit, 1.0f, 2, false, ChampionPitch(npc));
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Shooting", false);
    if (!sprite.IsEventTriggered("Shoot"))
        return;
    // The state goes back on the frame of the shot, not at the end of the animation.
    npc.State = kStateHover;
    // Aimed at where the player is now, since d is worked out anew for this call, and not along
    // the diagonal found in Hover.
    npc.FireProjectiles(npc.Position, UnitOrZero(d) * kDodgerShotSpeed, 0, Entity_NPC::ProjectileParams());
}

void CoughFly(Entity_NPC& npc)
{
    const uint32_t seed = Random();
    // The fly keeps the cougher's own motion and adds 3.5 in a random direction.
    const Vector2 velocity = npc.Velocity + RandomVector() * kFlySpeed;
    if (Entity* fly = ActiveRoom().Spawn(NpcHomingFly, 0, npc.Position + Vector2(0.0f, kFlyOffsetY), velocity, &npc,
                                         0, seed))
        fly->ClearEntityFlags(EntityFlag::Appearing);
}

void Cough(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Cough", false);
    if (sprite.IsEventTriggered("Shoot"))
    {
        npc.PlaySound(SoundSpitShot, 1.0f, 2, false, ChampionPitch(npc));
        CoughFly(npc);
        // One cough in three sends a second fly. The crowd limit is tested when the cough starts
        // and not here, so a count of 7 can end at 9.
        if (Random() % 3 == 0)
            CoughFly(npc);
    }
    if (sprite.IsFinished("Cough"))
    {
        npc.State = kStateHover;
        // Gives 90 to 119, and AI_Type288 takes one off later in the same call.
        npc.ProjectileCooldown = 90 + static_cast<int32_t>(Random() % 30);
    }
}

int32_t DrawHiddenFrames()
{
    // Gives 30, 60, 90, 120 or 150.
    return 30 * (1 + static_cast<int32_t>(Random() % 5));
}

// Hidden behind the guard it keeps a quarter of every hit.
void SoftenHits(Entity_NPC& npc)
{
    const size_t count = npc.GetPendingDamageCount();
    for (size_t k = 0; k < count; ++k)
        npc.SetPendingDamageAmount(k, npc.GetPendingDamage()[k].Amount * kGuardShare);
}

void StayHidden(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // I1 records that the opening Hide animation has run. This routine does not clear it, so later
    // hiding, which StayExposed has already animated, goes straight to Blocking.
    if (npc.I1 == 0)
    {
        sprite.Play("Hide", false);
        if (sprite.IsFinished("Hide"))
            npc.I1 = 1;
        return;
    }
    sprite.Play("Blocking", false);
    npc.StateFrame -= 1;
    // Gives 8 or 9 with even odds, and so picks the pattern Reveal fires.
    if (npc.StateFrame <= 0)
        npc.State = kStateRevealAxes + static_cast<int32_t>(Random() & 1u);
}

void Reveal(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Reveal", false);
    if (sprite.IsEventTriggered("Shoot"))
    {
        npc.PlaySound(SoundBloodSpurt, 1.0f, 2, false, ChampionPitch(npc));
        // The state itself is the record of the chosen pattern, so it must not change before this
        // event.
        npc.FireProjectiles(npc.Position, Vector2(kGuardShotSpeed, 0.0f),
                            npc.State == kStateRevealAxes ? kModeAxes : kModeDiagonals, Entity_NPC::ProjectileParams());
    }
    if (sprite.IsFinished("Reveal"))
    {
        npc.State = kStateExposed;
        npc.StateFrame = 30 * (1 + static_cast<int32_t>(Random() % 3));
    }
}

void StayExposed(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // Two phases share this state: the countdown, then the Hide animation with StateFrame resting
    // at 0. A new count is drawn together with the change of state.
    if (npc.StateFrame > 0)
    {
        sprite.Play("Revealed", false);
        npc.StateFrame -= 1;
        if (npc.StateFrame == 0)
            npc.PlaySound(SoundSackDrop, 0.5f, 2, false, 1.0f);
        return;
    }
    sprite.Play("Hide", false);
    if (sprite.IsFinished("Hide"))
    {
        npc.State = kStateHidden;
        npc.StateFrame = DrawHiddenFrames();
    }
}

} // namespace

void AI_Type258(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateHover;
        npc.PositionOffset = Vector2(0.0f, -30.0f);
        return;
    }
    const Vector2 d = npc.CalcTargetPosition(0.0f) - npc.Position;
    if (npc.State == kStateHover)
        Hover(npc, d);
    else if (npc.State == kStateShoot)
        ShootAlongDiagonal(npc, d);
    npc.Friction *= 0.8f;
    if (npc.ProjectileCooldown > 0)
        npc.ProjectileCooldown -= 1;
}

void AI_Type288(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateHover;
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        npc.Velocity = RandomHeading();
        npc.ProjectileCooldown = kCougherFirstWait;
        return;
    }
    npc.Friction *= 0.9f;
    if (npc.State == kStateHover)
    {
        npc.GetSprite().Play("Idle", false);
        // After the wait a cough starts on one call in ten on average. Confusion blocks a new
        // cough but lets one under way finish.
        if (npc.ProjectileCooldown <= 0 && Random() % 10 == 0 && npc.GetAliveEnemyCount() < kCougherCrowd &&
            !npc.HasEntityFlags(EntityFlag::Confused))
            npc.State = kStateShoot;
    }
    else if (npc.State == kStateShoot)
    {
        Cough(npc);
    }
    if (npc.ProjectileCooldown > 0)
        npc.ProjectileCooldown -= 1;
    if (npc.HasEntityFlags(EntityFlag::Confused))
        npc.Pathfinder.MoveRandomly(false);
    else
        DriftDiagonally(npc, 0.3f);
}

void AI_Type300(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateHidden;
        npc.StateFrame = DrawHiddenFrames();
        npc.TargetPosition = npc.Position;
        return;
    }
    // Must come before StayHidden, which can move the state on in this same call; a hit taken
    // while hidden would then count in full.
    if (npc.State == kStateHidden && npc.GetFrameDamage() > 0.0f)
        SoftenHits(npc);
    if (npc.State == kStateHidden)
        StayHidden(npc);
    else if (npc.State == kStateRevealAxes || npc.State == kStateRevealDiagonals)
        Reveal(npc);
    else if (npc.State == kStateExposed)
        StayExposed(npc);
    npc.Friction *= 0.8f;
    // The velocity is replaced by the whole gap back to the spot stored at set-up, so a push is
    // undone rather than added up.
    npc.Velocity = npc.TargetPosition - npc.Position;
}

namespace {

// Registration is a side effect of initialising this constant, whose value is not read. The chain
// goes on to the next type only while Register returns true.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcDiagonalDodger, &AI_Type258) &&
                                          NpcRoutineTable::Register(NpcCoughingBouncer, &AI_Type288) &&
                                          NpcRoutineTable::Register(NpcGuardedShooter, &AI_Type300);

} // namespace
