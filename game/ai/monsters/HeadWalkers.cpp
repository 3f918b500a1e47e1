// Walkers with heads: they path after the player with a head on the sprite's overlay track;
// some stop to attack, some come back as another monster, one is invulnerable and pants.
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

// State picks the branch that runs. The attack value serves two schemes: the types named by
// StopsToAttack stand in Attack, while NpcPuffingHeadWalker keeps walking and attacks through its
// overlay. The pant and quiet values belong to InvulnerableWalker.
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateAttack = 8;
constexpr int32_t kStatePant = 16;
constexpr int32_t kStateQuiet = 18;
// StateFrame counts walking updates up to this value and stops there. From zero it reaches 100 on
// the 100th call of StartAttack, which is the earliest call that can begin an attack.
constexpr int32_t kWalkBeforeAttack = 100;
constexpr float kAttackReach = 200.0f;
// Killed with this much overkill or more, a walker stays dead.
constexpr float kOverkillLimit = -25.0f;
// PlaceHeadLayer reads the null frame with this index and copies its placement onto layer
// kHeadLayer.
constexpr int32_t kHeadNull = 2;
constexpr int32_t kHeadLayer = 1;
constexpr int32_t kPuffCooldown = 60;

// These types attack with the body animation, so AI_Type10 returns early for them during an attack
// and skips walking. A type added here also needs its case in Attack.
bool StopsToAttack(int32_t type)
{
    return type == NpcAttackingHeadWalker || type == NpcFireBreather;
}

// This covers the overlay named "Head". The rings variant of the invulnerable walker has an
// overlay too, but SetUp and InvulnerableWalker drive it themselves.
bool HasHeadOverlay(int32_t type)
{
    return !StopsToAttack(type) && type != NpcInvulnerableWalker;
}

// The plates of a room hold its doors a while after the last enemy: the walker keeps going.
bool RoomHoldsDoorsForPlates()
{
    return RoomHasTriggerPlates() && RoomDoorsHeldFrames() > 8;
}

// The layer does not follow the body by itself: position, scale and visibility are copied from the
// null frame of the current body frame, so this has to run again whenever that frame changes. With
// no null frame the layer is hidden and keeps its old placement.
void PlaceHeadLayer(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    AnmLayerState* layer = sprite.GetLayer(kHeadLayer);
    if (layer == nullptr)
        return;
    // The null frame is looked up only when animation data is loaded; otherwise it counts as
    // missing.
    const AnmFrame* null = sprite.MainAnimation.Data != nullptr ? sprite.GetCurrentNullFrame(kHeadNull) : nullptr;
    layer->Visible = null != nullptr && null->Visible;
    if (null == nullptr)
        return;
    layer->Offset = Vector2(null->XPosition, null->YPosition);
    layer->Scale = Vector2(null->XScale, null->YScale);
}

void SetUp(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.Type == NpcInvulnerableWalker)
    {
        npc.AddEntityFlags(EntityFlag::StatusImmune);
        npc.SetInvincible(true);
    }
    // Leaving kStateInit here keeps AI_Type10 from running the setup again on the next call.
    npc.State = kStateWalk;
    npc.StateFrame = 0;
    if (HasHeadOverlay(npc.Type))
    {
        // The fiery head animates from the start. The others rest on frame 0, which AI_Type10
        // later reads as "not yet started" when the player comes into view.
        if (npc.Type == NpcHeadWalker && npc.Variant == HeadWalkerFiery)
            sprite.PlayOverlay("Head", false);
        else
            sprite.SetOverlayFrame("Head", 0.0f);
    }
    sprite.SetFrame("WalkVert", 0.0f);
    if (npc.Type == NpcFader)
    {
        npc.SplatColor = ColorMod();
        npc.SplatColor.SetTint(0.1f, 0.0f, 0.0f, 1.0f);
    }
    if (npc.Type == NpcInvulnerableWalker)
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
        npc.SplatColor = ColorMod();
        npc.SplatColor.SetColorize(1.0f, 1.0f, 1.0f, 1.0f);
        // Updates to walk before the first pant, from 90 to 149. InvulnerableWalker counts it
        // down.
        npc.I1 = 90 + static_cast<int32_t>(Random() % 60);
        if (npc.Variant == InvulnerableWalkerRings)
        {
            sprite.PlayOverlay("HeadIdle", false);
            PlaceHeadLayer(npc);
        }
    }
}

