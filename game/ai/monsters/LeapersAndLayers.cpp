// Leapers and layers: a walker that leaps where the player is heading and lands in a splash
// ring (it may rise again as the lobbing wanderer), a burrowed monster pinned to its spot that
// sprays back at whatever hits it, and a walker that keeps away to lay eggs or walks at the
// player to lob arcing shots.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DropperFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "entity/NpcRoutineTable.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// Runs three small state machines, one per routine, each chosen by monster type through a table. A
// call reads State, acts for it and may set the next: the leaper goes from walk to airborne to
// landing, the buried one pulses, surfaces, digs in and sprays when hit, and layer and lobber
// share a walk and attack pair. Animation events release the shots, splashes and eggs. StateFrame,
// TargetPosition and V1 carry data between calls with a meaning that depends on the routine, and
// states 6 and 7 are reused, so a state makes sense only beside its monster type.
constexpr int32_t kStateBuried = 3;
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateAirborne = 6;
constexpr int32_t kStateSurfaced = 6;
constexpr int32_t kStateLanding = 7;
constexpr int32_t kStateDigIn = 7;
constexpr int32_t kStateAttack = 8;
// A kill this far below zero leaves nothing to rise.
constexpr float kRiseHealthFloor = -25.0f;
// The leap glides only after this many frames in the air.
constexpr int32_t kLeapHoldFrames = 10;
constexpr float kLeapGlideStep = 0.02f;
// The buried one surfaces only for a player beyond this (squared) or out of sight.
constexpr float kBuriedReachSquared = 22500.0f;
constexpr int32_t kBuriedCooldownCap = 30;
// Damage with this flag still hurts the buried one.
constexpr uint32_t kHitPierces = 0x8000;
// Six living enemies are enough: no more eggs.
constexpr int32_t kLayerCrowd = 6;

bool HasAnimation(const Entity_NPC& npc)
{
    return npc.GetSprite().MainAnimation.Data != nullptr;
}

bool EventNow(Entity_NPC& npc, const char* name)
{
    return HasAnimation(npc) && npc.GetSprite().IsEventTriggered(name);
}

bool AnimationDone(const Entity_NPC& npc)
{
    return npc.GetSprite().IsFinished("");
}

void SoundAtChampionPitch(const Entity_NPC& npc, int32_t id, float volume, int32_t delay)
{
    Run::PlaySound(id, volume, delay, false, ChampionPitch(npc));
}

void PlainSound(const Entity_NPC& npc, int32_t id)
{
    npc.PlaySound(id, 1.0f, 2, false, 1.0f);
}

// The leaper -----------------------------------------------------------------------------------

void MaybeRiseAgain(Entity_NPC& npc)
{
    if (!(npc.HitPoints > kRiseHealthFloor) || Random() % 3 != 0)
        return;
    // Death can come in mid-leap, when both collision classes are None, so they are put back
    // before the body becomes another monster.
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    npc.Morph(NpcRevivingSpitter, 0, 0, -1);
    npc.CancelDeath();
    npc.HitPoints = npc.MaxHitPoints;
    npc.ProjectileCooldown = 20 + static_cast<int32_t>(Random() % 20);
}

// Fixes the landing point once, ten frames of motion ahead: a player at X 200 moving 4 a frame is
// leapt at as if at X 240. Without a target it lands where it stands. V1.X and StateFrame must be
// zeroed, or the glide would resume with the last leap's weight and air time.
void StartLeap(Entity_NPC& npc)
{
    PlainSound(npc, SoundLeapOff);
    npc.State = kStateAirborne;
    const Entity* target = npc.GetPlayerTarget();
    npc.TargetPosition = target != nullptr ? target->Position + target->Velocity * 10.0f : npc.Position;
    npc.V1.X = 0.0f;
    npc.StateFrame = 0;
}

void LeaperWalks(Entity_NPC& npc)
{
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    if (IsFearedOrShrunk(npc))
    {
        npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
        npc.Friction *= 0.8f;
        if (npc.Pathfinder.GetEvadeMovementCountdown() > 0)
            npc.Friction *= 0.8f;
    }
    else
    {
        npc.Pathfinder.FindGridPath(npc.CalcTargetPosition(0.0f), 0.3f, kCellStanding, true);
    }
    if (Random() % 50 == 0)
        SoundAtChampionPitch(npc, SoundAngryGrunt, 0.8f, 40);
    if (Random() % 50 == 0 && !IsDisabled(npc))
        StartLeap(npc);
}

