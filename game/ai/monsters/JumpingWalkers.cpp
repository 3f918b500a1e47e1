// Walkers that jump: small walkers that pause, then walk to a point near their target or at
// random; two kinds sometimes jump there instead. The big one splits in two when killed and one
// kind explodes. Other monsters throw these walkers: this routine flies the arc and lands it.
#include <string>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/ResourcePaths.h"
#include "core/StepFacts.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// This one state covers both the pause and the walk; a zero TargetPosition tells that the walker
// is pausing.
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateAirborne = 6;
constexpr int32_t kPauseFrames = 14;
// Walk counts StateFrame down from here; a walker that is slow once the count drops below zero
// gives up its destination.
constexpr int32_t kGiveUpFrames = 15;
// A hit at or below this leaves the big walker in pieces too small to walk on.
constexpr float kSplitHealthFloor = -20.0f;
constexpr float kHalfSpeed = 10.0f;
constexpr float kArcGravity = 0.7f;
// A sped-up room makes the arc fall faster.
constexpr float kFastArcFactor = 1.43f;
constexpr int32_t kWatchFast = 2;

// The zero vector stands for "no destination". The exact comparison works because Walk and Land
// reset the field by assignment, not by arithmetic.
bool HasTargetPosition(const Entity_NPC& npc)
{
    return npc.TargetPosition.X != 0.0f || npc.TargetPosition.Y != 0.0f;
}

bool Jumps(const Entity_NPC& npc)
{
    return npc.Type == NpcJumpingWalker || npc.Type == NpcExplodingJumper;
}

bool IsFree(const RoomGrid& grid, const Vector2& point)
{
    return grid.GetGridCollisionAtPos(point) == GridCollisionClass::None;
}

// The walker's sheet with "_inert" before its extension; empty without an extension.
std::string InertPath(const std::string& path)
{
    // The suffix goes before the last dot, so "a/b.anm2" becomes "a/b_inert.anm2".
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    return path.substr(0, dot) + "_inert" + path.substr(dot);
}

// With the friendly item the walkers wear their calm look from the start, where one is drawn.
void WearInertLook(Entity_NPC& npc)
{
    // The frame test also catches a walker that has already left the initial state, such as one
    // set flying by its thrower.
    const bool fresh = npc.State == Entity_NPC::kStateInit ||
                       CurrentStepFacts().FrameCount - npc.GetSpawnFrame() == 1;
    const EntityConfig::Entity* config = npc.GetConfig();
    if (!fresh || config == nullptr || !FirstPlayer::HasCollectible(CollectibleSpiderFriend))
        return;
    const std::string inert = InertPath(config->Anm2Path);
    if (inert.empty())
        return;
    const std::string resolved = ResourcePaths::Resolve(inert);
    if (!ResourcePaths::Exists(resolved))
        return;
    ANM2& sprite = npc.GetSprite();
    // The name is copied before Load, so the same animation can be started again on the new sheet.
    const std::string playing(sprite.MainAnimation.GetName());
    sprite.Load(resolved, true);
    if (!playing.empty())
        sprite.Play(playing, true);
}

void Split(Entity_NPC& npc)
{
    const Vector2 d = npc.CalcTargetPosition(0.0f) - npc.Position;
    const float length = d.Length();
    // Turns the line to the target by a right angle and scales it to length 10: d = (30, 40) has
    // length 50 and gives v = (-8, 6). With no distance to divide by, a random direction is used.
    const Vector2 v = length > 0.0f ? Vector2(-d.Y, d.X) * (kHalfSpeed / length) : RandomVector() * kHalfSpeed;
    for (const Vector2& side : {v, v * -1.0f})
    {
        // The side vector is both offset and velocity, so the halves start 20 units apart and
        // already moving away from each other.
        if (Entity* half = Spawn(NpcSpider, 0, npc.Position + side, side, &npc))
            half->ClearEntityFlags(EntityFlag::Appearing);
    }
}

