// The slot-machine boss's walk: it steps towards the coin worth most for its distance or a
// roaming goal, kicks up dust, dashes along a line to the player, and every half second picks
// its next action by weighted chance from its anger, its minions and the coins on the floor.
#include "ai/bosses/SlotMachineBoss.h"

#include <algorithm>
#include <cmath>

#include "ai/monsters/MonsterRoutines.h"
#include "animation/ColorMod.h"
#include "audio/SFXManager.h"
#include "core/ids/EntityTypeIds.h"
#include "core/Run.h"
#include "entity/FeedbackServices.h"
#include "entity/RunRecordServices.h"
#include "Math/Directions.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/WeightedOutcomePicker.h"
#include "core/ids/EffectIds.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "Math/RNG.h"
#include "pickups/Entity_Pickup.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace SlotMachineBoss {

namespace {

// Moves the boss by one frame per call of Walk and decides what it does next. WalkDirection turns
// a coin, a goal or the dash axis into a heading, Walk turns that into a limited velocity, and
// PlayWalk shows it. A change of state is only noted in next and made at the end by ChangeState,
// so the whole call runs in the state it began with. TargetPosition depends on the state: a
// roaming goal when walking, with zero for none, an axis for the wind-up and dash, a point to aim
// at for the shot. StateFrame times the stand but counts wall contact in the dash.
bool IsStepping(const ANM2& sprite)
{
    if (sprite.MainAnimation.Data == nullptr)
        return false;
    const int32_t f = sprite.GetFrame();
    // The frames in which a foot pushes off; Walk gives a stronger push and a higher speed limit
    // during them, which makes the gait lurch.
    return (f >= 0 && f <= 4) || (f >= 14 && f <= 18) || f >= 28;
}

// The coin worth most for its distance; null without one that has landed.
Entity* BestCoin(const Entity_NPC& npc, const SlotMachineFrame& frame)
{
    Entity* best = nullptr;
    float bestScore = 100000000.0f;
    for (Entity* coin : frame.Coins)
    {
        if (coin->GetEntityCollisionClass() == EntityCollisionClass::None || coin->IsDead())
            continue;
        const float value = static_cast<float>(CoinValueOf(coin));
        // The lowest score wins: a coin of value 5 at distance 200 scores 40000 / 5 = 8000 and
        // beats one of value 1 at 100 with 10000. A value of 0 gives infinity or NaN, and neither
        // passes the comparison below.
        const float score = (coin->Position - npc.Position).LengthSquared() / value;
        if (score < bestScore)
        {
            bestScore = score;
            best = coin;
        }
    }
    return best;
}

void ChooseRoamingGoal(Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return;
    const float margin = npc.SizeMulti.X * npc.Size;
    npc.TargetPosition = grid->GetRandomPosition(margin);
    // Keeps the farthest of up to 20 draws and stops early once one beats the goal so far and lies
    // beyond 180. From 90, draws of 120, 70 and 200 end at 200.
    for (int tries = 0; tries < 20; ++tries)
    {
        const Vector2 draw = grid->GetRandomPosition(margin);
        const float distance = (draw - npc.Position).Length();
        if (distance > (npc.TargetPosition - npc.Position).Length())
        {
            npc.TargetPosition = draw;
            if (distance > 180.0f)
                break;
        }
    }
}

// The path search used as a compass: the way it would push, without the push.
Vector2 Compass(Entity_NPC& npc, const Vector2& goal)
{
    // The search acts on the boss itself, so velocity and friction are saved and put back; Walk
    // then applies its own push and limit. If the search changes nothing, the result is zero and
    // the boss idles.
    const Vector2 velocity = npc.Velocity;
    const float friction = npc.Friction;
    npc.Pathfinder.FindGridPath(goal, 1.0f, kCellStanding, true);
    const Vector2 d = UnitOrZero(npc.Velocity - velocity);
    npc.Velocity = velocity;
    npc.Friction = friction;
    return d;
}

void PlayWalk(Entity_NPC& npc, const Vector2& d, float speed)
{
    ANM2& sprite = npc.GetSprite();
    const bool walking = sprite.IsPlaying("Walking") || sprite.IsPlaying("WalkingUp") || sprite.IsPlaying("WalkingDown");
    // The position in the step carries over when the boss turns, so changing between the three
    // walking animations does not restart the stride.
    const float q = walking ? sprite.GetFramePosition() : 0.0f;
    const char* choice = "Idle";
    if (std::fabs(d.X) > std::fabs(d.Y))
    {
        choice = "Walking";
        sprite.FlipX = d.X < 0.0f;
    }
    else if (d.X != 0.0f || d.Y != 0.0f)
    {
        choice = d.Y < 0.0f ? "WalkingUp" : "WalkingDown";
    }
    // The end of a dash plays out before walking or idling may replace it.
    if (sprite.IsPlaying("DashStop"))
    {
        sprite.SetPlaybackSpeed(1.0f);
        return;
    }
    sprite.Play(choice, false);
    if (choice[0] == 'I')
    {
        sprite.SetPlaybackSpeed(1.0f);
        return;
    }
    sprite.SetFrame(q);
    sprite.SetPlaybackSpeed(speed);
}

void KickUpDust(Entity_NPC& npc)
{
    const Vector2 back = UnitOrZero(npc.Velocity) * 3.5f;
    for (int i = 0; i < 3; ++i)
    {
        // The random values are drawn one by one into locals, since C++ leaves the order of
        // evaluating arguments open.
        const float u = RandomFloat();
        const uint32_t seed = Random();
        const float angle = RandomFloat() * kTwoPi;
        Entity* dust = ActiveRoom().Spawn(EntEffect, EffectSparkle, npc.Position,
                                          Vector2(std::cos(angle), std::sin(angle)) * u - back, nullptr, 0, seed);
        if (dust == nullptr)
            continue;
        dust->Update();
        dust->GetSprite().Scale = Vector2(2.0f, 2.0f);
        dust->GetSprite().SetOffset(Vector2(0.0f, -20.0f - 40.0f * RandomFloat()));
        // In the dash TargetPosition is an axis, so a negative Y means dashing up the screen.
        if (npc.TargetPosition.Y < 0.0f)
            dust->RenderZOffset = 2000;
    }
}

// The dash ends after more than five frames against a wall.
bool DashHitsWall(Entity_NPC& npc)
{
    if (!npc.CollidesWithGrid())
    {
        npc.StateFrame = 0;
        return false;
    }
    // Counts contact frames in a row, since a frame without contact sets it back to 0; the sixth
    // ends the dash.
    npc.StateFrame += 1;
    return npc.StateFrame > 5;
}

// Whether the target stands in line with the boss; the axis to dash along in axis.
bool TargetInLine(Entity_NPC& npc, const Entity* target, Vector2& axis)
{
    // Aims up to 16 frames ahead of the target by a random share, so the boss does not always
    // judge the line the same way.
    const float u = RandomFloat();
    Vector2 p = npc.CalcTargetPosition(0.0f) + (target != nullptr ? target->Velocity : Vector2()) * (16.0f * u);
    if (const RoomGrid* grid = Grid())
        p = grid->ClampPosition(p, 20.0f, 20.0f, 20.0f, 20.0f);
    const Vector2 e = p - npc.Position;
    // Filled in even when the result is false. For a body radius of 40, an offset of (30, 200) is
    // in line because 30 is under 40, and the larger Y gives the axis.
    axis = SnapToMajorAxis(e);
    return std::fabs(e.X) < npc.Size * npc.SizeMulti.X || std::fabs(e.Y) < npc.Size * npc.SizeMulti.Y;
}

int32_t Weight(float value)
{
    return static_cast<int32_t>(value);
}

int32_t ChooseAction(Entity_NPC& npc, const SlotMachineFrame& frame, Vector2& dashAxis)
{
    const float r = frame.Rage;
    const Entity* target = npc.GetPlayerTarget();
    const Vector2 at = target != nullptr ? target->Position : npc.Position;
    const float d = (at - npc.Position).Length();
    const float e = EllipseDistance(npc, at);
    const float w = npc.SizeMulti.X * npc.Size;
    const bool calm = frame.Minions <= 1;
    const bool shootRange = d > 200.0f && d < 320.0f;
    // Enough coins on the floor make keeping the present state by far the likeliest choice, so the
    // boss goes on collecting.
    const int32_t collecting = frame.CoinValue >= 6 ? 500 : 0;
    WeightedOutcomePicker picker;
    if (npc.Variant == 0)
    {
        picker.AddOutcomeWeight(kStateSlotMachine,
                                (frame.Prizes.Count < 3 ? Weight(20.0f * r + 30.0f) : 0) + (calm ? 30 : 0));
        picker.AddOutcomeWeight(kStateWindUp, TargetInLine(npc, target, dashAxis) ? Weight(20.0f * r + 30.0f) : 0);
        picker.AddOutcomeWeight(kStateSpinOnce, e < 3.0f * npc.Size ? Weight(130.0f * r + 70.0f) : 0);
        picker.AddOutcomeWeight(kStateSpinLong, Weight(20.0f * r + 15.0f));
        picker.AddOutcomeWeight(kStateShoot, shootRange ? Weight(30.0f * r + 50.0f) : 0);
        picker.AddOutcomeWeight(kStateTantrum, Weight(20.0f * r + 20.0f) + (calm ? 30 : 0));
        // Picking the present state means no change. At Rage 0 with few minions it weighs 100 - 60
        // = 40, at Rage 1 it weighs 60 - 60 = 0, so the weight does not go negative.
        picker.AddOutcomeWeight(npc.State, Weight(100.0f - 40.0f * r) - (calm ? 60 : 0) + collecting);
    }
    else
    {
        picker.AddOutcomeWeight(kStateShoot, shootRange ? Weight(40.0f * r + 80.0f) : 0);
        picker.AddOutcomeWeight(kStateTantrum, Weight(5.0f * r + 10.0f) + (calm ? 30 : 0));
        picker.AddOutcomeWeight(npc.State, Weight(100.0f - 70.0f * r) + collecting);
        // Falls from 20 at the body's edge to 10 at 100 beyond it, while the jump below rises from
        // 10 to 50 over 400. At a gap of 100 they weigh 10 and 20.
        const int32_t smash = Weight(20.0f - 10.0f * std::clamp((d - w) / 100.0f, 0.0f, 1.0f));
        picker.AddOutcomeWeight(kStateSmash, smash);
        picker.AddOutcomeWeight(kStateTripleSmash, frame.Minions > 0 ? smash * 3 : smash);
        picker.AddOutcomeWeight(kStateJump, Weight(40.0f * std::clamp((d - w) / 400.0f, 0.0f, 1.0f) + 10.0f));
    }
    RNG rng;
    // The | 1 rules out a zero seed, from which a xorshift generator cannot move on.
    rng.SetSeed(Random() | 1u, kPickShiftIdx);
    return picker.PickOutcome(rng);
}

// The other states start unmirrored; the shot, for one, has its own left and right animations.
bool KeepsFacing(int32_t state)
{
    return state == kStateStanding || state == kStateWalking || state == kStateGuard || state == kStateSpinOnce ||
           state == kStateSpinLong || state == kStateSmash || state == kStateTripleSmash;
}

void ChangeState(Entity_NPC& npc, int32_t next, const Vector2& dashAxis)
{
    // The axis is valid here because the wind-up has weight only when TargetInLine returned true
    // and filled it.
    if (next == kStateWindUp)
        npc.TargetPosition = dashAxis;
    if (next == kStateShoot)
        npc.TargetPosition = TargetPositionOf(npc);
    npc.State = next;
    npc.StateFrame = 0;
    npc.I1 = 0;
    ANM2& sprite = npc.GetSprite();
    sprite.SetPlaybackSpeed(1.0f);
    if (!KeepsFacing(next))
        sprite.FlipX = false;
}

// Where the walk heads this frame; next becomes 3 when the roaming goal is reached.
Vector2 WalkDirection(Entity_NPC& npc, const SlotMachineFrame& frame, int32_t& next)
{
    // Standing and dashing keep this goal, whose distance is nil, so no path is searched for them.
    Vector2 goal = npc.Position;
    const Entity* coin = npc.State == kStateWalking ? BestCoin(npc, frame) : nullptr;
    if (coin != nullptr)
    {
        goal = coin->Position;
        // Forgets the roaming goal, so a new one is drawn from wherever the boss is when the coins
        // are gone.
        npc.TargetPosition = Vector2();
    }
    else if (npc.State == kStateWalking)
    {
        if (npc.TargetPosition.X == 0.0f && npc.TargetPosition.Y == 0.0f)
            ChooseRoamingGoal(npc);
        goal = npc.TargetPosition;
    }
    Vector2 d;
    if (EllipseDistance(npc, goal) > npc.Size)
    {
        d = Compass(npc, goal);
    }
    else if (coin == nullptr && npc.State == kStateWalking)
    {
        npc.TargetPosition = Vector2();
        next = kStateStanding;
    }
    if (npc.State == kStateDash)
        d = UnitOrZero(npc.TargetPosition);
    return d;
}

} // namespace