// Half of the deaths above the overkill limit bring the walker back as another monster.
void Revive(Entity_NPC& npc)
{
    // Hit points of -24 pass and exactly -25 do not. The coin is tossed only for deaths that pass.
    if (!(npc.HitPoints > kOverkillLimit) || Random() % 2 != 0)
        return;
    if (npc.Type == NpcHeadWalker)
    {
        // One walker in three takes the reviving variant, but a fiery one gets variant 0 whatever
        // the roll.
        const bool second = Random() % 3 == 0 && npc.Variant != HeadWalkerFiery;
        npc.Morph(NpcBleedingWanderer, second ? HeadWalkerReviving : 0, 0, -1);
        // Death is called off and the hit points are filled after Morph, so the refill uses
        // MaxHitPoints as it stands after that call.
        npc.CancelDeath();
        npc.HitPoints = npc.MaxHitPoints;
        npc.ProjectileCooldown = 20 + static_cast<int32_t>(Random() % 20);
    }
    else if (npc.Type == NpcAttackingHeadWalker && npc.Variant == HeadWalkerReviving)
    {
        npc.Morph(NpcRevivingSpitter, 0, 0, -1);
        npc.CancelDeath();
        npc.HitPoints = npc.MaxHitPoints;
    }
    else if (npc.Type == NpcAttackingHeadWalker && npc.Variant == HeadWalkerFiery)
    {
        // No CancelDeath here: this one stays dead and leaves a fire behind with a timeout of 150.
        if (Entity* fire = Spawn(EntEffect, EffectFire, npc.Position, Vector2(), &npc, 1))
            fire->SetTimeout(150);
    }
    else if (npc.Type == NpcFireBreather && npc.Variant == 0)
    {
        // The new monster has variant 0, for which this chain has no branch, so its own death
        // under this routine is final.
        npc.Morph(NpcAttackingHeadWalker, 0, 0, -1);
        npc.CancelDeath();
        npc.HitPoints = npc.MaxHitPoints;
    }
}

// Returns true on the update that switches to the attack state. The caller then stops, because
// going on would let AnimWalkFrame replace the attack animation just started. Attack itself first
// runs on the next update.
bool StartAttack(Entity_NPC& npc)
{
    // The wait also advances while the target is out of reach, so a walker that has been walking
    // long enough can strike soon after closing in.
    if (npc.StateFrame < kWalkBeforeAttack)
        ++npc.StateFrame;
    const float distance = (TargetPositionOf(npc) - npc.Position).Length();
    // Once the wait is over and the target is within 200 units, each update has one chance in 120.
    if (!(distance < kAttackReach) || Random() % 120 != 0 || npc.StateFrame < kWalkBeforeAttack)
        return false;
    npc.PlaySound(SoundWindUp, 1.0f, 5, false, 1.0f);
    npc.State = kStateAttack;
    npc.StateFrame = 0;
    // The larger part of the velocity picks the animation: (3, -1) attacks sideways and (1, -3)
    // vertically. Equal parts count as vertical.
    if (std::abs(npc.Velocity.X) > std::abs(npc.Velocity.Y))
    {
        npc.GetSprite().Play("AttackHori", false);
        if (npc.Velocity.X < 0.0f)
            npc.GetSprite().FlipX = true;
    }
    else
    {
        npc.GetSprite().Play("AttackVert", false);
    }
    return true;
}

