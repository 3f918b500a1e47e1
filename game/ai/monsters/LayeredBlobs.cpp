// A blob that shies away from its target and chases it by turns, sheds a layer at three quarters,
// two thirds and half of its health (throwing off a small blob each time) and may rise again as a
// bleeding wanderer; and the small blob that wobbles at the player and spits once as it dies.
#include <algorithm>
#include <cmath>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/ColorMod.h"
#include "core/ResourcePaths.h"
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

constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateShed = 16;
constexpr float kTwoPi = 6.28318531f;
// Chasing time is kept in I1: above zero it counts chase frames, below zero it is a rest before
// the next chase, and at zero a new one may begin.
constexpr int32_t kChaseFrames = 90;
// A killing blow that leaves it this low never lets it rise again.
constexpr float kReviveFloor = -25.0f;
// The small blob's look comes from its own seed with the shift triple (2, 5, 15).
constexpr uint32_t kLookShiftIdx = 9;
constexpr const char* kScarredSheet = "resources/gfx/Monsters/Classic/Monster_000_Bodies02_scarred.png";
// SetUpSmallBlob takes its random number modulo 6, so the two must change together.
const char* const kIdleNames[] = {"Idle1", "Idle2", "Idle3", "Idle4", "Idle5", "Idle6"};

Vector2 Direction(float angle)
{
    return Vector2(std::cos(angle), std::sin(angle));
}

// The unit vector, or the vector itself when it has no length.
Vector2 UnitOrSelf(const Vector2& v)
{
    const float length = v.Length();
    return length > 0.0f ? v / length : v;
}

void MakeBlob(Entity_NPC& npc, const Vector2& position, const Vector2& velocity)
{
    if (Entity* blob = Spawn(NpcLayeredBlob, LayeredBlobSmall, position, velocity, &npc))
        blob->ClearEntityFlags(EntityFlag::Appearing);
}

// The blob's SubType is its number of lost layers, and it gets faster with the last two: 0.5, then
// 0.7 one layer before bare, then 0.9.
float ChaseSpeed(int32_t layersLost)
{
    if (layersLost >= LayeredBlobBare)
        return 0.9f;
    return layersLost == LayeredBlobBare - 1 ? 0.7f : 0.5f;
}

void ShyAway(Entity_NPC& npc, const Vector2& point)
{
    npc.Pathfinder.EvadeTarget(point);
    const int32_t evading = npc.Pathfinder.GetEvadeMovementCountdown();
    // Silent for the first ten frames. The random part spreads the sound's delay over 45 to 144.
    if (evading > 0 && npc.GetFrameCount() > 10)
        npc.PlaySound(SoundScaredWhimper, 1.0f, 45 + static_cast<int32_t>(Random() % 100), false, 1.0f);
    if (npc.I1 < 0)
        npc.I1 += 1;
    // A chase starts only when the rest is over and the blob is not evading, with one chance in
    // ten per frame.
    if (npc.I1 == 0 && evading <= 0 && Random() % 10 == 0)
        npc.I1 = kChaseFrames;
    npc.Friction *= 0.8f;
}

void Chase(Entity_NPC& npc, const Vector2& point)
{
    npc.Pathfinder.FindGridPath(point, ChaseSpeed(npc.SubType), 0, true);
    npc.I1 -= 1;
    npc.Friction *= 0.9f;
    // The chase ends in a rest of 30 to 89 frames, which ShyAway counts back up to zero.
    if (npc.I1 == 0)
        npc.I1 = -30 - static_cast<int32_t>(Random() % 60);
}

void Walk(Entity_NPC& npc)
{
    const Vector2 point = npc.CalcTargetPosition(0.0f);
    // The bare form chases whatever I1 says, so it no longer shies away.
    if (npc.I1 <= 0 && npc.SubType != LayeredBlobBare)
        ShyAway(npc, point);
    else
        Chase(npc, point);
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsPlaying(""))
        sprite.PlayOverlay("Walk", false);
    else if (sprite.SetOverlayAnimation("Walk"))
        sprite.SetOverlayFrame("Walk", 0.0f);
}

