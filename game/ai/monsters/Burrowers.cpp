// The burrowers: a walker that digs in and comes up elsewhere (one kind shoots as it walks), a
// head in the ground that lobs or leaps and rises far away, and a spitter that hides in its
// burrow and pops up at another spot.
#include <algorithm>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// Three separate routines share one set of state numbers, but a number's meaning depends on the
// routine: kStateDig is digging in for the walker, the leap for the head and coming back up for
// the spitter. In all three TargetPosition carries the spot to surface at. For the walker a zero
// there means that no spot is known. The head and the spitter are drawn or pinned to it on nearly
// every update, so their set-up must fill it with their own position before anything else runs.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateDig = 6;
constexpr int32_t kStateAttack = 8;
constexpr int32_t kStateRise = 16;
// Where a burrower may come up: neither on top of the player nor across the room.
constexpr float kSurfaceNear = 130.0f;
constexpr float kSurfaceFar = 1000.0f;

void PlayDigSound(const Entity_NPC& npc)
{
    Run::PlaySound(SoundBloodSpurt, 1.0f, 2, false, ChampionPitch(npc));
}

void PlayWalkOrIdle(Entity_NPC& npc)
{
    // The length is squared, but with a limit of 1 this is also a speed of 1; anything slower
    // shows the idle pose.
    npc.GetSprite().Play(npc.Velocity.LengthSquared() <= 1.0f ? "Idle" : "Walk", false);
    npc.GetSprite().FlipX = npc.Velocity.X < 0.0f;
}

