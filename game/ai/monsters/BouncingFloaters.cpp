// Bouncing floaters: they drift diagonally at a constant push and rebound from the walls. One
// shrinks and sheds gnats as it is hurt and leaves a burster behind; the others float and shoot
// up or down (a volley, a short beam, a homing volley).
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/AnmFrame.h"
#include "animation/AnmLayerState.h"
#include "animation/ColorMod.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityConfig.h"
#include "weapons/Entity_Laser.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "entity/NpcRoutineTable.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// A single routine drives four NPC types, branching on Type where they differ. After a set-up
// update, each update either takes reactions to lost health or pays them out, then rolls for a
// rare extra action, lets a finished animation fall back to floating, fires on the animation's
// event and adds the drift. V1.X counts the reactions taken and V1.Y those already paid for, so
// the gap between them is the debt that Shed works off. StateFrame counts updates since the last
// return to rest and times that payment. TargetPosition holds an aiming offset here, not a place.
constexpr int32_t kStateFloat = 4;
constexpr float kPi = 3.14159265f;
constexpr float kRadiansToDegrees = 180.0f / kPi;
constexpr int32_t kShedFrame = 8;
constexpr int32_t kMaxEnemiesToShed = 7;
constexpr int32_t kMaxEnemiesForGuard = 9;
constexpr float kFleeReach = 80.0f;
// Whatever keeps a floater from starting a shot: shrink, fear or confusion.
constexpr uint64_t kNoShot = kDisabled;
constexpr uint64_t kFlees = kFearOrShrink;
// Every reaction scales the shedder down by four tenths of its lost share.
constexpr float kShrinkPerLoss = 4.0f;

bool IsShedder(const Entity_NPC& npc)
{
    return npc.Type == NpcShrinkingBouncer;
}

// The share of its health the floater has lost, a tenth a unit; none without a maximum.
float LostShare(const Entity_NPC& npc)
{
    if (npc.MaxHitPoints <= 0.0f)
        return 0.0f;
    // Half the health gone gives 0.05 and all of it 0.1. React multiplies this by 100, for 5 or 10
    // reactions, while Shrink takes four times it off the size, leaving 0.8 or 0.6 of the full
    // scale.
    return (1.0f - npc.HitPoints / npc.MaxHitPoints) * 0.1f;
}

Vector2 RandomUnit()
{
    const float angle = RandomFloat() * 2.0f * kPi;
    return Vector2(std::cos(angle), std::sin(angle));
}

// Two separate random angles, one for each axis.
Vector2 RandomScatter(float speed)
{
    // Because the angles are independent, the length varies too: a speed of 10 gives anything from
    // 0 to about 14.
    const float a1 = RandomFloat() * 2.0f * kPi;
    const float a2 = RandomFloat() * 2.0f * kPi;
    return Vector2(speed * std::cos(a1), speed * std::sin(a2));
}

void PlayShot(Entity_NPC& npc, const Vector2& d)
{
    npc.GetSprite().Play(d.Y < 0.0f ? "ShootUp" : "ShootDown", false);
    // The offset to the target is frozen as the animation starts. Shoot reads it back when the
    // event comes, so a beam goes where the target was then, not where it has moved since.
    npc.TargetPosition = d;
}

void Shrink(Entity_NPC& npc, float share)
{
    // Worked out from the full size and the present loss, not from the last scale, so repeated
    // reactions do not compound.
    const float k = 1.0f - kShrinkPerLoss * share;
    const EntityConfig::Entity* config = npc.GetConfig();
    npc.ShadowSize = (config != nullptr ? config->ShadowSize : 0.0f) * k;
    ANM2& sprite = npc.GetSprite();
    if (AnmLayerState* layer = sprite.GetLayer(1))
        layer->Scale = Vector2(k, k);
    else
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.GetFilename().c_str(), 1);
    sprite.Play("Attack", false);
}