// The leap glides a growing share of the way left, after a moment in the air.
void GlideToLanding(Entity_NPC& npc)
{
    // StateFrame is compared before it is raised, so values 0 to 10 leave the position alone. The
    // blend starts from the current position, not the take-off point, so the shares compound: of
    // 100 units, weights 0.02, 0.04 and 0.06 leave 98, then 94.08, then about 88.4.
    if (npc.StateFrame > kLeapHoldFrames)
    {
        npc.V1.X = std::min(npc.V1.X + kLeapGlideStep, 1.0f);
        npc.Position = npc.TargetPosition * npc.V1.X + npc.Position * (1.0f - npc.V1.X);
    }
    ++npc.StateFrame;
}

void Splash(Entity_NPC& npc)
{
    PlainSound(npc, SoundChampionShot);
    npc.FireProjectiles(npc.Position, Vector2(12.0f, 6.0f), 9, Entity_NPC::ProjectileParams());
    for (int i = 0; i < 5; ++i)
    {
        const Vector2 direction = RandomVector();
        const Vector2 at = npc.Position + direction * (RandomFloat() * 50.0f);
        if (Entity* splash = Spawn(EntEffect, EffectSplash, at, Vector2(), &npc))
            splash->GetSprite().Scale = Vector2(2.0f, 2.0f);
    }
}

void LeaperLands(Entity_NPC& npc)
{
    npc.GetSprite().Play("Land", false);
    npc.Friction *= 0.7f;
    if (!HasAnimation(npc))
        return;
    if (npc.GetSprite().IsEventTriggered("Splash"))
        Splash(npc);
    if (npc.GetSprite().IsEventTriggered("Hit"))
    {
        // Restores what the airborne state switched off. Walking does not do this, so the Land
        // animation has to fire Hit before it finishes.
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
        SoundAtChampionPitch(npc, SoundBloodSpurt, 2.0f, 2);
    }
    if (AnimationDone(npc))
        npc.State = kStateWalk;
}

// The buried sprayer ---------------------------------------------------------------------------

bool PlayerFarOrHidden(Entity_NPC& npc)
{
    // The reach is 150 units, squared. An offset of (120, 100) gives 24400 and counts as far
    // without a line test; (120, 80) gives 20800, so the grid decides. With no grid, a near player
    // counts as seen.
    const Vector2 target = TargetPositionOf(npc);
    if ((target - npc.Position).LengthSquared() > kBuriedReachSquared)
        return true;
    const RoomGrid* grid = Grid();
    return grid != nullptr && !grid->CheckLine(npc.Position, target, 3, 0);
}

void BuriedPulses(Entity_NPC& npc)
{
    npc.GetSprite().Play("Pulse", false);
    if (npc.StateFrame > 0)
        --npc.StateFrame;
    // StateFrame is the wait while buried. Surfacing needs that wait to be over, a one in twenty
    // roll, and a reason to come out.
    const bool wantsOut = npc.HasEntityFlags(EntityFlag::Confused) || PlayerFarOrHidden(npc);
    if (wantsOut && Random() % 20 == 0 && npc.StateFrame <= 0)
    {
        npc.State = kStateSurfaced;
        // The same counter now becomes the time above ground, 80 to 119 calls, which SurfacedWaits
        // runs down.
        npc.StateFrame = 80 + static_cast<int32_t>(Random() % 40);
        npc.GetSprite().Play("DigOut", false);
    }
}

void BuriedSprays(Entity_NPC& npc)
{
    npc.GetSprite().Play("Attack", false);
    if (EventNow(npc, "Shoot"))
    {
        SoundAtChampionPitch(npc, SoundChampionShot, 1.0f, 2);
        const int32_t count = 5 + static_cast<int32_t>(Random() & 3);
        const float trajectory = RandomFloat() * 10.0f;
        npc.FireBossProjectiles(count, TargetPositionOf(npc), trajectory, Entity_NPC::ProjectileParams());
    }
    // StateFrame is not run down while spraying, so the wait added by hits starts to count only
    // once it is buried again.
    if (AnimationDone(npc))
        npc.State = kStateBuried;
}

void SurfacedWaits(Entity_NPC& npc)
{
    if (AnimationDone(npc))
        npc.GetSprite().Play("PulseOut", false);
    --npc.StateFrame;
    if (npc.StateFrame <= 0)
    {
        npc.State = kStateDigIn;
        npc.GetSprite().Play("DigIn", false);
    }
}

