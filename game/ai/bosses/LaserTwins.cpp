// Twins that fight as a pair: the one placed in the room brings its twin along and leads. Both
// jump to opposite walls and fire lasers that meet between them, both roll at the target, or both
// summon; a roll may end in a laser, a sweeping laser or a burst of shots. A twin whose partner is
// gone or far healthier turns red, hits harder and rolls faster.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "entity/VectorDirection.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// The order of these values matters: AI_Type410 treats the range from kStateDuel to kStateBurst as
// the attacks that set their own facing, so a new state placed inside it would stop being turned
// toward the target.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateJump = 6;
constexpr int32_t kStateLand = 7;
constexpr int32_t kStateRoll = 8;
constexpr int32_t kStateDuel = 9;
constexpr int32_t kStateLaser = 10;
constexpr int32_t kStateSweep = 11;
constexpr int32_t kStateBurst = 12;
constexpr int32_t kStateSummonWalker = 13;
constexpr int32_t kStateSummonShooter = 14;
// Start value of the rage countdown kept in I2.
constexpr int32_t kRageFrames = 120;
// Difference in hit points, not a distance.
constexpr float kRageGap = 300.0f;
constexpr float kLoopDamageFactor = 1.5f;
constexpr uint64_t kStunned = static_cast<uint64_t>(EntityFlag::Confused) | static_cast<uint64_t>(EntityFlag::Feared) |
                              static_cast<uint64_t>(EntityFlag::Shrunk);
// These index kLaserLooks and kSweepBounds and feed LaserAngle; down is the bare value 3.
constexpr int32_t kDirLeft = 0;
constexpr int32_t kDirUp = 1;
constexpr int32_t kDirRight = 2;

// One row per direction. Left and right share the side animations, which FaceForAttack mirrors for
// left.
struct LaserLook
{
    const char* Start;
    const char* Loop;
    const char* End;
    Vector2 Offset;
};

// Left, up, right and down.
const LaserLook kLaserLooks[4] = {
    {"LaserStartSide", "LaserLoopSide", "LaserEndSide", Vector2(-35.0f, -30.0f)},
    {"LaserStartUp", "LaserLoopUp", "LaserEndUp", Vector2(0.0f, -30.0f)},
    {"LaserStartSide", "LaserLoopSide", "LaserEndSide", Vector2(35.0f, -30.0f)},
    {"LaserStartDown", "LaserLoopDown", "LaserEndDown", Vector2(0.0f, -30.0f)},
};

// The sweep's turn back toward the facing: the angle (in [0, 360)) from which it turns the
// negative way (2) and up to which it turns the positive way (3), by direction.
struct SweepBounds
{
    float TurnDownFrom;
    float TurnUpTo;
};

bool IsStunned(const Entity& entity)
{
    return entity.HasEntityFlags(kStunned);
}

bool IsEnraged(const Entity_NPC& npc)
{
    return npc.I2 > 0;
}

// True for the twin that was spawned by another of its type, as long as the link to its partner
// lasts. Once the partner is gone, the survivor rolls and leaves creep like a leader.
bool IsCopy(const Entity_NPC& npc)
{
    return npc.SpawnerType == npc.Type && npc.GetChild() != nullptr;
}

bool PartnerAvailable(const Entity_NPC& npc)
{
    const Entity* partner = npc.GetChild();
    return partner != nullptr && !IsStunned(*partner);
}

Entity_NPC* Partner(const Entity_NPC& npc)
{
    return Entity_NPC::From(npc.GetChild());
}

// The clamp keeps the result usable as an index into the four-row tables whatever ToDirection
// returns.
int32_t Direction(const Vector2& v)
{
    return std::clamp(Vector::ToDirection(v), 0, 3);
}

// Turns a direction into degrees in (-180, 180]: left gives 180, up 270 and so -90, right 360 and
// so 0, down 450 and so 90.
float LaserAngle(int32_t d)
{
    float angle = static_cast<float>(d) * 90.0f + 180.0f;
    while (angle > 180.0f)
        angle -= 360.0f;
    return angle;
}

void PlayNpc(const Entity_NPC& npc, int32_t sound)
{
    npc.PlaySound(sound, 1.0f, 2, false, 1.0f);
}

void ScaleFrameDamage(Entity_NPC& npc, float factor)
{
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
        npc.SetPendingDamageAmount(i, hits[i].Amount * factor);
}