// One reaction for every tenth of the health lost, checked every fifth frame.
void React(Entity_NPC& npc, const Vector2& d)
{
    const float share = LostShare(npc);
    // At 12 percent lost the limit is 1.2, so V1.X can climb to 2: the first reaction comes with
    // the first scratch, the second once the loss passes a tenth. A sudden loss of half the health
    // is caught up one reaction a call, over about five calls. Nothing in the reactions lowers the
    // count, so healing does not earn the same one twice.
    if (npc.V1.X >= 100.0f * share)
        return;
    npc.V1.X += 1.0f;
    if (IsShedder(npc))
        Shrink(npc, share);
    else
        PlayShot(npc, d);
    const Animation& main = npc.GetSprite().MainAnimation;
    // The sound is tied to the animation's first frame, so a reaction that lands further into a
    // running one stays silent.
    if (IsShedder(npc) && main.Data != nullptr && std::floor(main.Position) == 0.0f)
        npc.PlaySound(SoundHeadRelease, 1.0f, 2, false, 1.0f);
    npc.GetSprite().FlipX = d.X < 0.0f;
}

// Pays the reactions earned out as gnats, on the eighth frame of the reaction's animation.
void Shed(Entity_NPC& npc, const Vector2& d)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.StateFrame == 0)
        sprite.FlipX = npc.Velocity.X < 0.0f;
    // A debt not paid on this frame is kept in the two counters and waits for the next time
    // StateFrame gets here.
    if (npc.StateFrame != kShedFrame)
        return;
    while (npc.V1.Y < npc.V1.X)
    {
        // Each gnat costs between one and two reactions, so a debt of 5 yields roughly three to
        // five of them. The cost is charged even when the room is too full to spawn, which ends
        // the loop and means those gnats are forfeited, not postponed. The other types clear their
        // debt the same way without spawning.
        npc.V1.Y += RandomFloat() + 1.0f;
        if (IsShedder(npc) && npc.GetAliveEnemyCount() < kMaxEnemiesToShed)
            Spawn(NpcAttackingFly, 0, npc.Position, d * 0.1f + RandomScatter(10.0f), &npc);
    }
}

void ActAtRandom(Entity_NPC& npc, const Vector2& d)
{
    // One update in a hundred gets past this, whatever the health. It is separate from the
    // reactions and leaves their counters alone.
    if (Random() % 100 != 0)
        return;
    if (IsShedder(npc))
    {
        if (npc.GetAliveEnemyCount() > kMaxEnemiesForGuard || npc.HasEntityFlags(kFearOrShrink))
            return;
        Entity* guard = Spawn(NpcFlyGuard, 0, npc.Position, RandomScatter(10.0f), &npc);
        if (guard != nullptr)
            guard->ClearEntityFlags(EntityFlag::Appearing);
        return;
    }
    if (npc.HasEntityFlags(kNoShot))
        return;
    PlayShot(npc, d);
    npc.GetSprite().FlipX = d.X < 0.0f;
}

void Rest(Entity_NPC& npc, const Vector2& d)
{
    ANM2& sprite = npc.GetSprite();
    // A floater that may not shoot is put back to floating even in the middle of a shot. The check
    // comes only every fifteenth frame, and using Index as the offset spreads it over different
    // frames for different floaters.
    const bool held = !IsShedder(npc) && npc.HasEntityFlags(kNoShot) && npc.IsFrame(15, npc.Index);
    if (!sprite.IsFinished("") && !held)
        return;
    if (IsShedder(npc))
        sprite.Play("Idle", false);
    else
        sprite.Play(d.Y < 0.0f ? "FloatUp" : "FloatDown", false);
    // Cleared after the caller's increment, so the next update's Shed sees 0 and can set the
    // facing from the movement.
    npc.StateFrame = 0;
}

void Shoot(Entity_NPC& npc, const Vector2& d)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.MainAnimation.Data == nullptr || !sprite.IsEventTriggered("Shoot"))
        return;
    if (npc.Type == NpcBouncingBeamFloater)
    {
        const float angle = std::atan2(npc.TargetPosition.Y, npc.TargetPosition.X) * kRadiansToDegrees;
        Vector2 offset;
        if (const AnmFrame* muzzle = sprite.GetCurrentNullFrame("ShootPos"))
            offset = Vector2(muzzle->XPosition, muzzle->YPosition) / 0.65f;
        if (Entity_Laser* laser = ShootAngle(LaserLight, npc.Position, angle, 3, offset, &npc))
        {
            laser->DepthOffset = d.Y < 0.0f ? -10.0f : 3000.0f;
            // Runs the new beam's first update at once, after its depth is set, instead of leaving
            // it for later.
            laser->Update();
        }
        return;
    }
    Run::PlaySound(SoundHeadRelease, 1.0f, 2, false, ChampionPitch(npc));
    Entity_NPC::ProjectileParams params;
    if (npc.Type == NpcBouncingHomingFloater)
        params.BulletFlags |= 0x1;
    npc.FireProjectiles(npc.Position, Vector2(10.0f, 6.0f), 9, params);
}