void LeaveTrail(Entity_NPC& npc)
{
    if (!npc.IsFrame(10, 0))
        return;
    // The bare form leaves puddles that time out, a damaged one splats, and an unhurt one nothing.
    if (npc.SubType == LayeredBlobBare)
    {
        const float scale = 0.2f + 0.3f * RandomFloat();
        if (Entity* puddle = Spawn(EntEffect, EffectSplash, npc.Position, Vector2(), &npc))
        {
            puddle->GetSprite().Scale = Vector2(scale, scale);
            puddle->Update();
            puddle->SetTimeout(30);
        }
    }
    else if (npc.SubType != 0)
    {
        npc.MakeSplat(0.4f + 0.4f * RandomFloat());
    }
}

void ShedOneLayer(Entity_NPC& npc)
{
    npc.SubType += 1;
    npc.BloodExplode();
    const Entity* target = npc.GetPlayerTarget();
    // Points away from the target. With no target it is the zero vector, so there is no recoil and
    // the small blob appears on the spot, at rest.
    const Vector2 e = UnitOrSelf(npc.Position - (target != nullptr ? target->Position : npc.Position));
    npc.Velocity += e * 10.0f;
    // Up to 45 degrees to either side of the recoil, at a speed of 5 to 10.
    const Vector2 velocity = e.Rotated(90.0f * RandomFloat() - 45.0f) * (5.0f + 5.0f * RandomFloat());
    MakeBlob(npc, npc.Position + e * 20.0f, velocity);
    if (Entity* burst = Spawn(EntEffect, EffectBloodBurst, npc.Position, velocity * 0.3f, nullptr, 2))
    {
        burst->GetSprite().SetOffset(Vector2(0.0f, -6.0f));
        burst->DepthOffset = 1.0f;
    }
}

// Sheds every layer the frame's damage passes, then turns into the bare form once.
void ShedLayers(Entity_NPC& npc)
{
    const float damage = npc.GetFrameDamage();
    if (npc.SubType >= LayeredBlobBare || !(damage > 0.0f))
        return;
    // The frame's damage is not yet taken from HitPoints, so it is subtracted here to see what
    // will be left.
    const float left = npc.HitPoints - damage;
    const int32_t before = npc.SubType;
    // With 120 hit points the limits are 90, 80 and 60. A hit that leaves 70 passes the first two
    // and sheds two layers at once; landing exactly on a limit also sheds.
    while (npc.SubType < LayeredBlobBare &&
           static_cast<float>(3 - npc.SubType) * npc.MaxHitPoints / static_cast<float>(4 - npc.SubType) >= left)
        ShedOneLayer(npc);
    if (npc.SubType == before)
        return;
    // Saved first, because the field is overwritten before Morph needs the real variant.
    const int32_t variant = npc.Variant;
    // A variant of -1 makes the morph set the blob up afresh.
    npc.Variant = -1;
    npc.Morph(npc.Type, variant, npc.SubType, -1);
    // Set after Morph, so that the fresh set-up does not undo it; AI_Type310 returns to walking
    // when the overlay has finished.
    npc.State = kStateShed;
    npc.GetSprite().PlayOverlay("Transition", false);
}

void RiseAsWanderer(Entity_NPC& npc)
{
    npc.Morph(NpcBleedingWanderer, 0, 0, -1);
    // A missing sheet would leave the risen body undrawn: it keeps the wanderer's own look.
    if (ResourcePaths::Exists(kScarredSheet))
    {
        ANM2& sprite = npc.GetSprite();
        // The sheet is swapped after Morph, since it is the wanderer's sprite that has to change.
        sprite.ReplaceSpritesheet(0, kScarredSheet);
        sprite.LoadGraphics();
    }
    else
    {
        Log(LOG_WARN, "Layered blob: no sheet %s, the risen wanderer keeps its own\n", kScarredSheet);
    }
    npc.CancelDeath();
    // Without full health the risen body would keep the zero or negative hit points it died with.
    npc.HitPoints = npc.MaxHitPoints;
    npc.ProjectileCooldown = 20 + static_cast<int32_t>(Random() % 20);
}

void Die(Entity_NPC& npc)
{
    const Vector2 out = Direction(RandomFloat() * kTwoPi);
    MakeBlob(npc, npc.Position + out * 20.0f, out * (2.0f + 2.0f * RandomFloat()));
    // Half of the deaths above the floor rise: -10 has a chance, -25 has none. The small blob is
    // thrown off either way.
    if (npc.HitPoints > kReviveFloor && (Random() & 1u) == 0u)
        RiseAsWanderer(npc);
}