// Its own summons' lasers never hurt a twin.
void IgnoreShooterHits(Entity_NPC& npc)
{
    // Hits are set to zero rather than removed, so the indices stay valid during the loop, and a
    // later ScaleFrameDamage leaves them at zero.
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
        if (hits[i].Source.Type == NpcAxisLaserShooter)
            npc.SetPendingDamageAmount(i, 0.0f);
}

void BackToIdle(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    npc.I1 = 0;
    npc.StateFrame = 0;
}

// Ends a shared action for both twins at once. Whichever finishes first pulls the other to idle,
// even if that one is still rolling or in the middle of an animation.
void BackToIdleWithPartner(Entity_NPC& npc)
{
    BackToIdle(npc);
    if (Entity_NPC* partner = Partner(npc))
        BackToIdle(*partner);
}

void SpawnTwin(Entity_NPC& npc)
{
    const float a = RandomFloat() * 360.0f;
    auto* twin = Entity_NPC::From(ActiveRoom().Spawn(npc.Type, npc.Variant,
                                                               npc.Position + Vector2::FromAngle(a) * 40.0f,
                                                               npc.Velocity, &npc, npc.SubType, Random()));
    if (twin == nullptr || npc.Type != NpcLaserTwin)
        return;
    // The link must run both ways, because each twin finds the other through its own child
    // pointer; without it they would act as loners and count as enraged.
    npc.SetChild(twin);
    twin->SetChild(&npc);
}

void SetUp(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    npc.StateFrame = 0;
    npc.SizeMulti = Vector2(1.2f, 0.5f);
    npc.SplatColor = ColorMod(0.0392f, 0.3137f, 0.0392f, 1.0f, 0.3922f, 0.3922f, 0.3137f);
    // Needed although nothing has raged yet: AI_Type410 has already added 1 in this very update if
    // no partner was linked.
    npc.I2 = 0;
    // The spawned twin has its own type as spawner, so it skips this step; otherwise each twin
    // would bring another without end.
    if (npc.SpawnerType != npc.Type)
        SpawnTwin(npc);
}

// Runs in each update after set-up, so colour and contact damage return to normal as soon as I2
// has run out.
void ShowRage(Entity_NPC& npc)
{
    if (IsEnraged(npc))
    {
        npc.GetSprite().SetColor(ColorMod(1.0f, 0.3f, 0.3f, 1.0f, 0.0f, 0.0f, 0.0f));
        npc.CollisionDamage = 1.5f;
    }
    else
    {
        npc.GetSprite().SetColor(npc.BaseColor);
        npc.CollisionDamage = 1.0f;
    }
}

// Undoes the collision settings Jump uses in flight, so states that can follow a jump call this
// first.
void Stand(Entity_NPC& npc)
{
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
}

// Sends npc to the left or top wall and its twin to the one opposite, level with where the target
// will be ten updates ahead. In a room from X 60 to 580 with the goal at Y 280, they head for (60,
// 280) and (580, 280) before clamping.
void ChooseJump(Entity_NPC& npc, Entity_NPC& twin)
{
    const Entity* target = npc.GetPlayerTarget();
    Vector2 goal = npc.CalcTargetPosition(0.0f) + (target != nullptr ? target->Velocity * 10.0f : Vector2());
    const bool acrossX = (Random() & 1u) != 0;
    const Vector2 topLeft = RoomTopLeft();
    const Vector2 bottomRight = RoomBottomRight();
    if (acrossX)
        goal.X = topLeft.X;
    else
        goal.Y = topLeft.Y;
    npc.TargetPosition = ClampIntoRoom(goal, npc.Size);
    npc.State = kStateJump;
    // V1.X is the blend weight Jump builds up; one left over from an earlier jump would make the
    // twin snap to the wall.
    npc.V1.X = 0.0f;
    npc.I1 = 0;
    // Starting from the clamped goal keeps the other coordinate equal, so the duel's beams line
    // up.
    Vector2 opposite = npc.TargetPosition;
    if (acrossX)
        opposite.X = bottomRight.X;
    else
        opposite.Y = bottomRight.Y;
    twin.State = kStateJump;
    twin.I1 = 0;
    twin.V1.X = 0.0f;
    twin.TargetPosition = ClampIntoRoom(opposite, npc.Size);
}