bool IsShooting(const Entity_NPC& npc)
{
    const ANM2& sprite = npc.GetSprite();
    return sprite.IsPlaying("ShootDown") || (npc.Type == NpcBouncingBeamFloater && sprite.IsPlaying("ShootUp"));
}

void Flee(Entity_NPC& npc)
{
    const Vector2 e = npc.Position - TargetPositionOf(npc);
    const float length = e.Length();
    // The flight fades with distance: nothing at 80 or more, half strength at 55, full strength at
    // 30 or less. The length test below also keeps the division from running when both stand on
    // the same point.
    const float f = std::clamp((kFleeReach - length) * 0.02f, 0.0f, 1.0f);
    if (length > 0.0f && npc.Friction != 0.0f)
        npc.Velocity += e / length * f / npc.Friction;
}

void Move(Entity_NPC& npc)
{
    if (npc.HasEntityFlags(EntityFlag::Confused))
    {
        npc.Pathfinder.MoveRandomly(false);
        return;
    }
    // The push follows the present sign on each axis, so once a wall has turned an axis round, the
    // drift builds up in the new direction. An axis at exactly zero is pushed to the positive
    // side. Dividing by Friction makes up for the damping: with Friction at 0.693, a push of 0.45
    // adds about 0.65.
    const float push = FirstPlayer::HasCollectible(CollectibleFlyFriend) ? 0.25f : 0.45f;
    if (npc.Friction != 0.0f)
    {
        npc.Velocity.X += (npc.Velocity.X < 0.0f ? -push : push) / npc.Friction;
        npc.Velocity.Y += (npc.Velocity.Y < 0.0f ? -push : push) / npc.Friction;
    }
    if (npc.HasEntityFlags(kFlees))
        Flee(npc);
}

void SetUp(Entity_NPC& npc)
{
    npc.State = kStateFloat;
    npc.V1 = Vector2();
    npc.StateFrame = 0;
    npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    // The random heading matters mainly for its signs, which pick the diagonal that Move goes on
    // pushing along.
    npc.Velocity = RandomUnit();
    if (IsShedder(npc))
        npc.SplatColor = ColorMod(0.3f, 1.0f, 1.0f, 1.0f, 0.0f, 0.1f, 0.1f);
    else if (npc.Type == NpcBouncingBeamFloater)
        npc.SplatColor = ColorMod::FromRGB(0.2f, 0.0f, 0.0f);
}

} // namespace

void AI_Type91(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    npc.Friction *= 0.77f;
    const Vector2 d = TargetPositionOf(npc) - npc.Position;
    // The two exclude each other, so a reaction is taken on one update and paid for on a later one
    // at the earliest.
    if (npc.IsFrame(5, 0))
        React(npc, d);
    else
        Shed(npc, d);
    ActAtRandom(npc, d);
    npc.StateFrame += 1;
    Rest(npc, d);
    Shoot(npc, d);
    // Combined with the 0.77 above, this leaves 0.154 of the incoming friction during a shot and
    // 0.693 otherwise. It has to come before Move, which divides its push by the result.
    npc.Friction *= IsShooting(npc) ? 0.2f : 0.9f;
    Move(npc);
    if (npc.IsDead() && IsShedder(npc))
    {
        Entity* burster = Spawn(NpcBouncingBurster, 0, npc.Position, Vector2(), &npc);
        if (burster != nullptr)
            burster->SetGridCollisionClass(EntityGridCollisionClass::Walls);
    }
}

namespace {

// The constant exists for its initialiser, which enters the routine in the table at program start.
// The chain stops at the first Register that returns false, leaving the types after it out.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcShrinkingBouncer, &AI_Type91) &&
                                          NpcRoutineTable::Register(NpcBouncingVolleyFloater, &AI_Type91) &&
                                          NpcRoutineTable::Register(NpcBouncingBeamFloater, &AI_Type91) &&
                                          NpcRoutineTable::Register(NpcBouncingHomingFloater, &AI_Type91);

} // namespace
