// Hoppers and regrowing walkers: one hops about and stops to fire rings or call up help, one
// walks after the player and gets up again when knocked down, one hops without aim.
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

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// The value has a different role in each routine: AI_Type15 treats it like hopping, AI_Type24 uses
// it while a walker rises, and AI_Type77 merely sets it to leave kStateInit.
constexpr int32_t kStateRegrow = 3;
constexpr int32_t kStateHop = 4;
constexpr int32_t kStateAttack = 8;
// Each hopping update refills AuxCounter to this, and each attack update takes one away.
constexpr int32_t kAttackTimer = 30;
constexpr float kTwoPi = 6.2831853f;
constexpr uint64_t kNoFleeing = 0x720;
constexpr float kRegrownHitPoints = 10.0f;
// A walker throws a spider for every this many hit points it loses.
constexpr float kThrowEvery = 5.0f;
constexpr int32_t kCrowdForMinion = 6;

ColorMod DarkTint()
{
    return ColorMod::FromRGB(0.02f, 0.05f, 0.05f);
}

// Help comes for one call in three, and only with at most four enemies alive; otherwise four
// splashes land within 40 units. As HopperAttacks calls this one time in four, a shout brings a
// helper at most once in twelve.
void CallForHelp(Entity_NPC& npc)
{
    if (Random() % 3 != 0 || npc.GetAliveEnemyCount() > 4)
    {
        for (int i = 0; i < 4; ++i)
        {
            const Vector2 at = npc.Position + RandomVector() * (40.0f * RandomFloat());
            SpawnEffect(EffectSplash, at, &npc, 210, 1.0f + 0.5f * RandomFloat());
        }
        return;
    }
    // Two helpers in three are hoppers, which need no more care. A walker continues below.
    const bool hopper = Random() % 3 != 0;
    const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(npc.Position, 40.0f, false);
    Entity_NPC* helper = SpawnNpc(hopper ? NpcRingHopper : NpcRegrowingWalker, 0, spot, &npc);
    if (helper == nullptr || hopper)
        return;
    helper->GetSprite().Play("ReGen", false);
    // Setting the state skips the kStateInit step of AI_Type24, so the walker rises through
    // WalkerRegrows. "ReGen" has to be playing, because its end is what lets the walker go.
    helper->State = kStateRegrow;
    helper->Update();
}

void HopperAttacks(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // The attack ends with its animation, or by a one-in-thirty roll per update once the 30 counts
    // of AuxCounter are spent.
    if (sprite.IsFinished("") || (npc.AuxCounter < 1 && Random() % 30 != 0))
    {
        npc.State = kStateHop;
        --npc.AuxCounter;
        return;
    }
    ++npc.StateFrame;
    sprite.Play("Attack", false);
    // StateFrame rises by one per call, so the equality holds once per attack. It relies on
    // AI_Type15 clearing StateFrame when hopping turns into an attack.
    if (npc.Type == NpcRingHopper && npc.StateFrame == 8)
    {
        Entity_NPC::ProjectileParams params;
        if (npc.Variant == HopperSecond)
            params.Color = ColorMod::FromRGB(0.1f, 0.4f, 0.4f);
        const int32_t mode = npc.Variant == HopperSecond ? 7 : (npc.Variant == HopperThird ? 8 : 6);
        npc.FireProjectiles(npc.Position, Vector2(7.0f, 0.0f), mode, params);
    }
    else if (npc.Type == NpcCallingHopper && npc.StateFrame == 30)
    {
        // The timer cannot cut the attack short before this: on the 30th call AuxCounter is still
        // 1, and the random ending becomes possible on the 31st.
        npc.PlaySound(SoundSummonCall, 0.8f, 2, false, 1.0f);
        if (Random() % 4 == 0)
        {
            CallForHelp(npc);
        }
        else
        {
            Entity_NPC::ProjectileParams params;
            // Turns the ring by a random angle between -180 and 180 degrees.
            params.CircleAngle = 360.0f * RandomFloat() - 180.0f;
            npc.FireProjectiles(npc.Position, Vector2(10.0f, 6.0f), 9, params);
        }
    }
    --npc.AuxCounter;
}

