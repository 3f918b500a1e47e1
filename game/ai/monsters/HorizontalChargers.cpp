// The horizontal chargers: they walk after the player and, once level with it, rear up and
// dash sideways out of the room. One wraps round and digs up company; one runs back and calls
// up fast worms, and bursts when it dies.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// Both chargers walk, charge and call. The return state belongs to AI_Type225; the wrapping
// charger comes back by crossing the room's edge instead.
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateCharge = 8;
constexpr int32_t kStateReturn = 9;
constexpr int32_t kStateCall = 13;
constexpr float kDashSpeed = 25.0f;
constexpr float kReturnSpeed = 18.0f;
// How far beyond the room's edge the charger runs before it is moved to the other side.
constexpr float kWrapMargin = 160.0f;
// The returning charger turns at these lines whatever the room's size.
constexpr float kTurnRight = 800.0f;
constexpr float kTurnLeft = -200.0f;
// No charge starts until the charger's frame count is above this, even if it is already level with
// the player.
constexpr int32_t kSettleFrames = 45;
constexpr uint64_t kUnseenFlag = 0x4000;

// The sprite's flip is the sole record of the dash direction, so FlipX must be right before a
// charge starts and must not change during the dash.
float Facing(const Entity_NPC& npc)
{
    return npc.GetSprite().FlipX ? -1.0f : 1.0f;
}

// TargetPosition holds the place where the charge began. StateFrame counts wraps or turns, and the
// test needs at least one: a charger that starts at X 300 facing right is past 300 after its first
// step, yet has not come round.
bool PassedStart(const Entity_NPC& npc)
{
    if (npc.StateFrame <= 0)
        return false;
    return npc.GetSprite().FlipX ? npc.Position.X < npc.TargetPosition.X : npc.Position.X > npc.TargetPosition.X;
}

// While confused the walk holds a direction for a while instead of following the target.
Vector2 ConfusedAim(Entity_NPC& npc, const Vector2& d)
{
    const int32_t r = static_cast<int32_t>(Random() % 30);
    const int32_t frame = CurrentStepFacts().FrameCount;
    // A fresh r is drawn on each call, so the period varies between 15 and 44 frames. Index shifts
    // the timing between chargers. Hitting the grid renews the direction at once.
    const bool renew = !npc.HasEntityFlags(kUnseenFlag) && !Run::IsPaused() && (frame + npc.Index) % (r + 15) == 0;
    if (renew || npc.CollidesWithGrid())
        npc.V1 = d;
    Vector2 aim = npc.V1;
    const float lengthSquared = aim.LengthSquared();
    // Short aims are stretched to length 20, so (6, 8) becomes (12, 16). A zero aim has no
    // direction and is left alone.
    if (lengthSquared > 0.0f && lengthSquared < 400.0f)
        aim = aim.Resized(20.0f);
    return aim;
}

// The shared walk; true when the charge started.
bool WalkOrCharge(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Walk", false);
    Vector2 d = npc.CalcTargetPosition(10.0f) - npc.Position;
    if (npc.HasEntityFlags(EntityFlag::Confused))
        d = ConfusedAim(npc, d);
    npc.Friction *= 0.8f;
    // Tripling the vertical part makes the charger line up sooner, and it also narrows the level
    // check below: an offset of 6 becomes 18 and passes, while 7 becomes 21 and fails.
    if (npc.Type == NpcWrappingCharger)
        d.Y *= 3.0f;
    // The push is divided by Friction, so a lower value gives a stronger push. Zero is skipped to
    // avoid dividing by it.
    if (npc.Friction != 0.0f)
        npc.Velocity += UnitOrZero(d) / npc.Friction;
    if (npc.HasEntityFlags(kDisabled) || !(std::fabs(d.Y) < 20.0f) || npc.GetFrameCount() <= kSettleFrames)
        return false;
    sprite.SetAnimation("Charge");
    sprite.MainAnimation.Restart();
    sprite.MainAnimation.Playing = true;
    npc.PlaySound(SoundBossDash, 1.0f, 2, false, 1.0f);
    // PassedStart compares against this point to tell when the charger is back.
    npc.TargetPosition = npc.Position;
    // The side walls must not stop the dash, since it runs out of the room. The code that ends the
    // charge has to restore the Walls class.
    npc.SetGridCollisionClass(EntityGridCollisionClass::WallsY);
    npc.State = kStateCharge;
    npc.StateFrame = 0;
    npc.Velocity = Vector2();
    // AI_Type225 sets FlipX itself before it calls this function; the wrapping charger gets its
    // dash direction here.
    if (npc.Type == NpcWrappingCharger)
        sprite.FlipX = d.X < 0.0f;
    return true;
}