void ChooseSummon(Entity_NPC& npc)
{
    // Counts living enemies that are not bosses; a negative boss count is read as zero so that it
    // can't inflate the result.
    const int32_t others = AliveEnemies(npc) - std::max(ActiveRoom().RoomAliveBossCount(), 0);
    if (others >= 2)
        return;
    // One in three gives the walker. The partner copies the choice, so a pair makes two minions of
    // the same kind. With two others alive the function returns earlier, the twin stays idle and
    // may choose again on a later update.
    npc.State = Random() % 3 == 0 ? kStateSummonWalker : kStateSummonShooter;
    if (Entity_NPC* twin = Partner(npc); twin != nullptr && PartnerAvailable(npc))
        twin->State = npc.State;
}

// Picks an action for both twins: below 35 a jump, below 85 a roll, otherwise a summon. Without an
// available partner the jump's share falls to the roll, making it 85 in 100 instead of 50.
void Choose(Entity_NPC& npc)
{
    const int32_t r = static_cast<int32_t>(Random() % 100);
    Entity_NPC* twin = Partner(npc);
    const bool available = twin != nullptr && PartnerAvailable(npc);
    if (r < 35 && available)
    {
        ChooseJump(npc, *twin);
    }
    else if (r < 85)
    {
        PlayNpc(npc, SoundHeavyRoll);
        npc.State = kStateRoll;
        npc.I1 = 0;
        if (available)
        {
            twin->State = kStateRoll;
            twin->I1 = 0;
        }
    }
    else
    {
        ChooseSummon(npc);
    }
}

void Idle(Entity_NPC& npc)
{
    npc.GetSprite().Play("Idle", false);
    Stand(npc);
    const int32_t waited = npc.StateFrame++;
    // A spawned twin with a living partner makes no choice of its own; its state is written by the
    // leader. Once alone, it leads itself.
    const bool leads = npc.SpawnerType != npc.Type || npc.GetChild() == nullptr;
    // After more than 20 idle updates there is a one in five chance per update. A stunned leader
    // holds back the choice for both.
    if (waited > 20 && Random() % 5 == 0 && leads && !IsStunned(npc))
        Choose(npc);
}

// I1 counts the steps: 0 starts the take-off, 1 waits for it to finish, 2 loops until the twin is
// within about 1.4 units of its goal.
void Jump(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.I1 == 0)
    {
        sprite.Play("Jumping", false);
        npc.I1 = 1;
    }
    else if (npc.I1 == 1 && sprite.IsFinished(""))
    {
        sprite.Play("JumpLoop", false);
        npc.I1 = 2;
    }
    else if (npc.I1 == 2 && npc.Position.DistanceSquared(npc.TargetPosition) < 2.0f)
    {
        // Land counts its own steps in the same field, from 0.
        npc.I1 = 0;
        npc.State = kStateLand;
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        return;
    }
    if (sprite.IsEventTriggered("Jump"))
        PlayNpc(npc, SoundBloodSpurt);
    // The glide begins with the take-off's Jump event; the test on I1 keeps it going after the
    // animation has changed to the loop.
    if (npc.I1 >= 2 || sprite.WasEventTriggered("Jump"))
    {
        // The weight grows by 0.02 and applies to what is left of the way, so the twin speeds up
        // at first: a gap of 400 becomes 392, then about 376, then about 354. After some 50
        // updates the weight reaches 1 and puts it exactly on the goal, which guarantees that the
        // arrival test passes.
        npc.V1.X = std::min(npc.V1.X + 0.02f, 1.0f);
        npc.Position = npc.TargetPosition * npc.V1.X + npc.Position * (1.0f - npc.V1.X);
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    }
}

// I1 goes from starting the landing (0) through playing it (1) to ready (2). A ready twin waits
// until its partner's I1 is 2 as well, and the first to see that moves both into the duel; a twin
// alone goes back to idle.
void Land(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    Stand(npc);
    if (npc.I1 == 0)
    {
        sprite.Play("Landing", false);
        npc.I1 = 1;
        return;
    }
    if (npc.I1 == 1)
    {
        if (sprite.IsEventTriggered("Landed"))
            PlayNpc(npc, SoundHopLand);
        if (sprite.IsFinished(""))
            npc.I1 = 2;
        return;
    }
    if (!sprite.IsFinished(""))
        return;
    Entity_NPC* twin = Partner(npc);
    if (twin == nullptr)
    {
        BackToIdle(npc);
    }
    else if (twin->I1 == 2)
    {
        for (Entity_NPC* one : {&npc, twin})
        {
            // LaserSteps uses I1 as its step counter too and must begin at 0.
            one->I1 = 0;
            one->State = kStateDuel;
        }
    }
}