void SetUpWalker(Entity_NPC& npc)
{
    npc.ApplyStageSkin();
    RNG& drops = npc.GetDropRNG();
    if (drops.GetSeed() == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    // The first wait is drawn from the NPC's own generator and lies between 5 and 24. A zero seed
    // is logged, and the draw goes ahead regardless.
    const uint32_t r = drops.Next();
    npc.State = kStateWalk;
    npc.ProjectileCooldown = static_cast<int32_t>(r % 20) + 5;
}

void ShootWhileWalking(Entity_NPC& npc)
{
    // The shot flies along the velocity, so a walker standing still has no direction to fire in.
    // Its cooldown keeps falling below 1 meanwhile, and it shoots on the first update it moves
    // again. Confusion or fear keeps this method from being called, which freezes the count.
    if (npc.ProjectileCooldown >= 1 || npc.Velocity.LengthSquared() <= 0.0f)
    {
        npc.ProjectileCooldown -= 1;
        return;
    }
    npc.ProjectileCooldown = static_cast<int32_t>(Random() % 20) + 40;
    Entity_NPC::ProjectileParams params;
    params.HeightModifier = 5.0f;
    params.FallingSpeedModifier = -5.0f;
    params.FallingAccelModifier = 0.3f;
    npc.FireProjectiles(npc.Position + npc.Velocity, UnitOrZero(npc.Velocity) * 7.0f, 0, params);
    npc.PlaySound(SoundChampionShot, 1.0f, 2, false, 1.0f);
}

void WalkAfterTarget(Entity_NPC& npc)
{
    if (Random() % 10 == 0)
        npc.MakeSplat(RandomFloat() * 0.5f + 0.2f);
    // Confusion returns before the roll for digging, so a confused walker stays above ground. A
    // frightened one still reaches that roll.
    if (npc.HasEntityFlags(EntityFlag::Confused))
    {
        npc.Pathfinder.MoveRandomly(false);
        PlayWalkOrIdle(npc);
        return;
    }
    if (!IsFearedOrShrunk(npc))
    {
        npc.Pathfinder.FindGridPath(TargetPositionOf(npc), 0.8f, 0, true);
        if (npc.Variant == BurrowerShoots)
            ShootWhileWalking(npc);
    }
    else
    {
        npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
        npc.Friction *= 0.8f;
    }
    PlayWalkOrIdle(npc);
    // Digging in is the way round an obstacle: it needs both a one in thirty roll and the lack of
    // a direct path. The path is asked for only once the roll has succeeded.
    if (Random() % 30 == 0 && !npc.Pathfinder.HasDirectPath())
        npc.State = kStateDig;
}

// Out of reach while under the ground: while rising until the third frame, while digging in
// from the eighth.
void SetWalkerReach(Entity_NPC& npc)
{
    const int32_t frame = npc.GetSprite().GetFrame();
    // A fresh DigOut stands at frame 0 and counts as hidden, so on the update in which the walker
    // jumps to its new spot it cannot be touched.
    const bool hidden = (npc.State == kStateRise && frame <= 2) || (npc.State == kStateDig && frame > 7);
    npc.SetEntityCollisionClass(hidden ? EntityCollisionClass::None : EntityCollisionClass::All);
    if ((npc.State == kStateRise && frame == 3) || (npc.State == kStateDig && frame == 7))
        PlayDigSound(npc);
}

// The spitter's spot must keep away from the player, twice as far when lined up with it.
void ChooseSpitterSpot(Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return;
    // One spot is tried per call. A refusal leaves TargetPosition as it was, so the spitter may
    // come up where it went down, while a later success replaces an earlier one.
    const Vector2 spot = grid->GetRandomPosition(20.0f);
    const Vector2 q = spot - FirstPlayerPosition(spot);
    const bool linedUp = std::abs(q.X) < 20.0f || std::abs(q.Y) < 20.0f;
    // An offset of (10, 300) is refused, being lined up and short of 400. One of (150, 260) is
    // about as long but passes, as it only has to reach 200.
    if (q.Length() < (linedUp ? 400.0f : 200.0f))
        return;
    const int32_t cell = grid->GetClampedGridIndex(spot);
    if (cell >= 0 && grid->GetGridPath(cell) < 500)
        npc.TargetPosition = grid->GetGridPosition(cell);
}

void HideSpitter(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Hide", false);
    if (!sprite.IsFinished(""))
        return;
    npc.Visible = false;
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    ChooseSpitterSpot(npc);
    // Reached on each update once the hiding animation is done, so the stay below averages some
    // twenty updates, each with its own try at a better spot.
    if (Random() % 20 == 0)
    {
        npc.State = kStateDig;
        sprite.Play("Appear", false);
        npc.Visible = true;
    }
}

bool SpitAtTarget(Entity_NPC& npc)
{
    Entity_NPC::ShotSettings settings;
    settings.Cooldown = 9;
    settings.Delay = 7;
    settings.Mode = 2;
    // Asked in every state. When it reports a shot, the spit overrides whatever the spitter was
    // doing, and the caller's state tests that follow already see the attack.
    if (!npc.FireProjectilesAtTarget(settings, 260.0f))
        return false;
    npc.GetSprite().Play("Spit", false);
    npc.Visible = true;
    npc.State = kStateAttack;
    // The spit is mirrored for a target on the right, the reverse of the walker, which is mirrored
    // when heading left.
    npc.GetSprite().FlipX = TargetPositionOf(npc).X > npc.Position.X;
    return true;
}

// The leaping head's landing spot: 100 toward its target, on a free cell.
void StartLeap(Entity_NPC& npc, const Vector2& d, float dist)
{
    // The caller passes d as position minus target, hence the subtraction. With the target 250 to
    // the right, d is (-250, 0), the factor is 0.4 and the spot lies 100 to the right. The length
    // is fixed, so a target 40 away is overshot by 60. At distance zero the head leaps on the
    // spot.
    const Vector2 toward = dist > 0.0f ? npc.Position - d * (100.0f / dist) : npc.Position;
    npc.TargetPosition = ActiveRoom().FreePickupSpawnPosition(toward, 0.0f, false);
    npc.GetSprite().Play(npc.TargetPosition.Y >= npc.Position.Y ? "JumpDownHead" : "JumpUpHead", false);
    npc.V1.X = 0.0f;
    npc.State = kStateDig;
}

void Leap(Entity_NPC& npc)
{
    const int32_t frame = npc.GetSprite().GetFrame();
    if (frame >= 3 && frame <= 27)
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        // V1.X is the share of the remaining way covered per update. It starts at 0.005, goes to
        // about 0.010 and, at one frame per update, reaches about 0.32 by frame 27, so the leap
        // begins gently and then homes in on the landing spot. StartLeap must zero it, or the next
        // leap would begin at full pace.
        npc.V1.X = std::min(npc.V1.X * 1.07f + 0.005f, 1.0f);
        npc.Velocity = (npc.TargetPosition - npc.Position) * npc.V1.X;
        return;
    }
    if (frame < 28)
        return;
    if (frame == 29)
    {
        PlayDigSound(npc);
        if (!IsDisabled(npc))
        {
            npc.PlaySound(SoundLunge, 1.0f, 2, false, 1.0f);
            npc.FireProjectiles(npc.Position, Vector2(7.0f, 0.0f), 6, Entity_NPC::ProjectileParams());
        }
    }
    // The leap is over, so TargetPosition changes meaning from landing spot to the place to rise.
    // It is drawn again on each remaining update of the animation, and the last value counts.
    DrawSpotAwayFromPlayer(kSurfaceNear, kSurfaceFar, npc.TargetPosition);
}

void LobAtTarget(Entity_NPC& npc)
{
    if (npc.GetSprite().GetFrame() != 7)
        return;
    Run::PlaySound(SoundHeavyShot, 0.7f, 2, false, ChampionPitch(npc));
    MakeLargeLob(npc.FireBossProjectiles(1, TargetPositionOf(npc), 10.0f, Entity_NPC::ProjectileParams()));
}

} // namespace