// The calling state ends when this animation does, so the animation is restarted from its
// beginning.
void StartCalling(Entity_NPC& npc, const char* animation)
{
    ANM2& sprite = npc.GetSprite();
    sprite.SetAnimation(animation);
    sprite.MainAnimation.Restart();
    sprite.MainAnimation.Playing = true;
    npc.State = kStateCall;
    npc.StateFrame = 0;
    npc.Velocity = Vector2();
}

// After the rearing pose it shakes and dashes.
bool Dashing(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // The shake is played again if it runs out, so the dash lasts until the position ends it.
    if (sprite.IsFinished(""))
        sprite.Play("Charge Shake", false);
    return sprite.IsPlaying("Charge Shake");
}

// Each jump to the other side raises StateFrame, which allows PassedStart to succeed. In a room
// from X 0 to 600, a charger going right past 760 reappears at -160. Without a grid nothing is
// moved or counted.
void Wrap(Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return;
    const Vector2 topLeft = grid->GetTopLeftPos();
    const Vector2 bottomRight = grid->GetBottomRightPos();
    if (npc.Velocity.X > 0.0f && npc.Position.X > bottomRight.X + kWrapMargin)
    {
        npc.Position.X = topLeft.X - kWrapMargin;
        ++npc.StateFrame;
    }
    else if (npc.Velocity.X < 0.0f && npc.Position.X < topLeft.X - kWrapMargin)
    {
        npc.Position.X = bottomRight.X + kWrapMargin;
        ++npc.StateFrame;
    }
}

void ChargeAndWrap(Entity_NPC& npc)
{
    // The velocity is rebuilt on each call, so the charger stands still until the rearing pose is
    // past frame 20.
    npc.Velocity = Vector2();
    const bool dashing = Dashing(npc);
    if (dashing || static_cast<int32_t>(std::lround(npc.GetSprite().GetFramePosition())) > 20)
        npc.Velocity.X = kDashSpeed * Facing(npc);
    // Wrapping comes before the check for the end: right after the jump the charger is on the far
    // side of its start, so the dash goes on until it crosses that point.
    Wrap(npc);
    if (PassedStart(npc))
    {
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        npc.State = kStateWalk;
    }
}

void DigUpCompany(Entity_NPC& npc)
{
    npc.Velocity = Vector2();
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsFinished(""))
    {
        npc.State = kStateWalk;
        return;
    }
    const RoomGrid* grid = Grid();
    const bool free = grid == nullptr || grid->GetGridCollisionAtPos(npc.Position) == GridCollisionClass::None;
    // The worker appears on frame 27 alone. If the cell is blocked then, the animation plays to
    // its end with nothing spawned.
    if (sprite.GetFrame() == 27 && free)
    {
        npc.PlaySound(SoundMonsterSummon, 1.0f, 2, false, 1.0f);
        Spawn(NpcLineCharger, 0, npc.Position, Vector2(), &npc);
    }
}

} // namespace