// Runs on each attack update and lays the flame one step farther at a time. StateFrame is the
// number of steps already laid, so it must be zero when the attack starts; StartAttack sees to
// that.
void BreatheFire(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // TargetPosition holds a direction here, not a place. It is fixed at the "Target" event, so
    // the flame keeps its line even if the player moves afterwards.
    if (sprite.IsEventTriggered("Target"))
        npc.TargetPosition = UnitOrZero(TargetPositionOf(npc) - npc.Position);
    // The flame grows from the "Shoot" event until "Stop". Outside that span StateFrame stands
    // still.
    if (!sprite.WasEventTriggered("Shoot") || sprite.WasEventTriggered("Stop"))
        return;
    if (npc.StateFrame == 0)
    {
        Run::PlaySound(SoundFlameBreath, 0.7f, 2, false, 1.0f);
        Run::PlaySound(SoundFlameRoar, 1.0f, 2, false, 1.0f);
    }
    const float step = static_cast<float>(npc.StateFrame);
    // Steps lie 25 units apart. On the third call step is 2, so the flame is 50 units out and the
    // creep scale is 0.9 + 0.14 = 1.04.
    const Vector2 at = npc.Position + npc.TargetPosition * (25.0f * step);
    SpawnEffect(EffectGreenCreep, at, &npc, 15, 0.9f + 0.07f * step);
    if (Entity* smoke = Spawn(EntEffect, EffectBloodBurst, at - npc.TargetPosition * 5.0f,
                              npc.TargetPosition * (2.0f * RandomFloat()), nullptr, 2))
    {
        smoke->GetSprite().Rotation = 360.0f * RandomFloat();
        smoke->PositionOffset = Vector2(0.0f, -16.0f * RandomFloat());
        ColorMod tint;
        tint.SetTint(0.0f, 0.0f, 0.0f, 1.0f);
        tint.SetOffset(0.08f, 0.5f, 0.01f);
        smoke->SetColor(tint, -1, 255, false, true);
    }
    if (Entity* stain = Spawn(EntEffect, EffectBloodSplat, at, Vector2(), nullptr))
    {
        // The stain grows by the same rule as the creep, so the two keep matching scales along the
        // line.
        stain->SizeMulti = Vector2(0.9f + 0.07f * step, 0.9f + 0.07f * step);
        ColorMod tint;
        tint.SetTint(0.0f, 0.0f, 0.0f, 0.5f);
        tint.SetOffset(0.08f, 0.5f, 0.01f);
        stain->SetColor(tint, -1, 255, false, true);
        stain->Update();
    }
    ++npc.StateFrame;
}

// The variant 0 fire breather acts over a span of frames; the others act on the single frame of
// the "Shoot" event. Movement is not handled here, as AI_Type10 returns right after this call.
void Attack(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.Type == NpcFireBreather && npc.Variant == 0)
    {
        if (sprite.MainAnimation.Data != nullptr)
            BreatheFire(npc);
    }
    else if (sprite.IsEventTriggered("Shoot"))
    {
        if (npc.Type == NpcFireBreather)
        {
            Run::PlaySound(SoundHeavyShot, 1.0f, 2, false, 1.0f);
            Entity_NPC::ProjectileParams params;
            params.BulletFlags = 0x3;
            params.Scale = 1.5f;
            // The aim is taken at the moment of the shot, unlike the flame, whose direction is
            // fixed beforehand.
            npc.FireProjectiles(npc.Position, UnitOrZero(TargetPositionOf(npc) - npc.Position) * 7.0f, 0, params);
        }
        else
        {
            // NpcAttackingHeadWalker is the one type left for this branch, since AI_Type10 calls
            // Attack just for the types in StopsToAttack.
            ActiveRoom().FartFrom(npc.Position, 120.0f, &npc);
            if (npc.Variant == HeadWalkerReviving)
                npc.FireProjectiles(npc.Position, Vector2(8.0f, 6.0f), 9, Entity_NPC::ProjectileParams());
        }
    }
    // Clearing StateFrame matters twice: it starts the 100-update wait again and drops the step
    // count left by BreatheFire.
    if (sprite.IsFinished(""))
    {
        npc.State = kStateWalk;
        npc.StateFrame = 0;
    }
    npc.Friction *= 0.4f;
}

// Type is tested before variant because types share variant numbers: a fiery
// NpcAttackingHeadWalker must get 0.33, not the 0.5478 of a fiery NpcHeadWalker. The call also has
// a side effect, as it keeps the fiery head overlay playing.
float WalkSpeed(Entity_NPC& npc)
{
    if (StopsToAttack(npc.Type))
        return npc.Type == NpcAttackingHeadWalker && npc.Variant == HeadWalkerFiery ? 0.33f : 0.3f;
    if (npc.Type == NpcInvulnerableWalker)
        return npc.Variant == InvulnerableWalkerRings ? 0.48f : 0.6f;
    if (npc.Type == NpcFader)
        return 0.9f;
    if (npc.Variant == HeadWalkerReviving || npc.Type == NpcPuffingHeadWalker)
        return 0.498f;
    if (npc.Variant == HeadWalkerFiery)
    {
        npc.GetSprite().PlayOverlay("Head", false);
        return 0.5478f;
    }
    // The overlay leaves frame 0 once AI_Type10 starts it on sight of the player, so the walker is
    // a fifth faster while its head is animated.
    return npc.GetSprite().GetOverlayFrame() > 0 ? 0.72f : 0.6f;
}