void AI_Type58(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpWalker(npc);
        return;
    }
    const int32_t stateAtStart = npc.State;
    ANM2& sprite = npc.GetSprite();
    // This runs before the dig branch so that a finished DigIn shows as a change from
    // stateAtStart. With a spot in hand the walker then jumps and rises; with TargetPosition still
    // zero it simply walks on from where it is.
    if (sprite.IsFinished(""))
        npc.State = kStateWalk;
    if (npc.State == kStateDig)
    {
        sprite.Play("DigIn", false);
        DrawSpotAwayFromPlayer(kSurfaceNear, kSurfaceFar, npc.TargetPosition);
    }
    if (stateAtStart == kStateDig && npc.State != kStateDig && npc.TargetPosition != Vector2())
    {
        npc.Position = npc.TargetPosition;
        npc.State = kStateRise;
        sprite.Play("DigOut", false);
        // Clearing the spot keeps the next dig from reusing it.
        npc.TargetPosition = Vector2();
    }
    SetWalkerReach(npc);
    if (npc.State == kStateWalk)
        WalkAfterTarget(npc);
    else
        npc.Friction *= 0.7f;
}

void AI_Type59(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.ApplyStageSkin();
        npc.TargetPosition = npc.Position;
        npc.State = kStateRise;
        StartAnimation(npc, "Appear");
        return;
    }
    CancelOutsideBlasts(npc);
    npc.Friction *= 0.65f;
    if (sprite.IsFinished(""))
    {
        // A finished leap leads into the rise; any other finished animation ends in idling.
        const bool leapt = npc.State == kStateDig;
        npc.State = leapt ? kStateRise : kStateIdle;
        if (leapt)
            sprite.Play("DigUp", false);
    }
    const Vector2 d = npc.Position - npc.CalcTargetPosition(0.0f);
    const float dist = d.Length();
    if (npc.State == kStateIdle)
    {
        if (Random() % 30 == 0 && !IsDisabled(npc) && dist < 200.0f)
        {
            sprite.Play("Attack", false);
            npc.State = kStateAttack;
        }
        // Rolled after the attack and independently of it, so a leap can replace an attack chosen
        // a moment ago. Neither distance nor being disabled holds it back.
        if (Random() % 20 == 0)
        {
            StartLeap(npc, d, dist);
            return;
        }
    }
    if (npc.State == kStateDig)
    {
        Leap(npc);
        return;
    }
    const int32_t frame = sprite.GetFrame();
    if (npc.State == kStateRise)
    {
        if (frame == 5)
            PlayDigSound(npc);
        if (frame < 5)
        {
            npc.SetEntityCollisionClass(EntityCollisionClass::None);
            // The move to the new spot is made during the first five frames of the rise, while
            // nothing can touch the head.
            npc.Position = npc.TargetPosition;
            return;
        }
    }
    if (npc.State == kStateAttack)
        LobAtTarget(npc);
    if (frame >= 5 || npc.State != kStateRise)
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        // Outside the leap the head is pulled back to its spot by the full offset, which undoes
        // any shove.
        npc.Velocity = npc.TargetPosition - npc.Position;
    }
}

void AI_Type56(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.ApplyStageSkin();
        npc.TargetPosition = npc.Position;
        npc.State = kStateIdle;
        return;
    }
    ANM2& sprite = npc.GetSprite();
    npc.Friction *= 0.7f;
    if (npc.State == kStateIdle)
    {
        sprite.Play("Shake", false);
        if (npc.ProjectileCooldown < 1 && Random() % 50 == 0)
            npc.State = kStateWalk;
    }
    MarkCell(CellAt(npc.Position), kCellStanding);
    if (ShotLeavesThisFrame(npc))
        Run::PlaySound(SoundLunge, 1.0f, 2, false, ChampionPitch(npc));
    // Placed ahead of the state test below, so a spitter that fires on this update does not also
    // go on hiding.
    SpitAtTarget(npc);
    npc.Pathfinder.UpdateGridIndex();
    if (npc.State == kStateWalk)
        HideSpitter(npc);
    else
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
    const int32_t frame = sprite.GetFrame();
    if ((npc.State == kStateDig && frame == 6) || (npc.State == kStateWalk && frame == 1))
        PlayDigSound(npc);
    // Coming up ends in idling and a spit ends in hiding, so each attack is followed by a change
    // of place.
    if (sprite.IsFinished(""))
    {
        if (npc.State == kStateDig)
            npc.State = kStateIdle;
        else if (npc.State == kStateAttack)
            npc.State = kStateWalk;
    }
    // Pins the spitter to its spot. This is also what carries it to a new one, as
    // ChooseSpitterSpot only writes the target.
    npc.Position = npc.TargetPosition;
    npc.StateFrame += 1;
}

namespace {

// Each kind has its own routine. The calls are joined by &&, so they run in this order and a false
// result skips the rest.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcBurrowingWalker, &AI_Type58) &&
                                          NpcRoutineTable::Register(NpcLeapingBurrower, &AI_Type59) &&
                                          NpcRoutineTable::Register(NpcSpittingBurrower, &AI_Type56);

} // namespace