void Trail(Entity_NPC& npc)
{
    const int32_t variant = IsCopy(npc) ? static_cast<int32_t>(EffectSlipperyCreep) : static_cast<int32_t>(EffectGreenCreep);
    if (Entity* trail = Spawn(EntEffect, variant, npc.Position, Vector2(), &npc))
    {
        trail->GetSprite().Scale = Vector2(2.0f, 2.0f);
        trail->SetTimeout(5);
        trail->Update();
    }
}

// Called in each update once Roll has set I1 to 2, 3 or 4, which stand for the laser, the sweep
// and the burst. Nothing is decided until the taunt has finished, and a twin stunned by then sends
// both back to idle.
void EndRollInTaunt(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Taunt", false);
    if (!sprite.IsFinished(""))
        return;
    if (IsStunned(npc))
    {
        BackToIdleWithPartner(npc);
        return;
    }
    const Entity* target = npc.GetPlayerTarget();
    npc.State = npc.I1 == 2 ? kStateLaser : (npc.I1 == 3 ? kStateSweep : kStateBurst);
    npc.I1 = 0;
    npc.StateFrame = 0;
    // Here TargetPosition holds an offset from the twin, not a place in the room as it does for
    // Jump. The attacks read their direction from it, so it stays fixed however the target moves;
    // with no target it is zero.
    npc.TargetPosition = (target != nullptr ? target->Position : npc.Position) - npc.Position;
}

void Roll(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    const float speed = IsEnraged(npc) ? 24.0f : 16.0f;
    if (npc.I1 == 0)
    {
        sprite.Play("RollStart", false);
        if (!sprite.IsFinished(""))
            return;
        npc.I1 = 1;
        npc.Velocity += UnitOrZero(TargetPositionOf(npc) - npc.Position) * speed;
        npc.StateFrame = 0;
        // The spawned twin sets off the opposite way, so the pair doesn't roll along the same
        // line.
        if (IsCopy(npc))
            npc.Velocity = npc.Velocity * -1.0f;
        return;
    }
    if (npc.I1 >= 2)
    {
        EndRollInTaunt(npc);
        return;
    }
    if (sprite.GetFrame() % 3 == 0)
        Trail(npc);
    sprite.Play("RollLoop", false);
    // Restores full speed in each update, so slowing has no lasting effect and a bounce changes
    // just the heading. A velocity of zero has no heading to normalise.
    if (npc.Velocity.LengthSquared() > 0.0f)
        npc.Velocity = npc.Velocity.Normalized() * speed;
    const Entity_NPC* twin = Partner(npc);
    // Time counts only while the partner is in the same step. Once one twin has started its taunt,
    // the other rolls on without ending its own roll, until the attack finishes and
    // BackToIdleWithPartner stops both.
    if (twin != nullptr && !(twin->State == kStateRoll && twin->I1 == 1))
        return;
    const int32_t rolled = npc.StateFrame++;
    // Past 65 counted updates, or at once when stunned, the roll ends with a chance of one in 35
    // per update, and only on the room's screen.
    if ((rolled > 65 || IsStunned(npc)) && Random() % 35 == 0 && ActiveRoom().IsOnRoomScreen(npc.Position))
    {
        const uint32_t q = Random() % 100;
        // Of 100 values, 0 to 59 give the laser, 60 to 69 the sweep and 70 to 99 the burst.
        npc.I1 = q < 60 ? 2 : (q < 70 ? 3 : 4);
    }
}

Entity_Laser* FireLaser(Entity_NPC& npc, int32_t d, int32_t timeout)
{
    Entity_Laser* laser = ShootAngle(LaserWideBeam, npc.Position, LaserAngle(d), timeout, kLaserLooks[d].Offset, &npc);
    if (laser == nullptr)
        return nullptr;
    laser->DepthOffset = d == kDirUp ? -10.0f : 3000.0f;
    return laser;
}