void Walk(Entity_NPC& npc, const SlotMachineFrame& frame)
{
    if (frame.Stomp1 || frame.Stomp2)
    {
        Run::ShakeScreen(5);
        PlayStomp(npc);
    }
    const float s = npc.Variant == 0 ? 1.0f : 0.6f;
    float accel = 4.0f * s;
    float multiple = 10.0f;
    if (IsStepping(npc.GetSprite()))
    {
        npc.Friction *= 0.8f;
    }
    else
    {
        accel *= 0.7f;
        multiple = 6.0f;
        npc.Friction *= 0.6f;
    }
    const float k = 1.0f + 0.7f * frame.Rage;
    // While stepping, the limit is 10 at Rage 0, 17 at Rage 1 and 30 in a dash; between steps it
    // is 6, 10.2 and 18.
    const float maxSpeed = npc.State == kStateDash ? 3.0f * multiple : k * multiple;
    int32_t next = npc.State;
    const Vector2 d = WalkDirection(npc, frame, next);
    // Guards the division. With Friction at 0.8 the first form's stepping push of 4 becomes 5.
    if (npc.Friction != 0.0f)
    {
        npc.Velocity += d * (accel / npc.Friction);
        const float speed = npc.Velocity.Length();
        if (speed > maxSpeed)
            npc.Velocity = npc.Velocity * (maxSpeed / speed);
    }
    PlayWalk(npc, d, 0.8f * k * s);
    if (npc.State == kStateDash)
    {
        KickUpDust(npc);
        if (DashHitsWall(npc))
        {
            // Cleared so that the next walk does not take the dash axis for a roaming goal.
            npc.TargetPosition = Vector2();
            npc.GetSprite().Play("DashStop", false);
            next = kStateStanding;
        }
    }
    Vector2 dashAxis;
    if (npc.State == kStateStanding || npc.State == kStateWalking)
    {
        if (npc.IsFrame(15, 0))
            next = ChooseAction(npc, frame, dashAxis);
        // Later assignments to next win: the guard over the weighted choice, and the end of the
        // stand below over both. A guard passed over that way is tested again on the next frame,
        // from walking.
        if (frame.Minions > 5)
            next = kStateGuard;
    }
    if (npc.State == kStateStanding)
    {
        npc.StateFrame += 1;
        if (npc.StateFrame > 30)
            next = kStateWalking;
    }
    if (next != npc.State)
        ChangeState(npc, next, dashAxis);
}

} // namespace SlotMachineBoss