// Once surfaced, the monster is exposed only while a looping animation plays; one that does not
// loop still shields it. Changing the loop setting of DigOut or PulseOut therefore changes when it
// can be hurt.
bool AbsorbsHits(const Entity_NPC& npc)
{
    if (npc.State == kStateSurfaced)
        return !HasAnimation(npc) || !npc.GetSprite().MainAnimation.IsLooping();
    return npc.State == kStateBuried || npc.State == kStateDigIn || npc.State == kStateAttack;
}

// Ordinary hits do it no harm while it is not out in the open; they make it spray back and stay
// down a little longer.
void AbsorbHits(Entity_NPC& npc)
{
    if (!(npc.GetFrameDamage() > 0.0f) || !AbsorbsHits(npc))
        return;
    float absorbed = 0.0f;
    const auto& hits = npc.GetPendingDamage();
    // Absorbed hits stay in the list with an amount of zero. Piercing ones keep their damage and
    // are left out of the sum, so alone they provoke no spray.
    for (size_t i = 0; i < hits.size(); ++i)
    {
        if ((hits[i].Flags & kHitPierces) != 0)
            continue;
        absorbed += hits[i].Amount;
        npc.SetPendingDamageAmount(i, 0.0f);
    }
    if ((npc.State == kStateBuried || npc.State == kStateAttack) && absorbed > 0.0f && !IsFearedOrShrunk(npc))
    {
        npc.State = kStateAttack;
        // Each whole point absorbed adds two calls of waiting: 7.5 points on a wait of 4 give 4 +
        // 14 = 18, and 20 points would pass the cap and give 30. Less than one point adds no wait
        // but still starts the spray.
        npc.StateFrame = std::min(npc.StateFrame + 2 * static_cast<int32_t>(std::trunc(absorbed)), kBuriedCooldownCap);
    }
}

// The egg layer and the arc lobber -------------------------------------------------------------

bool WantsToLay(Entity_NPC& npc)
{
    // The anchor kind lays about half as often. With n = 100 and no evade countdown running, the
    // rolls of 1 in 50 and then 1 in 100 come to nearly 3 percent a call; during the countdown
    // only the second roll is left, 1 percent.
    const uint32_t n = npc.Variant == EggLayerAnchor ? 200u : 100u;
    if (npc.GetAliveEnemyCount() >= kLayerCrowd)
        return false;
    const bool decided =
        (npc.Pathfinder.GetEvadeMovementCountdown() <= 0 && RandomInt(n / 2) == 0) || RandomInt(n) == 0;
    return decided && !IsFearedOrShrunk(npc);
}

void LayerWalks(Entity_NPC& npc, bool friendly)
{
    if (npc.HasEntityFlags(EntityFlag::Confused) || friendly)
    {
        npc.Pathfinder.MoveRandomly(false);
        return;
    }
    npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
    if (WantsToLay(npc))
        npc.State = kStateAttack;
}

void LobberWalks(Entity_NPC& npc, bool friendly)
{
    // Fear is tested first, so a lobber that is feared as well as confused or friendly flees.
    if (IsFearedOrShrunk(npc))
    {
        npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
    }
    else if (npc.HasEntityFlags(EntityFlag::Confused) || friendly)
    {
        npc.Pathfinder.MoveRandomly(false);
    }
    else
    {
        npc.Pathfinder.FindGridPath(TargetPositionOf(npc), 0.65f, kCellStanding, true);
        if (npc.Pathfinder.HasDirectPath() && Random() % 50 == 0)
            npc.State = kStateAttack;
    }
}

void LayEggs(Entity_NPC& npc)
{
    PlainSound(npc, SoundHeadReleaseLarge);
    if (npc.Variant == EggLayerAnchor)
    {
        Spawn(NpcRegrowingAnchor, RegrowingAnchorThrower, npc.Position, Vector2(), &npc);
        Spawn(EntEffect, EffectDarkCreep, npc.Position, Vector2(), &npc);
        return;
    }
    const Vector2 v = RandomVector();
    Spawn(NpcSpider, 0, npc.Position, v, &npc);
    // One time in twenty a second spider leaves with the opposite velocity, so the pair parts.
    if (Random() % 20 == 0)
        Spawn(NpcSpider, 0, npc.Position, v * -1.0f, &npc);
}