void AI_Type224(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        npc.SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
        npc.State = kStateWalk;
        npc.I1 = 30 + static_cast<int32_t>(Random() % 45);
        npc.V1 = Vector2();
        npc.SplatColor = ColorMod(0.5f, 0.1f, 0.1f, 1.0f, 0.0f, 0.1f, 0.1f);
        return;
    }
    // Set again on each update so that the class follows the Friendly flag if it changes.
    npc.SetEntityCollisionClass(npc.HasEntityFlags(EntityFlag::Friendly) ? EntityCollisionClass::All
                                                                         : EntityCollisionClass::PlayerObjects);
    if (npc.State == kStateWalk)
    {
        // The countdown is reached only when no charge began and the charger is not disabled, so
        // it pauses otherwise. A value of 30 calls on the 32nd such update.
        if (!WalkOrCharge(npc) && !npc.HasEntityFlags(kDisabled) && npc.I1-- < 0)
        {
            npc.I1 = 30 + static_cast<int32_t>(Random() % 45);
            StartCalling(npc, "Spawn");
        }
        // Zero velocity leaves the flip alone. That matters when a charge has just begun:
        // WalkOrCharge cleared the velocity and set FlipX for the dash.
        if (npc.Velocity.X < 0.0f)
            npc.GetSprite().FlipX = true;
        else if (npc.Velocity.X > 0.0f)
            npc.GetSprite().FlipX = false;
    }
    else if (npc.State == kStateCharge)
    {
        ChargeAndWrap(npc);
    }
    else if (npc.State == kStateCall)
    {
        DigUpCompany(npc);
    }
}

void AI_Type225(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        npc.State = kStateWalk;
        npc.V1 = Vector2();
        npc.SplatColor = ColorMod(0.1f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    ANM2& sprite = npc.GetSprite();
    if (npc.State == kStateWalk)
    {
        const Vector2 d = npc.CalcTargetPosition(10.0f) - npc.Position;
        // Must come before WalkOrCharge, which does not set the flip for this type; a charge
        // started there dashes the way the sprite faces.
        sprite.FlipX = d.X < 0.0f;
        // One chance in 120 per update, with fewer than eight enemies alive.
        if (!WalkOrCharge(npc) && !npc.HasEntityFlags(kDisabled) && Random() % 120 == 0 && npc.GetAliveEnemyCount() < 8)
            StartCalling(npc, "Summon");
    }
    else if (npc.State == kStateCharge)
    {
        // X is left alone because WalkOrCharge cleared it; it stays zero until Dashing reports the
        // shake.
        npc.Velocity.Y = 0.0f;
        if (Dashing(npc))
            npc.Velocity.X = kDashSpeed * Facing(npc);
        const bool outRight = npc.Velocity.X > 0.0f && npc.Position.X > kTurnRight;
        const bool outLeft = npc.Velocity.X < 0.0f && npc.Position.X < kTurnLeft;
        if (outRight || outLeft)
        {
            npc.State = kStateReturn;
            // Counting the turn lets PassedStart succeed, and the flip below reverses both the run
            // and that comparison. A dash right from X 300 turns beyond 800 and ends once X is
            // below 300.
            ++npc.StateFrame;
            sprite.FlipX = !sprite.FlipX;
        }
    }
    else if (npc.State == kStateReturn)
    {
        npc.Velocity = Vector2(kReturnSpeed * Facing(npc), 0.0f);
        if (PassedStart(npc))
        {
            npc.State = kStateWalk;
            npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        }
    }
    else if (npc.State == kStateCall)
    {
        if (sprite.IsFinished(""))
        {
            npc.State = kStateWalk;
            npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        }
        else if (sprite.MainAnimation.IsEventTriggered("Summon"))
        {
            npc.PlaySound(SoundMonsterSummon, 1.0f, 2, false, 1.0f);
            Spawn(NpcFastChargingWorm, 0, npc.Position + RandomVector() * 20.0f, Vector2(), &npc);
        }
    }
    // Checked after the state branches, so the burst happens whichever of them ran.
    if (npc.IsDead())
        ExplodeLeavingCrater(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcWrappingCharger, &AI_Type224) &&
                                          NpcRoutineTable::Register(NpcReturningCharger, &AI_Type225);

} // namespace