// Finds the beam that the attack stored as the entity reference. A null result is how both laser
// attacks learn that the beam is over.
Entity_Laser* HeldLaser(const Entity_NPC& npc)
{
    return Entity_Laser::From(npc.GetEntityRef());
}

// AI_Type410 leaves FlipX alone during the attacks, so the value set here stands.
void FaceForAttack(Entity_NPC& npc, int32_t d)
{
    npc.GetSprite().FlipX = d == kDirLeft;
    Stand(npc);
}

// The steps every laser shares: the start, the beam (made by fire), the wait while it lasts and
// the end; true on the frame the end animation finished.
template <typename Fire>
bool LaserSteps(Entity_NPC& npc, int32_t d, Fire fire)
{
    ANM2& sprite = npc.GetSprite();
    const LaserLook& look = kLaserLooks[d];
    // Hits taken while the beam is being made or lasts count for half as much again: 10 becomes
    // 15.
    if (npc.I1 == 1 || npc.I1 == 2)
        ScaleFrameDamage(npc, kLoopDamageFactor);
    if (npc.I1 == 0)
    {
        sprite.Play(look.Start, false);
        if (sprite.IsFinished(""))
            npc.I1 = 1;
    }
    else if (npc.I1 == 1)
    {
        sprite.Play(look.Loop, false);
        Entity_Laser* laser = fire();
        // A failed shot stores null, so the next update finds no beam and goes on to the end
        // animation instead of waiting forever.
        npc.SetEntityRef(laser);
        if (laser != nullptr)
            laser->Update();
        npc.I1 = 2;
    }
    else if (npc.I1 == 2)
    {
        if (HeldLaser(npc) == nullptr)
            npc.I1 = 3;
    }
    else
    {
        sprite.Play(look.End, false);
        return sprite.IsFinished("");
    }
    return false;
}

void StraightLaser(Entity_NPC& npc)
{
    const int32_t d = Direction(npc.TargetPosition);
    FaceForAttack(npc, d);
    if (LaserSteps(npc, d, [&npc, d] { return FireLaser(npc, d, 30); }))
        BackToIdleWithPartner(npc);
}

// Each pair lies 30 degrees to either side of the facing: left is 180 and so 150 to 210, up is 270
// and so 240 to 300.
const SweepBounds kSweepBounds[4] = {{210.0f, 150.0f}, {300.0f, 240.0f}, {30.0f, 330.0f}, {120.0f, 60.0f}};

int32_t SweepWay(int32_t d, float angle, int32_t way)
{
    const SweepBounds& b = kSweepBounds[d];
    // Facing right, the arc crosses 0, so plain comparisons fail: 30 up to 180 counts as past one
    // edge, 180 to 330 as past the other, and the remainder keeps its way.
    if (d == kDirRight)
    {
        if (angle >= b.TurnDownFrom && angle < 180.0f)
            return 2;
        if (angle >= 180.0f && angle <= b.TurnUpTo)
            return 3;
        return way;
    }
    if (angle >= b.TurnDownFrom)
        return 2;
    if (angle <= b.TurnUpTo)
        return 3;
    return way;
}

// Works in [0, 360) to match the bounds, then goes back to at most 180 for the laser. Facing up at
// -62 with way 3, the angle is 298 and becomes 300, stored as -60; the next update reads 300,
// switches to way 2 and returns to -62.
void TurnSweep(Entity_NPC& npc, int32_t d, Entity_Laser& laser)
{
    float angle = std::fmod(laser.AngleDegrees, 360.0f);
    if (angle < 0.0f)
        angle += 360.0f;
    // I1 is both the step and the turning way, so it must stay 2 or 3 while the beam lasts.
    npc.I1 = SweepWay(d, angle, npc.I1);
    angle += npc.I1 == 2 ? -2.0f : 2.0f;
    if (angle > 180.0f)
        angle -= 360.0f;
    laser.SetAngle(angle);
}