void LobArcs(Entity_NPC& npc)
{
    PlainSound(npc, SoundChampionShot);
    const float speed = 8.0f + 2.0f * RandomFloat();
    Entity_NPC::ProjectileParams params;
    params.HeightModifier = 10.0f;
    params.FallingSpeedModifier = -10.0f;
    params.FallingAccelModifier = 0.5f;
    npc.FireProjectiles(npc.Position, Vector2(speed, 0.0f), npc.Variant == ArcLobberEight ? 8 : 7, params);
}

void LayerOrLobberAttacks(Entity_NPC& npc)
{
    const bool layer = npc.Type == NpcEggLayer;
    npc.GetSprite().Play(layer ? "Lay Egg" : "Attack", false);
    if (EventNow(npc, layer ? "Lay" : "Shoot"))
    {
        if (layer)
            LayEggs(npc);
        else
            LobArcs(npc);
    }
    if (AnimationDone(npc))
        npc.State = kStateWalk;
    npc.Friction *= 0.5f;
}

} // namespace

// Death is looked at before the states, so a leaper can rise whether it died walking or in the
// air. The glide serves airborne and landing alike, so it carries on while Land plays.
void AI_Type209(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        return;
    }
    if (npc.IsDead())
    {
        MaybeRiseAgain(npc);
        return;
    }
    if (npc.State == kStateWalk)
    {
        LeaperWalks(npc);
        return;
    }
    if (npc.State != kStateAirborne && npc.State != kStateLanding)
        return;
    GlideToLanding(npc);
    if (npc.State == kStateLanding)
    {
        LeaperLands(npc);
        return;
    }
    npc.GetSprite().Play("Jump", false);
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    npc.Friction *= 0.8f;
    if (AnimationDone(npc))
        npc.State = kStateLanding;
}

void AI_Type221(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateBuried;
        npc.TargetPosition = npc.Position;
        // Covers the time up to the next call; from then on AbsorbHits decides what hurts.
        npc.SetInvincible(true);
        return;
    }
    npc.SetInvincible(false);
    // Pins the monster: the velocity is the whole way back to the remembered spot, so a push of 6
    // units to the right gives -6 in X, before friction. TargetPosition is the anchor here, not an
    // aim point.
    npc.Velocity = npc.TargetPosition - npc.Position;
    npc.Friction *= 0.7f;
    if (npc.State == kStateBuried)
        BuriedPulses(npc);
    else if (npc.State == kStateAttack)
        BuriedSprays(npc);
    else if (npc.State == kStateSurfaced)
        SurfacedWaits(npc);
    else if (npc.State == kStateDigIn && AnimationDone(npc))
        npc.State = kStateBuried;
    // Runs after the state step, so hits are judged by the state just entered, and a spray set
    // here begins on the next call.
    AbsorbHits(npc);
    if (npc.State == kStateSurfaced)
        npc.ClearEntityFlags(EntityFlag::NotTargetable);
    else
        npc.AddEntityFlags(EntityFlag::NotTargetable);
    if (EventNow(npc, "Dig"))
        SoundAtChampionPitch(npc, SoundGroundRumble, 1.0f, 2);
}

void AI_Type206(Entity_NPC& npc)
{
    const bool friendly = FirstPlayer::HasCollectible(CollectibleSpiderFriend);
    if (npc.State == Entity_NPC::kStateInit)
        npc.State = kStateWalk;
    if (npc.State == kStateWalk)
    {
        if (npc.Type == NpcEggLayer)
            LayerWalks(npc, friendly);
        else
            LobberWalks(npc, friendly);
        npc.AnimWalkFrame("Walk", "Walk", 0.1f);
        // An assignment, not a factor: it replaces the value the walk step left, whereas the
        // attack state scales friction.
        npc.Friction = 0.8f;
    }
    else if (npc.State == kStateAttack)
    {
        LayerOrLobberAttacks(npc);
    }
}

namespace {

// Runs during static initialisation, so the table must accept entries that early. The chain stops
// at the first Register that returns false and skips the rest.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcLeapingWalker, &AI_Type209) &&
                                          NpcRoutineTable::Register(NpcBuriedSprayer, &AI_Type221) &&
                                          NpcRoutineTable::Register(NpcEggLayer, &AI_Type206) &&
                                          NpcRoutineTable::Register(NpcArcLobber, &AI_Type206);

} // namespace