void Move(Entity_NPC& npc)
{
    // Asked for even when the walker flees and the speed goes unused, since WalkSpeed also plays
    // the fiery overlay.
    const float speed = WalkSpeed(npc);
    if (!IsFearedOrShrunk(npc))
    {
        const int32_t marker = npc.Type == NpcInvulnerableWalker ? 100 : kCellStanding;
        npc.Pathfinder.FindGridPath(npc.CalcTargetPosition(0.0f), speed, marker, true);
        return;
    }
    npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
    npc.Friction *= 0.8f;
    // Both factors apply to these types while the evade countdown runs: 0.8 * 0.8 = 0.64.
    if (StopsToAttack(npc.Type) && npc.Pathfinder.GetEvadeMovementCountdown() > 0)
        npc.Friction *= 0.8f;
}

// With a direct path, one update in three asks for a sound. The invulnerable walker stays silent
// while panting, and its rings variant makes no growl at all.
void MakeNoise(Entity_NPC& npc)
{
    if (!npc.Pathfinder.HasDirectPath() || Random() % 3 != 0)
        return;
    if (StopsToAttack(npc.Type))
        Run::PlaySound(SoundAngryGrunt, 1.0f, 60, false, ChampionPitch(npc));
    else if (npc.Type == NpcInvulnerableWalker)
    {
        if (npc.State != kStatePant && npc.Variant != InvulnerableWalkerRings)
            npc.PlaySound(SoundWalkerGrowl, 1.0f, 60, false, 0.5f);
    }
    else
        npc.PlaySound(SoundWalkerGrowl, 1.0f, 40, false, 1.0f);
}

// Runs after Move on each update, also during the attack, so the trail and the cooldown do not
// pause.
void PuffAndAttack(Entity_NPC& npc)
{
    if (npc.IsFrame(7, npc.Index))
        SpawnEffect(EffectSplash, npc.Position, &npc, 20, 0.2f + 0.3f * RandomFloat());
    const float distance = (TargetPositionOf(npc) - npc.Position).Length();
    if (npc.Pathfinder.HasDirectPath() && npc.State == kStateWalk && Random() % 30 == 0 && npc.ProjectileCooldown <= 0 &&
        distance < kAttackReach)
    {
        npc.State = kStateAttack;
        // The cooldown is lowered further down in this same call, from 60 to 59. It reads zero
        // again 60 calls later, which is the earliest the next attack can start.
        npc.ProjectileCooldown = kPuffCooldown;
        npc.GetSprite().PlayOverlay("Attack", false);
    }
    if (npc.ProjectileCooldown > 0)
        --npc.ProjectileCooldown;
}

// Runs last in the update, after the walk animation and Move, so what it sets for velocity and
// head placement stands.
void InvulnerableWalker(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // With no enemies left and no plates holding the doors the walker goes quiet. The state test
    // makes this happen once, and no branch below leads out of kStateQuiet.
    if (npc.GetAliveEnemyCount() < 1 && !RoomHoldsDoorsForPlates() && npc.State != kStateQuiet)
    {
        npc.State = kStateQuiet;
        npc.StateFrame = 0;
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        if (npc.Variant == InvulnerableWalkerRings)
        {
            sprite.RemoveOverlay();
            // PlaceHeadLayer no longer runs in the quiet state, so without this reset the layer
            // would keep its last offset and scale.
            if (AnmLayerState* layer = sprite.GetLayer(kHeadLayer))
            {
                layer->Offset = Vector2();
                layer->Scale = Vector2(1.0f, 1.0f);
            }
        }
        return;
    }
    if (npc.State == kStateWalk && npc.Variant == InvulnerableWalkerRings)
    {
        // I2 alternates between 1 and 0 as each overlay ends, and the animation and the projectile
        // mode (6 or 7) both follow it. Other values would break the 1 - I2 flip.
        sprite.PlayOverlay(npc.I2 == 1 ? "ShootAndRotate1" : "ShootAndRotate2", false);
        if (sprite.OverlayAnimation.IsEventTriggered("Shoot"))
        {
            npc.PlaySound(SoundRingShot, 1.0f, 0, false, 1.0f);
            Entity_NPC::ProjectileParams params;
            params.HeightModifier = -15.0f;
            params.FallingAccelModifier = 0.3f;
            npc.FireProjectiles(npc.Position + npc.Velocity * 2.0f, Vector2(10.0f, 0.0f), npc.I2 == 1 ? 6 : 7, params);
        }
        if (sprite.IsOverlayFinished(""))
            npc.I2 = 1 - npc.I2;
    }
    else if (npc.State == kStateWalk)
    {
        // The test reads the value before lowering it, so a count of 90 starts the pant on the
        // 92nd call, when it reads -1.
        if (npc.I1-- < 0)
        {
            npc.State = kStatePant;
            sprite.Play("Pant", false);
            // The factor runs from 2 to 5, which gives 42, 63, 84 or 105 updates of panting.
            npc.I1 = 21 * (2 + static_cast<int32_t>(Random() & 3));
        }
    }
    else if (npc.State == kStatePant)
    {
        // Move has already run in this update and may have set the walker going; clearing the
        // velocity afterwards keeps it in place.
        npc.Velocity = Vector2();
        if (npc.I1-- < 1)
        {
            npc.State = kStateWalk;
            npc.I1 = 90 + static_cast<int32_t>(Random() % 60);
        }
    }
    // The body frame may have changed in this update, so the head is placed again. The quiet state
    // is left out so that the reset above is not undone.
    if (npc.Variant == InvulnerableWalkerRings && npc.State != kStateQuiet)
        PlaceHeadLayer(npc);
}

} // namespace