// Unlike LaserSteps, I1 has two beam steps: 0 plays the start, 1 fires, 2 and 3 sweep in opposite
// ways, and 4 plays the end.
void SweepingLaser(Entity_NPC& npc)
{
    const int32_t d = Direction(npc.TargetPosition);
    FaceForAttack(npc, d);
    ANM2& sprite = npc.GetSprite();
    if (npc.I1 == 2 || npc.I1 == 3)
    {
        ScaleFrameDamage(npc, kLoopDamageFactor);
        if (Entity_Laser* laser = HeldLaser(npc))
            TurnSweep(npc, d, *laser);
        else
            npc.I1 = 4;
        return;
    }
    if (npc.I1 >= 4)
    {
        sprite.Play(kLaserLooks[d].End, false);
        if (sprite.IsFinished(""))
            BackToIdleWithPartner(npc);
        return;
    }
    if (npc.I1 == 0)
    {
        sprite.Play(kLaserLooks[d].Start, false);
        if (sprite.IsFinished(""))
            npc.I1 = 1;
        return;
    }
    ScaleFrameDamage(npc, kLoopDamageFactor);
    sprite.Play(kLaserLooks[d].Loop, false);
    Entity_Laser* laser = FireLaser(npc, d, 60);
    npc.SetEntityRef(laser);
    if (laser != nullptr)
        laser->Update();
    // The first turn goes either way with equal chance.
    npc.I1 = 2 + static_cast<int32_t>(Random() & 1u);
}

// Aims at the partner if there is one, otherwise at the nearest player, and failing that at the
// twin itself, which gives a gap of zero and so an upward beam.
Vector2 DuelAim(Entity_NPC& npc)
{
    if (const Entity* twin = npc.GetChild())
        return twin->Position;
    const Entity* player = NearestPlayer(npc.Position);
    return player != nullptr ? player->Position : npc.Position;
}

// The beam reaches half the gap the two side beams (157) or upright beams (87) leave, so the two
// meet between the twins; a beam never shrinks to nothing, which the laser would read as endless.
float DuelReach(const Entity_NPC& npc, const Vector2& gap, bool side)
{
    if (npc.GetChild() == nullptr)
        return 57.0f;
    // Twins 557 apart side by side get (557 - 157) / 2 = 200 each; at 100 apart the result is
    // negative and becomes 1.
    const float reach = side ? (std::fabs(gap.X) - 157.0f) * 0.5f : (std::fabs(gap.Y) - 87.0f) * 0.5f;
    return std::max(reach, 1.0f);
}

void Duel(Entity_NPC& npc)
{
    const Vector2 gap = DuelAim(npc) - npc.Position;
    const bool side = std::fabs(gap.X) > std::fabs(gap.Y);
    const int32_t d = side ? (gap.X > 0.0f ? kDirRight : kDirLeft) : (gap.Y > 0.0f ? 3 : kDirUp);
    FaceForAttack(npc, d);
    const auto fire = [&npc, d, &gap, side] {
        Entity_Laser* laser = FireLaser(npc, d, 15);
        if (laser != nullptr)
            laser->SetMaxDistance(DuelReach(npc, gap, side));
        return laser;
    };
    // Only this twin goes idle, since the partner runs its own duel and ends it itself.
    if (LaserSteps(npc, d, fire))
        BackToIdle(npc);
}

void FireBurstShot(Entity_NPC& npc, int32_t d, int32_t mode)
{
    const float speed = IsEnraged(npc) ? 8.0f : 6.0f;
    const Vector2 velocity = Vector2::FromAngle(LaserAngle(d)) * speed;
    Entity_NPC::ProjectileParams params;
    params.DepthOffset = d == kDirUp ? -10.0f : 3000.0f;
    PlayNpc(npc, SoundChampionShot);
    const float x = d == kDirLeft ? -30.0f : (d == kDirRight ? 30.0f : 0.0f);
    npc.FireProjectiles(npc.Position + Vector2(x, -15.0f), velocity, mode, params);
}

void Burst(Entity_NPC& npc)
{
    const int32_t d = Direction(npc.TargetPosition);
    FaceForAttack(npc, d);
    ANM2& sprite = npc.GetSprite();
    if (npc.I1 == 0)
    {
        sprite.Play(kLaserLooks[d].Start, false);
        if (!sprite.IsFinished(""))
            return;
        PlayNpc(npc, SoundBossBurst);
        npc.I1 = 1;
        // Rolled once per burst and kept in V1.X, so the firing mode stays the same from the first
        // shot to the last.
        npc.V1.X = static_cast<float>(Random() % 100);
        return;
    }
    if (npc.I1 == 1)
    {
        npc.StateFrame += 1;
        const float roll = npc.V1.X;
        // The period is 9, 8 or 7 updates when calm and 7, 6 or 5 when enraged. A calm twin with a
        // roll of 50 fires at frames 8, 16 and 24; an enraged one with 80 fires at 5, 10 and so on
        // up to 30, six shots in all. The count relies on StateFrame having been cleared when the
        // taunt ended.
        const int32_t period = (IsEnraged(npc) ? 5 : 7) + (roll < 33.0f ? 2 : (roll < 66.0f ? 1 : 0));
        const int32_t mode = roll < 33.0f ? 1 : (roll < 66.0f ? 3 : 4);
        if (npc.StateFrame % period == 0)
            FireBurstShot(npc, d, mode);
        if (npc.StateFrame > 30)
            npc.I1 = 2;
        return;
    }
    sprite.Play(kLaserLooks[d].End, false);
    if (sprite.IsFinished(""))
        BackToIdleWithPartner(npc);
}