// The walk's destination p: near the target when it sees the target close enough, else a
// wandering point, taken only when free and reachable.
Vector2 ChooseDestination(Entity_NPC& npc, const RoomGrid& grid, const Vector2& t)
{
    const Vector2 d = t - npc.Position;
    const bool friendly = FirstPlayer::HasCollectible(CollectibleSpiderFriend);
    const float reach = RandomFloat() * 100.0f + 100.0f;
    // The friendly item switches off this branch alone, so walkers still wander. A walker that
    // collides with walls only needs no clear line over the ground.
    if (!friendly && d.Length() < reach &&
        (grid.CheckLine(npc.Position, t, 1, 0) || npc.GetGridCollisionClass() == EntityGridCollisionClass::Walls))
    {
        Vector2 lead = t;
        // Aims ten frames ahead: a target moving at (3, 0) is met 30 units further right.
        if (const Entity* target = npc.GetPlayerTarget())
            lead += target->Velocity * 10.0f;
        // StateFrame is left as Pause counted it, at least 15 by now, and Walk counts down from
        // there.
        npc.TargetPosition = grid.ClampPosition(lead, npc.Size, npc.Size, npc.Size, npc.Size);
        return npc.TargetPosition;
    }
    const Vector2 p = grid.ClampPosition(npc.Position + RandomVector() * (RandomFloat() * 40.0f + 70.0f), 60.0f, 70.0f,
                                         40.0f, 60.0f);
    // TargetPosition stays zero here, so the walker keeps pausing and draws another point on the
    // next frame, its pause count being already used up.
    if (!IsFree(grid, p))
        return p;
    // When the plain line is blocked, one try in twenty makes a second check with another mode,
    // over a line shortened by a tenth at both ends.
    const bool clear = grid.CheckLine(p, npc.Position, 0, 0) ||
                       (Random() % 20 == 0 &&
                        grid.CheckLine(npc.Position * 0.1f + p * 0.9f, p * 0.1f + npc.Position * 0.9f, 1, 0));
    if (clear)
    {
        npc.TargetPosition = p;
        npc.StateFrame = kGiveUpFrames;
    }
    // A blocked point is still returned, because a jump needs a free landing place but no clear
    // way to it.
    return p;
}

void Pause(Entity_NPC& npc, const RoomGrid& grid, const Vector2& t)
{
    npc.GetSprite().Play("Idle", false);
    // Counts 0 to 13 wait, and the fifteenth call is the first to choose. The count is not reset
    // here, so after a failed choice each further frame tries again.
    if (npc.StateFrame++ < kPauseFrames)
        return;
    const Vector2 p = ChooseDestination(npc, grid, t);
    // The landing point is tested again because a point near the target was never checked for
    // obstacles. A jump replaces the walk that ChooseDestination may have set up.
    if (Jumps(npc) && Random() % 3 == 0 && IsFree(grid, p))
    {
        npc.TargetPosition = p;
        npc.State = kStateAirborne;
        StartAnimation(npc, "Jump");
    }
}

void Walk(Entity_NPC& npc)
{
    --npc.StateFrame;
    npc.GetSprite().Play("Walk", false);
    const Vector2 e = npc.TargetPosition - npc.Position;
    // Arrival means within 14 units. Otherwise a walker held below speed 3, perhaps by an
    // obstacle, stops once its count has run out.
    if (e.Length() < 14.0f || (npc.Velocity.Length() < 3.0f && npc.StateFrame < 0))
    {
        npc.TargetPosition = Vector2();
        // From zero the next pause runs its full length.
        npc.StateFrame = 0;
    }
    // The push grows as friction falls: 6 at a friction of 1, 12 at 0.5. The test keeps zero out
    // of the division. As e was measured before the reset, the arrival frame is still pushed.
    if (npc.Friction > 0.0f)
        npc.Velocity += UnitOrZero(e) * (6.0f / npc.Friction);
    npc.GetSprite().FlipX = npc.Velocity.X < 0.0f;
}

void OnTheGround(Entity_NPC& npc)
{
    // The floor itself is excluded: a big walker killed at -19 hit points splits, one at -20 does
    // not.
    if (npc.Type == NpcBigSpider && npc.IsDead() && npc.HitPoints > kSplitHealthFloor)
    {
        Split(npc);
    }
    else if (npc.State == kStateWalk)
    {
        const RoomGrid* grid = Grid();
        const Vector2 t = npc.CalcTargetPosition(60.0f);
        if (!HasTargetPosition(npc))
        {
            if (grid != nullptr)
                Pause(npc, *grid, t);
        }
        else
        {
            Walk(npc);
        }
    }
    npc.Friction *= 0.6f;
}