// V1.X remembers the hit points at the last throw. From 20, a drop to 15 throws nothing, as the
// loss must exceed 5; a drop to 14 throws one spider and sets the mark to 14. One heavy hit still
// throws a single spider.
void ThrowSpiderWhenHurt(Entity_NPC& npc)
{
    if (!(npc.V1.X - npc.HitPoints > kThrowEvery))
        return;
    npc.V1.X = npc.HitPoints;
    const Vector2 target = TargetPositionOf(npc);
    // The spider is aimed three quarters of the way to the target, then moved to a free spot near
    // there.
    const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(npc.Position + (target - npc.Position) * 0.75f, 40.0f, false);
    Entity_NPC::ThrowSpider(npc.Position, &npc, spot, false, -30.0f);
    Run::PlaySound(SoundChip, 0.25f, 2, false, ChampionPitch(npc));
}

void WalkerRegrows(Entity_NPC& npc)
{
    const Vector2 toTarget = TargetPositionOf(npc) - npc.Position;
    const float distance = toTarget.Length();
    if (npc.Variant == HopperSecond)
    {
        // Standing on its target it has nowhere to back away to.
        if (distance < 200.0f && distance > 0.0f)
            npc.AddVelocity(toTarget * (-0.5f / distance));
        npc.Friction *= 0.83f;
    }
    else
    {
        npc.Friction *= 0.7f;
    }
    // This is the way out of the regrow state, so code that sets kStateRegrow for a walker must
    // also play "ReGen".
    if (npc.GetSprite().IsFinished("ReGen"))
        npc.State = kStateHop;
}

// Besides walking, this decides what a death means. A walker that dies in the walking state may
// get up again below; one that dies while regrowing does not come here, so nothing calls off that
// death.
void WalkerWalks(Entity_NPC& npc)
{
    if (Random() % 10 == 0)
        npc.MakeSplat(0.2f + 0.5f * RandomFloat());
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    if (IsFearedOrShrunk(npc))
    {
        npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
        npc.Friction *= 0.8f;
    }
    else
    {
        // Variant 0 walks at 0.75 and variant 1 at 1.1. The spider thrower and the third variant
        // have fixed speeds instead.
        float speed = 0.4f + 0.35f * static_cast<float>(npc.Variant + 1);
        if (npc.Type == NpcSpiderThrowingWalker)
            speed = 0.6f;
        else if (npc.Variant == HopperThird)
            speed = 0.75f;
        npc.Pathfinder.FindGridPath(npc.CalcTargetPosition(0.0f), speed, 0, true);
    }
    if (npc.Pathfinder.HasDirectPath() && Random() % 3 == 0)
        Run::PlaySound(SoundWalkerGrowl, 1.0f, 40, false, ChampionPitch(npc));
    npc.Friction *= 0.97f;
    npc.GetSprite().FlipX = npc.Velocity.X < 0.0f;
    if (!npc.IsDead())
        return;
    // This type stays dead and leaves two monsters, one on the spot and one at a free place
    // nearby.
    if (npc.Type == NpcSpiderThrowingWalker)
    {
        Spawn(NpcSpiderWanderer, 0, npc.Position, Vector2(), &npc);
        Spawn(NpcTrailWalker, 0, ActiveRoom().FreePickupSpawnPosition(npc.Position, 40.0f, false), Vector2(), &npc);
        return;
    }
    npc.CancelDeath();
    // A flat 10 hit points, not the maximum, so each later knockdown takes less damage if the
    // walker began with more.
    npc.HitPoints = kRegrownHitPoints;
    npc.GetSprite().Play("ReGen", false);
    npc.State = kStateRegrow;
    // The limit of six living enemies keeps repeated knockdowns from filling the room with
    // spiders.
    if (npc.Variant == HopperThird && npc.GetAliveEnemyCount() <= kCrowdForMinion)
    {
        if (Entity* spider = Spawn(NpcSpider, 0, npc.Position, Vector2(), &npc))
            spider->ClearEntityFlags(EntityFlag::Appearing);
    }
}

} // namespace