void Puff(Entity_NPC& npc, bool first)
{
    const float s = 0.5f + 0.5f * RandomFloat();
    const Vector2 at = npc.Position + Vector2(0.0f, first ? 20.0f : 20.0f * RandomFloat());
    Entity* puff = Spawn(EntEffect, EffectBloodSplat, at, Vector2(), &npc);
    if (puff == nullptr)
        return;
    puff->GetSprite().Scale = Vector2(s, s);
    puff->SetColor(ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.42f, 0.43f, 0.35f), -1, 255, false, true);
    puff->Update();
}

// The minion appears on the animation's Shoot event, not at its start. Each twin returns to idle
// by itself, without touching its partner.
void Summon(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    Stand(npc);
    sprite.Play("Attack1", false);
    if (sprite.IsEventTriggered("Shoot"))
    {
        const int32_t type = npc.State == kStateSummonWalker ? NpcFaintTetheredWalker : NpcAxisLaserShooter;
        if (Entity* minion = Spawn(type, 0, npc.Position + Vector2(0.0f, 20.0f), Vector2(0.0f, 5.0f), &npc))
            minion->Update();
        PlayNpc(npc, SoundSkinPull);
        // Gives two to four puffs; the first sits at the full 20 units below, the others at a
        // random height within that.
        const uint32_t puffs = Random() % 3 + 2;
        for (uint32_t i = 0; i < puffs; ++i)
            Puff(npc, i == 0);
    }
    if (sprite.IsFinished("Attack1"))
    {
        npc.State = kStateIdle;
        npc.StateFrame = 0;
    }
}

void RunState(Entity_NPC& npc)
{
    switch (npc.State)
    {
    case kStateIdle: Idle(npc); break;
    case kStateJump: Jump(npc); break;
    case kStateLand: Land(npc); break;
    case kStateRoll: Roll(npc); break;
    case kStateDuel: Duel(npc); break;
    case kStateLaser: StraightLaser(npc); break;
    case kStateSweep: SweepingLaser(npc); break;
    case kStateBurst: Burst(npc); break;
    case kStateSummonWalker:
    case kStateSummonShooter: Summon(npc); break;
    default: break;
    }
}

} // namespace

void AI_Type410(Entity_NPC& npc)
{
    // A twin alone gains 1 here and loses it at the end, so I2 is above zero whenever its state
    // runs and the rage lasts. With a partner, the twin that is ahead by more than 300 hit points
    // is set to 120, and stays enraged for 119 more updates once the gap closes.
    if (const Entity* twin = npc.GetChild(); twin == nullptr)
        npc.I2 += 1;
    else if (npc.HitPoints - twin->HitPoints > kRageGap)
        npc.I2 = kRageFrames;
    // Comes before RunState, so the shooters' hits are already zero when the laser attacks scale
    // the pending damage.
    IgnoreShooterHits(npc);
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    ShowRage(npc);
    RunState(npc);
    const Entity* target = npc.GetPlayerTarget();
    // Outside the attacks the twin faces its target. The state is read after RunState, so an
    // attack chosen in this update already keeps its own facing.
    if ((npc.State < kStateDuel || npc.State > kStateBurst) && target != nullptr)
        npc.GetSprite().FlipX = target->Position.X < npc.Position.X;
    npc.Friction *= 0.5f;
    if (npc.I2 > 0)
        npc.I2 -= 1;
}

namespace {

// Registration happens as a side effect of initialising this constant, before any code asks for
// its value.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcLaserTwin, &AI_Type410);

} // namespace