void SetUpSmallBlob(Entity_NPC& npc)
{
    RNG rng;
    // Seeded from the blob itself, so the same seed gives the same look. The first draw picks the
    // idle and the second the flip; swapping them would change the looks.
    rng.SetSeed(npc.InitSeed, kLookShiftIdx);
    npc.GetSprite().Play(kIdleNames[rng.Next() % 6], false);
    npc.State = kStateWalk;
    npc.DiesOnPlayerTouch = true;
    npc.GetSprite().FlipX = rng.Next() % 2 == 0;
}

void DripTrail(Entity_NPC& npc)
{
    // Drawn into variables one by one, because C++ does not fix the order in which a call's
    // arguments are evaluated.
    const float u = RandomFloat();
    const uint32_t seed = Random();
    const float angle = RandomFloat() * kTwoPi;
    Entity* drip = ActiveRoom().Spawn(EntEffect, EffectDrift, npc.Position, npc.Velocity * 0.3f + Direction(angle) * 3.0f * u,
                                      nullptr, 0, seed);
    if (drip == nullptr)
        return;
    drip->GetSprite().SetPlaybackSpeed(0.5f + 0.6f * RandomFloat());
    // Between 0.3 and 0.6 of the blob's own scale.
    const float k = npc.GetScale() * 0.5f * (0.6f + 0.6f * RandomFloat());
    drip->GetSprite().Scale = Vector2(k, k);
    drip->PositionOffset = Vector2(0.0f, -22.0f);
    drip->RenderZOffset = -400;
}

// Leads a moving target by a tenth of a frame per unit of distance.
void SpitAtTarget(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    if (target == nullptr)
        return;
    const float distance = (target->Position - npc.Position).Length();
    // The shot flies at 10, so a target 100 units away is led by the ten frames the shot needs to
    // get there.
    const Vector2 aim = target->Position + target->Velocity * (0.1f * distance);
    Entity_NPC::ProjectileParams params;
    params.Color = ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 0.3f, 0.0f, 0.0f);
    npc.FireProjectiles(npc.Position, UnitOrZero(aim - npc.Position) * 10.0f, 0, params);
}

void AI_Type310_Variant1(Entity_NPC& npc)
{
    // Does not return, so the blob already moves on the frame it is set up.
    if (npc.State == Entity_NPC::kStateInit)
        SetUpSmallBlob(npc);
    if (npc.State == kStateWalk)
    {
        npc.Friction *= 0.95f;
        const Vector2 w = UnitOrSelf(npc.CalcTargetPosition(0.0f) - npc.Position);
        // The random push is twice as strong as the pull to the target, but it averages out over
        // time, so the blob wobbles yet still closes in.
        npc.Velocity += (w + Direction(RandomFloat() * kTwoPi) * 2.0f) * 0.15f;
    }
    if (npc.IsFrame(10, 0))
        npc.MakeSplat(0.4f + 0.4f * RandomFloat());
    if (npc.IsFrame(6, 0))
        DripTrail(npc);
    if (npc.IsDead())
        SpitAtTarget(npc);
}

} // namespace

// Both blobs share one type, so the small one is sent off by its variant before any of the big
// one's state is touched.
void AI_Type310(Entity_NPC& npc)
{
    if (npc.Variant == LayeredBlobSmall)
    {
        AI_Type310_Variant1(npc);
        return;
    }
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.I1 = 0;
        npc.State = kStateWalk;
    }
    if (npc.State == kStateWalk)
    {
        Walk(npc);
    }
    else if (npc.State == kStateShed)
    {
        npc.Friction *= 0.8f;
        npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
        if (npc.GetSprite().IsOverlayFinished(""))
            npc.State = kStateWalk;
    }
    LeaveTrail(npc);
    const float damage = npc.GetFrameDamage();
    // Hits shorten a chase by two frames per point of damage, rounded up: 3.5 damage turns 60 into
    // 53. The floor of 1 leaves the last step to Chase, which has to reach zero itself to set the
    // rest.
    if (npc.I1 > 0 && damage > 0.0f)
        npc.I1 = std::max(npc.I1 - static_cast<int32_t>(std::ceil(2.0f * damage)), 1);
    ShedLayers(npc);
    // Comes last, so a killing blow still sheds its layers first, and the form taken on rising is
    // not morphed back.
    if (npc.IsDead())
        Die(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcLayeredBlob, &AI_Type310);

} // namespace