// Hopping and attacking take turns. The init state has no return of its own: it falls through to
// the end, where the first state is picked.
void AI_Type15(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit && npc.Variant == HopperSecond)
        npc.SplatColor = DarkTint();
    if (npc.IsFrame(5, npc.Index))
    {
        Entity* stain = npc.MakeSplat(0.5f + 0.7f * RandomFloat());
        if (stain != nullptr && npc.Variant == HopperSecond)
            stain->SetColor(DarkTint(), -1, 255, false, true);
    }
    // Two hoppers appear at random angles, 20 units from the body.
    if (npc.Type == NpcCallingHopper && npc.IsDead())
    {
        for (int i = 0; i < 2; ++i)
        {
            const float angle = RandomFloat() * kTwoPi;
            Spawn(NpcRingHopper, 0, npc.Position + Vector2(std::cos(angle), std::sin(angle)) * 20.0f, Vector2(), &npc);
        }
    }
    npc.Friction *= 0.9f;
    if (npc.State == kStateRegrow || npc.State == kStateHop)
    {
        npc.AuxCounter = kAttackTimer;
        npc.AnimWalkFrame("Hop", "Hop", 0.5f);
        if (IsFearedOrShrunk(npc) && !npc.HasEntityFlags(kNoFleeing))
        {
            npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
            if (npc.Pathfinder.GetEvadeMovementCountdown() > 0)
                npc.Friction *= 0.8f;
        }
        else if (npc.Pathfinder.MoveRandomly(false) && !npc.HasEntityFlags(EntityFlag::Confused))
        {
            npc.State = kStateAttack;
            npc.StateFrame = 0;
        }
        if (npc.Type == NpcCallingHopper)
            npc.Friction *= 0.85f;
        return;
    }
    if (npc.State == kStateAttack)
    {
        HopperAttacks(npc);
        return;
    }
    npc.AuxCounter = kAttackTimer;
    // Reached from a state other than the three handled above, such as kStateInit. A coin toss
    // decides whether the hopper begins by moving or attacking.
    npc.State = Random() % 2 == 0 ? kStateHop : kStateAttack;
    npc.GetSprite().Play("Hop", false);
}

void AI_Type24(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        // The starting mark for ThrowSpiderWhenHurt, so the first loss is measured from the hit
        // points at setup.
        npc.V1.X = npc.HitPoints;
        npc.State = kStateHop;
        return;
    }
    if (npc.Type == NpcSpiderThrowingWalker)
        ThrowSpiderWhenHurt(npc);
    // Must come before WalkerWalks, which calls CancelDeath. It sits outside the state check, so
    // the creep also appears when the walker dies while regrowing.
    if (npc.Type == NpcRegrowingWalker && npc.Variant == HopperThird && npc.IsDead())
    {
        if (Entity* creep = Spawn(EntEffect, EffectRedCreep, npc.Position, Vector2(), &npc))
        {
            creep->SetParent(&npc);
            creep->GetSprite().Scale = Vector2(2.0f, 2.0f);
            creep->SetTimeout(210);
            creep->Update();
        }
    }
    if (npc.State != kStateHop)
    {
        WalkerRegrows(npc);
        return;
    }
    WalkerWalks(npc);
}

// The walker steers only until its "Landed" event and brakes after it. State matters just for
// skipping the first call.
void AI_Type77(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateRegrow;
        return;
    }
    npc.Friction *= 0.8f;
    ANM2& sprite = npc.GetSprite();
    // WasEventTriggered stays true after the event's frame, which makes it fit for the whole
    // landed phase. The thud below uses IsEventTriggered to sound on the landing frame alone.
    const bool landed = sprite.MainAnimation.Data != nullptr && sprite.WasEventTriggered("Landed");
    if (!landed)
    {
        if (IsFearedOrShrunk(npc))
        {
            npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
            npc.Friction *= 0.8f;
        }
        else
        {
            npc.Pathfinder.MoveRandomly(false);
        }
    }
    if (sprite.IsEventTriggered("Landed"))
        Run::PlaySound(SoundThud, 0.4f + 0.3f * RandomFloat(), 2, false, ChampionPitch(npc));
    // Together with the 0.8 above, Friction is scaled by 0.56 on the ground.
    if (landed)
        npc.Friction *= 0.7f;
    sprite.Play("Walk Sad", false);
    sprite.FlipX = npc.Velocity.X < 0.0f;
}

namespace {

// Three routines serve five types; a type missing from this list is not entered in the table by
// this code.
[[maybe_unused]] const bool kRegistered =
    NpcRoutineTable::Register(NpcRingHopper, &AI_Type15) && NpcRoutineTable::Register(NpcCallingHopper, &AI_Type15) &&
    NpcRoutineTable::Register(NpcRegrowingWalker, &AI_Type24) &&
    NpcRoutineTable::Register(NpcSpiderThrowingWalker, &AI_Type24) && NpcRoutineTable::Register(NpcSadHopper, &AI_Type77);

} // namespace