void AI_Type10(Entity_NPC& npc)
{
    CancelHitsFromOwnKind(npc);
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    // A dead walker gets its chance to revive and nothing else in this update: no steps, noise or
    // attacks.
    if (npc.IsDead())
    {
        Revive(npc);
        return;
    }
    ANM2& sprite = npc.GetSprite();
    if (StopsToAttack(npc.Type))
    {
        if (npc.State == kStateWalk && StartAttack(npc))
            return;
        if (npc.State == kStateAttack)
        {
            Attack(npc);
            return;
        }
    }
    // There is no return in this block. The puffing walker goes on walking while its overlay plays
    // the attack, merely with reduced Friction.
    if (npc.Type == NpcPuffingHeadWalker && npc.State == kStateAttack)
    {
        if (sprite.OverlayAnimation.IsEventTriggered("Shoot"))
            npc.FireProjectiles(npc.Position, UnitOrZero(TargetPositionOf(npc) - npc.Position) * 7.0f, 0,
                                Entity_NPC::ProjectileParams());
        if (sprite.IsOverlayFinished(""))
        {
            npc.State = kStateWalk;
            npc.StateFrame = 0;
            // Back on frame 0 of "Head", the overlay can be started again by the sight check
            // further down.
            sprite.SetOverlayFrame("Head", 0.0f);
        }
        npc.Friction *= 0.4f;
    }
    // AnimWalkFrame would replace the "Pant" animation that InvulnerableWalker started.
    if (!(npc.Type == NpcInvulnerableWalker && npc.State == kStatePant))
        npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    Move(npc);
    MakeNoise(npc);
    // A resting head starts when the path to the player is clear. Once its frame is above 0 the
    // test fails, so a running head is not restarted on each update. SetOverlayAnimation comes
    // last because it changes the sprite.
    if (npc.Variant == 0 && HasHeadOverlay(npc.Type) && npc.Pathfinder.HasDirectPath() && sprite.GetOverlayFrame() <= 0 &&
        sprite.SetOverlayAnimation("Head"))
    {
        sprite.OverlayAnimation.Restart();
        sprite.OverlayAnimation.Playing = true;
    }
    if (npc.Type == NpcPuffingHeadWalker)
        PuffAndAttack(npc);
    if (npc.Type == NpcInvulnerableWalker)
        InvulnerableWalker(npc);
}

namespace {

// The initializer enters the routine in the table for six types. The && chain stops at the first
// Register that returns false, leaving the later types unregistered.
[[maybe_unused]] const bool kRegistered =
    NpcRoutineTable::Register(NpcHeadWalker, &AI_Type10) && NpcRoutineTable::Register(NpcAttackingHeadWalker, &AI_Type10) &&
    NpcRoutineTable::Register(NpcFader, &AI_Type10) && NpcRoutineTable::Register(NpcFireBreather, &AI_Type10) &&
    NpcRoutineTable::Register(NpcPuffingHeadWalker, &AI_Type10) &&
    NpcRoutineTable::Register(NpcInvulnerableWalker, &AI_Type10);

} // namespace
