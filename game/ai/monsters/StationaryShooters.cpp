// Stationary shooters: one hides while idle, soaks up hits by staying hidden longer and opens
// up to shoot; the others simply shake and spit.
#include <algorithm>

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

constexpr int32_t kStateHidden = 3;
constexpr int32_t kStateShoot = 8;
constexpr int32_t kStateBlindShoot = 9;
constexpr int32_t kMaxHiding = 10;
// Hits that still reach it while hidden, and hits whose amount does not lengthen its hiding.
constexpr uint32_t kHitThroughCover = 0x8000;
constexpr uint32_t kHitNotCounted = 0x400000;
constexpr float kBombedHit = 20.0f;
constexpr uint64_t kNotVulnerable = static_cast<uint64_t>(EntityFlag::NotTargetable);

// Used both to start the attack in Hide and to carry on in ShootOpen, so the two calls work with
// the same settings.
Entity_NPC::ShotSettings HiddenShot(const Entity_NPC& npc)
{
    Entity_NPC::ShotSettings shot;
    shot.Cooldown = 10;
    shot.Delay = 25;
    shot.Mode = npc.Variant == HiddenShooterFan ? 5 : 2;
    return shot;
}

// While shooting, counts 10 to 54 are open; those up to 9 and from 55 on are covered. Blind
// shooting is not covered at all.
bool IsCovered(const Entity_NPC& npc)
{
    return npc.State == kStateHidden || (npc.State == kStateShoot && (npc.StateFrame <= 9 || npc.StateFrame >= 55));
}

// Hits while covered are refused; those that land on the hidden shooter keep it hidden longer.
void SoakHits(Entity_NPC& npc)
{
    if (!(npc.GetFrameDamage() > 0.0f) || !IsCovered(npc))
        return;
    float soaked = 0.0f;
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        const Entity::DamageRecord hit = hits[i];
        if ((hit.Flags & kHitThroughCover) != 0)
            continue;
        // A hit that is not counted is still refused below; it merely adds nothing to the hiding
        // time.
        if ((hit.Flags & kHitNotCounted) == 0)
            soaked += hit.Amount;
        npc.SetPendingDamageAmount(i, 0.0f);
    }
    if (npc.State != kStateHidden || !(soaked > 0.0f))
        return;
    // Rounded to a whole number, then halved without remainder: 7 damage adds 3, 1 damage adds
    // nothing. A count of 8 plus 3 stops at the cap of 10.
    npc.StateFrame = std::min(npc.StateFrame + static_cast<int32_t>(soaked + 0.5f) / 2, kMaxHiding);
    // More than 20 damage adds at least 10, so the count is at its cap here. Hide sets the Idle
    // frame only at zero, which keeps this picture up for the whole countdown.
    if (soaked > kBombedHit)
        npc.GetSprite().SetFrame("Bombed", 0.0f);
}

void Hide(Entity_NPC& npc)
{
    if (npc.Variant == 0)
        npc.AddEntityFlags(kNotVulnerable);
    if (npc.StateFrame < 1)
    {
        npc.GetSprite().SetFrame("Idle", 0.0f);
        // A disabled shooter leaves here in either case and so does not aim; it has a 1 in 50
        // chance per call to open without a shot.
        if (IsDisabled(npc))
        {
            if (Random() % 50 == 0)
            {
                npc.State = kStateBlindShoot;
                npc.StateFrame = 0;
            }
            return;
        }
        if (npc.FireProjectilesAtTarget(HiddenShot(npc), 240.0f))
        {
            npc.State = kStateShoot;
            npc.StateFrame = 0;
            return;
        }
    }
    const int32_t frame = CurrentStepFacts().FrameCount;
    // Drops by one on every seventh frame, so the cap of 10 means about 70 frames of hiding.
    // Adding the index spreads the countdowns of several shooters over different frames.
    if (npc.IsFrame(1, 0) && (frame + npc.Index) % 7 == 0 && npc.StateFrame > 0)
        --npc.StateFrame;
}

void ShootOpen(Entity_NPC& npc, bool withShot)
{
    if (npc.Variant == 0)
        npc.ClearEntityFlags(kNotVulnerable);
    // Tested before the increment, these are the last covered count and the first one covered
    // again, matching IsCovered.
    if (npc.StateFrame == 9 || npc.StateFrame == 55)
        Run::PlaySound(SoundHiddenShot, 1.0f, 2, false, ChampionPitch(npc));
    ++npc.StateFrame;
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Shoot", false);
    sprite.FlipX = TargetPositionOf(npc).X < npc.Position.X;
    if (withShot)
    {
        npc.FireProjectilesAtTarget(HiddenShot(npc), 240.0f);
        // The count has already been raised, so this is the 24th call in the state.
        if (npc.StateFrame == 24)
        {
            if (Entity* puff = Spawn(EntEffect, EffectBloodBurst, npc.Position, Vector2(), nullptr, 1))
            {
                puff->GetSprite().Scale = Vector2(0.75f, 0.75f);
                puff->GetSprite().Offset = Vector2(0.0f, -6.0f);
                puff->DepthOffset = 1.0f;
            }
        }
    }
    if (!sprite.IsFinished(""))
        return;
    npc.State = kStateHidden;
    npc.StateFrame = 0;
    // After a blind opening the sprite is left as it is; Hide sets the Idle frame on the next call
    // because the count is zero.
    if (withShot)
        sprite.SetFrame("Idle", 0.0f);
}

} // namespace

void AI_Type27(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateHidden;
        npc.StateFrame = 0;
        npc.GetSprite().SetFrame("Idle", 0.0f);
        if (npc.Variant == 0)
            npc.SetInvincible(true);
        return;
    }
    // Lifts what the setup call set for variant 0; from here on SoakHits decides which hits count.
    npc.SetInvincible(false);
    // Runs before the state step, so hits are judged by the state and count left by the previous
    // update, and a longer hiding time already holds Hide back in this call.
    if (npc.Variant == 0)
        SoakHits(npc);
    npc.Friction *= 0.7f;
    if (npc.State == kStateHidden)
        Hide(npc);
    else if (npc.State == kStateBlindShoot)
        ShootOpen(npc, false);
    else if (npc.State == kStateShoot)
        ShootOpen(npc, true);
}

void AI_Type12(Entity_NPC& npc)
{
    npc.Friction *= 0.7f;
    Entity_NPC::ShotSettings shot;
    shot.Cooldown = 4;
    shot.Delay = 7;
    if (npc.Type == NpcBrightSpitter)
        shot.Params.BulletFlags |= 0x1;
    ANM2& sprite = npc.GetSprite();
    // The animation is switched only when the call reports a shot; otherwise the running one goes
    // on.
    if (npc.FireProjectilesAtTarget(shot, 200.0f) && sprite.SetAnimation("Attack"))
    {
        sprite.MainAnimation.Restart();
        sprite.MainAnimation.Playing = true;
    }
    if (ShotLeavesThisFrame(npc))
        Run::PlaySound(SoundSpit, 1.0f, 2, false, ChampionPitch(npc));
    if (sprite.IsFinished(""))
        sprite.Play("Shake", false);
}

namespace {

// Both spitters share AI_Type12, which tells them apart by type to set one extra bullet flag.
[[maybe_unused]] const bool kRegistered =
    NpcRoutineTable::Register(NpcRockSurprise, &AI_Type27) && NpcRoutineTable::Register(NpcShakingSpitter, &AI_Type12) &&
    NpcRoutineTable::Register(NpcBrightSpitter, &AI_Type12);

} // namespace