float ArcFallFactor(bool challengeCounts)
{
    const StepFacts facts = CurrentStepFacts();
    // The challenge counts for thrown walkers but not for a walker's own jump, which passes false.
    const bool fast = facts.RoomWatchState == kWatchFast || (challengeCounts && facts.Challenge == ChallengeFastMusic);
    return fast ? kFastArcFactor : 1.0f;
}

void Land(Entity_NPC& npc)
{
    npc.PositionOffset.Y = 0.0f;
    // Clearing the destination is how Jump learns that the walker is down; FlyThrownArc changes
    // the state itself.
    npc.TargetPosition = Vector2();
    ++npc.StateFrame;
}

void Jump(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    const bool animated = sprite.GetAnimationData(sprite.MainAnimation.GetName()) != nullptr;
    if (animated && sprite.IsEventTriggered("Jump"))
    {
        // Covers 8 percent of the distance per frame, so 100 units away means a speed of 8. V1
        // keeps this velocity, so that it can be restored on each frame in the air.
        npc.Velocity = (npc.TargetPosition - npc.Position) * 0.08f;
        npc.V1 = npc.Velocity;
        // Negative Y is up. With gravity 0.7 and no speed-up, the height peaks at 9.5 units on the
        // fifth step and is down to 1.5 on the tenth.
        npc.V2.Y = -4.0f;
        npc.StateFrame = 0;
    }
    const bool landed = sprite.WasEventTriggered("Land");
    // Between the two animation events the walker passes over entities and ground obstacles and is
    // stopped by walls alone; before and after them it collides as on the ground.
    if (animated && sprite.WasEventTriggered("Jump") && !landed)
    {
        npc.Velocity = npc.V1;
        npc.V2.Y += kArcGravity;
        npc.PositionOffset.Y += npc.V2.Y * ArcFallFactor(false);
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    }
    else
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    }
    // This stays true after touchdown, so Land repeats until the animation ends. StateFrame rises
    // meanwhile and shortens the following pause.
    if (landed && npc.PositionOffset.Y > -npc.V2.Y)
        Land(npc);
    if (!HasTargetPosition(npc))
    {
        npc.Friction *= 0.8f;
        if (sprite.IsFinished("Jump"))
            npc.State = kStateWalk;
    }
}

// Takes no launch step of its own: whoever throws the walker must have set V1 and V2.Y along with
// the airborne state.
void FlyThrownArc(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsFinished("Jump"))
        sprite.Play("InAir", false);
    npc.Velocity = npc.V1;
    npc.V2.Y += kArcGravity;
    npc.PositionOffset.Y += npc.V2.Y * ArcFallFactor(true);
    // Lands as soon as one more step would reach the ground: at height -1.5 with a fall speed of
    // 3, -1.5 > -3 holds.
    if (npc.PositionOffset.Y > -npc.V2.Y)
    {
        Land(npc);
        npc.State = kStateWalk;
    }
}

} // namespace

void AI_Type85(Entity_NPC& npc)
{
    WearInertLook(npc);
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        npc.StateFrame = 0;
        return;
    }
    if (const RoomGrid* grid = Grid())
        npc.Position = grid->ClampPosition(npc.Position, 0.0f, 20.0f, 0.0f, 10.0f);
    // Set before the state's own routine runs, because Jump replaces it according to its animation
    // events.
    npc.SetEntityCollisionClass(npc.State == kStateAirborne ? EntityCollisionClass::None : EntityCollisionClass::All);
    if (npc.State != kStateAirborne)
        OnTheGround(npc);
    else if (Jumps(npc))
        Jump(npc);
    else
        FlyThrownArc(npc);
    // Tested after the movement in either state, so a jumper killed in the air explodes as well.
    if (npc.Type == NpcExplodingJumper && npc.IsDead())
        ExplodeLeavingCrater(npc);
}

namespace {

// Runs during static initialisation. The && chain stops at the first registration that returns
// false.
[[maybe_unused]] const bool kRegistered =
    NpcRoutineTable::Register(NpcSpider, &AI_Type85) && NpcRoutineTable::Register(NpcBigSpider, &AI_Type85) &&
    NpcRoutineTable::Register(NpcJumpingWalker, &AI_Type85) && NpcRoutineTable::Register(NpcExplodingJumper, &AI_Type85);

} // namespace
