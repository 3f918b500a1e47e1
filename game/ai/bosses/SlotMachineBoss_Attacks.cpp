// The slot-machine boss's attacks: the slot machine and its payouts, the tantrum, the dash
// wind-up, the guard, the spins, the shots, the smashes and the second form's jump. Each plays
// its animation, does its work and hands the boss back to walking.
#include <algorithm>
#include <cmath>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/WeightedOutcomePicker.h"
#include "ai/bosses/SlotMachineBoss.h"
#include "audio/SFXManager.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SlotMachineIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "entity/VectorDirection.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace SlotMachineBoss {

namespace {

// Runs one frame of the boss's current attack per call. State says which attack runs, I1 holds its
// phase, its count of repeats or its random seed, and StateFrame is its clock, so an attack must
// start with both at zero; BackToWalking clears them on the way out. TargetPosition arrives filled
// by the walk for the wind-up and the shot, while the long spin and the jump set it themselves.
// Sprite events and finished animations time many of the steps, and Rage shortens the reels, the
// long spin and the tantrum. Each attack also lowers Friction while it runs.
constexpr int32_t kParticleDust = 95;
constexpr uint64_t kFallingShotFlag = 0x2;
constexpr float kDegrees = 0.0174532925f;
constexpr int32_t kMaxHoppers = 4;

// Kind is -1 when the face pays nothing. Count times Interval is the length of the payout in
// frames, with or without prizes, and Interval must not be 0 because PayOut takes a remainder by
// it.
struct Payout
{
    int32_t Kind;
    int32_t Count;
    int32_t Interval;
    bool Win;
};

// What each face of the reels pays: the prize kind, how many, how many frames apart.
Payout PayoutOf(int32_t face, int32_t turrets)
{
    switch (face)
    {
    case 0:
        // One round of keys for each turret in the room; with no turret nothing is thrown and only
        // the hold time in PayOut passes.
        return {SlotPrizeKey, turrets, 8, true};
    case 1:
        return {SlotPrizeBomb, 12, 2, true};
    case 2:
        return {SlotPrizeHeart, 7, 7, true};
    case 3:
        return {SlotPrizeNeutral, 7, 7, false};
    default:
        // No prize, only a wait of 1 * 30 frames.
        return {-1, 1, 30, false};
    }
}

SFXManager* Sounds()
{
    return GetSoundEffects();
}

// The callers repeat this on each frame the sound should go on; without a sound manager nothing
// plays.
void SetLoop(int32_t id)
{
    if (SFXManager* sounds = Sounds())
        sounds->SetAmbientSound(id, 1.0f, 1.0f);
}

void StopLoop(int32_t id)
{
    if (SFXManager* sounds = Sounds())
        sounds->Stop(id);
}

// state is where the boss goes next, standing or walking. I1 and StateFrame differ in meaning from
// state to state, so a leftover value would start the next attack in a later phase or, in Shoot,
// reuse an old seed.
void BackToWalking(Entity_NPC& npc, int32_t state)
{
    npc.State = state;
    npc.StateFrame = 0;
    npc.I1 = 0;
}

Entity_NPC::ProjectileParams HeavyShot()
{
    Entity_NPC::ProjectileParams params;
    params.Variant = ProjectileStreak;
    params.HeightModifier = -80.0f;
    params.Scale = 1.6f;
    return params;
}

void PayOut(Entity_NPC& npc, const SlotMachineFrame& frame)
{
    // The face is read back from the sprite on each frame and the turrets are counted anew, so the
    // sprite must stay on the frame SlotMachine set, and a key payout gets shorter if turrets
    // vanish meanwhile.
    const Payout payout = PayoutOf(npc.GetSprite().GetFrame(), static_cast<int32_t>(frame.Turrets.Count));
    // A win keeps the boss here for at least 60 frames at Rage 0 and 20 at Rage 1, even when its
    // prizes are out sooner: twelve bombs two frames apart take only 24.
    const int32_t hold = payout.Win ? static_cast<int32_t>(60.0f - 40.0f * frame.Rage) : 0;
    if (payout.Win && npc.StateFrame < 60)
    {
        SetLoop(SoundReelWinLoop);
    }
    else
    {
        StopLoop(SoundReelWinLoop);
        Run::PlaySound(SoundReelWinEnd, 1.0f, 90, false, 1.0f);
    }
    if (npc.StateFrame == 0)
        Run::PlaySound(SoundReelPayout, 1.0f, 90, false, 1.0f);
    // s counts from 1, so the first prize comes after a full interval: hearts at 7, 14 and so on
    // up to 49.
    const int32_t s = npc.StateFrame + 1;
    npc.StateFrame = s;
    const int32_t last = payout.Count * payout.Interval;
    if (payout.Kind >= 0 && s % payout.Interval == 0 && s <= last)
    {
        // Below a fifth of its health the boss throws two keys per round instead of one, and both
        // get the I1 of the same turret.
        const int32_t perTick = payout.Kind == SlotPrizeKey && npc.HitPoints < 0.2f * npc.MaxHitPoints ? 2 : 1;
        for (int32_t i = 0; i < perTick; ++i)
        {
            Entity_NPC* prize = ThrowPrize(npc, payout.Kind);
            // The round gives the turret's index: with an interval of 8, s = 8 gives 0 and s = 16
            // gives 1. For keys it stays below the turret count because s is at most last.
            const uint32_t j = static_cast<uint32_t>(s / payout.Interval - 1);
            auto* turret = Entity_NPC::From(frame.Turrets.Get(j));
            if (prize == nullptr)
                continue;
            if (payout.Kind == SlotPrizeKey && turret != nullptr)
                prize->I1 = turret->I1;
            prize->Update();
        }
    }
    if (s > last && s > hold)
        BackToWalking(npc, kStateWalking);
}

// Plays the spin's animations and returns whether Spin should fling players this frame. It may
// change State on the way, so Spin looks at State only after this call.
bool Spinning(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.State == kStateSpinOnce)
    {
        sprite.Play("SpinOnce", false);
        Run::PlaySound(SoundReelSpin, 1.0f, 30, false, 1.0f);
        // Read before the state can change; frames 0 to 3 are a lead-in that flings nobody.
        const bool spinning = sprite.GetFrame() >= 4;
        if (sprite.IsFinished(""))
            BackToWalking(npc, kStateWalking);
        return spinning;
    }
    switch (npc.I1)
    {
    case 0:
        sprite.Play("SpinStart", false);
        Run::PlaySound(SoundReelSpin, 1.0f, 30, false, 1.0f);
        if (sprite.IsFinished(""))
            npc.I1 = 1;
        return false;
    case 1:
        return true;
    default:
        sprite.Play("SpinEnd", false);
        if (sprite.IsFinished(""))
        {
            BackToWalking(npc, kStateWalking);
            // SpinAround left a random goal here. Zero is the walk's sign for no goal, so the next
            // walk draws a new one unless it finds a coin.
            npc.TargetPosition = Vector2();
        }
        return false;
    }
}

void SpinAround(Entity_NPC& npc, const SlotMachineFrame& frame)
{
    if (npc.StateFrame == 0 || npc.IsFrame(30, npc.Index))
    {
        if (const RoomGrid* grid = Grid())
            npc.TargetPosition = grid->GetRandomPosition(0.0f);
    }
    npc.GetSprite().Play("SpinConstant", false);
    // The push turns by 360 / 240 = 1.5 degrees a frame, so the longest spin, about 120 frames,
    // covers half a turn. The parity of Index sets the sense, so two bosses with neighbouring
    // indices curve opposite ways.
    float a = static_cast<float>(npc.StateFrame) / 240.0f * kTwoPi;
    if (npc.Index % 2 == 0)
        a = -a;
    npc.AddVelocity(Vector2(std::cos(a), std::sin(a)) * 0.7f);
    npc.AddVelocity(UnitOrZero(npc.TargetPosition - npc.Position));
    if (npc.CollidesWithGrid())
        npc.AddVelocity(npc.GetGridCollisionNormal() * (-20.0f * RandomFloat()));
    if (npc.StateFrame % 8 == 0)
    {
        Entity_NPC::ProjectileParams params = HeavyShot();
        params.FallingAccelModifier = 0.06f;
        params.FallingSpeedModifier = 10.0f;
        // 12 * 0.707 is about 8.5 degrees a frame; with a shot every 8 frames, each goes about 68
        // degrees further round than the last. The boss's own velocity is added to the shot's.
        const float b = static_cast<float>(npc.StateFrame) * 12.0f * 0.707f * kDegrees;
        npc.FireProjectiles(npc.Position, npc.Velocity + Vector2(std::cos(b), std::sin(b)) * 10.0f, 0, params);
    }
    // The spin ends once StateFrame passes 120 at Rage 0 or 60 at Rage 1; I1 = 2 makes Spinning
    // play SpinEnd from the next call on.
    if (npc.StateFrame > static_cast<int32_t>(120.0f - 60.0f * frame.Rage))
    {
        npc.I1 = 2;
        npc.StateFrame = 0;
    }
    npc.StateFrame += 1;
}

// The spin flings every player within reach around the boss and hurts them.
void FlingPlayers(Entity_NPC& npc)
{
    const float reach = 2.4f * npc.Size;
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        if (player == nullptr)
            continue;
        const Vector2 away = player->Position - npc.Position;
        // Dividing by SizeMulti turns the boss's ellipse into a circle, so one length test is
        // enough. A zero axis counts as no distance instead of dividing by zero.
        const float x = npc.SizeMulti.X != 0.0f ? away.X / npc.SizeMulti.X : 0.0f;
        const float y = npc.SizeMulti.Y != 0.0f ? away.Y / npc.SizeMulti.Y : 0.0f;
        if (!(Vector2(x, y).Length() < reach))
            continue;
        // Turned 70 degrees from straight outwards, the push of 5 is about 1.7 away from the boss
        // and 4.7 sideways, which carries players around it. FlipX mirrors the sense.
        const Vector2 e = UnitOrZero(away.Rotated(npc.GetSprite().FlipX ? 70.0f : -70.0f)) * 5.0f;
        player->AddVelocity(e);
        player->TakeDamage(2.0f, 0, EntityRef::FromEntity(&npc), 30);
    }
}

} // namespace

// Starts from a random grid position, or the boss's own without a grid, and lets the room turn it
// into a free one. The result may be null. The prize has not been updated yet, so callers can set
// I1 or SubType first and then call Update themselves.
Entity_NPC* ThrowPrize(Entity_NPC& npc, int32_t kind)
{
    const RoomGrid* grid = Grid();
    const Vector2 spot = grid != nullptr ? grid->GetRandomPosition(0.0f) : npc.Position;
    const Vector2 at = ActiveRoom().FreePickupSpawnPosition(spot, 0.0f, false);
    auto* prize = Entity_NPC::From(ActiveRoom().Spawn(NpcSlotPrize, kind, at, RandomVector(), &npc, 0, Random()));
    return prize;
}

void WindUp(Entity_NPC& npc)
{
    Run::PlaySound(SoundReelRoar, 1.0f, 30, false, 1.0f);
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Tantrum", false);
    // The test is for frame 12 exactly, so playback must not skip it. TargetPosition stays
    // untouched, as it holds the axis the dash will follow.
    if (sprite.GetFrame() == 12)
    {
        npc.State = kStateDash;
        npc.StateFrame = 0;
        npc.I1 = 0;
    }
    npc.Friction *= 0.4f;
}

void Shoot(Entity_NPC& npc)
{
    static const char* const kShots[] = {"ShootLeft", "ShootUp", "ShootRight", "ShootDown"};
    ANM2& sprite = npc.GetSprite();
    const int direction = Vector::ToDirection(npc.TargetPosition - npc.Position);
    // TargetPosition was fixed when the shot was chosen, so a player who moves on changes neither
    // the pose nor the aim. The clamp keeps the index within the four names.
    sprite.Play(kShots[std::clamp(direction, 0, 3)], false);
    // The pattern is drawn again on every frame, but from this one seed, so it stays the same
    // throughout the attack. The | 1 keeps the seed from being 0, which here means not drawn yet.
    if (npc.I1 == 0)
        npc.I1 = static_cast<int32_t>(Random() | 1u);
    WeightedOutcomePicker picker;
    for (int32_t pattern : {3, 4, 5, 50})
        picker.AddOutcomeWeight(pattern, 100);
    RNG rng;
    rng.SetSeed(static_cast<uint32_t>(npc.I1), kPickShiftIdx);
    const int32_t pattern = picker.PickOutcome(rng);
    if (sprite.WasEventTriggered("Shoot"))
    {
        // StateFrame counts frames since the event, so the volley leaves once although the event
        // goes on reading as triggered.
        if (npc.StateFrame == 0)
        {
            Run::PlaySound(SoundReelShoot, 1.0f, 2, false, 1.0f);
            Entity_NPC::ProjectileParams params = HeavyShot();
            if (npc.Variant == SlotMachineSecondForm)
            {
                params.Spread *= 1.6f;
                params.BulletFlags = kFallingShotFlag;
            }
            if (pattern == 50)
            {
                npc.FireBossProjectiles(6, npc.TargetPosition, 0.0f, params);
            }
            else
            {
                params.FallingSpeedModifier = 10.0f;
                params.FallingAccelModifier = 0.06f;
                npc.FireProjectiles(npc.Position, UnitOrZero(npc.TargetPosition - npc.Position) * 11.0f, pattern, params);
            }
        }
        npc.StateFrame += 1;
    }
    if (sprite.IsFinished(""))
        BackToWalking(npc, kStateStanding);
    npc.Friction *= 0.4f;
}

void SlotMachine(Entity_NPC& npc, const SlotMachineFrame& frame)
{
    ANM2& sprite = npc.GetSprite();
    switch (npc.I1)
    {
    case 0:
        sprite.Play("SlotStart", false);
        Run::PlaySound(SoundReelStart, 1.0f, 60, false, 1.0f);
        if (sprite.IsFinished(""))
        {
            npc.I1 = 1;
            npc.StateFrame = 0;
        }
        break;
    case 1:
        sprite.Play("SlotSpinningFast", false);
        SetLoop(SoundReelReelLoop);
        npc.StateFrame += 1;
        // The reels run for 52 frames at Rage 0 and 31 at Rage 1.
        if (npc.StateFrame > static_cast<int32_t>(51.0f - 21.0f * frame.Rage))
        {
            StopLoop(SoundReelReelLoop);
            Run::PlaySound(SoundReelReelStop, 1.0f, 90, false, 1.0f);
            npc.I1 = 2;
            // The & 3 leaves 0 to 3, the faces PayoutOf lists. This sprite frame is the only
            // record of the result.
            sprite.SetFrame("SlotSpinningOutcomes", static_cast<float>(Random() & 3u));
            npc.StateFrame = 0;
        }
        break;
    default:
        PayOut(npc, frame);
        break;
    }
    npc.Friction *= 0.4f;
}

void Tantrum(Entity_NPC& npc, const SlotMachineFrame& frame)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Tantrum", false);
    if (npc.StateFrame == 0)
        Run::PlaySound(SoundReelRoar, 1.0f, 2, false, 1.0f);
    // k runs from 1 to 2; it speeds up the animation and shortens the tantrum, whose least length
    // falls from 75 frames to 37.
    const float k = frame.Rage + 1.0f;
    npc.StateFrame += 1;
    sprite.SetPlaybackSpeed(k);
    if (frame.Stomp1 || frame.Stomp2)
    {
        Run::ShakeScreen(10);
        npc.PlaySound(SoundReelStomp, 1.0f, 2, false, 0.9f + 0.2f * RandomFloat());
        if (npc.Variant == 0 && frame.Hoppers.Count < kMaxHoppers)
            SpawnNpc(NpcShootingHopper, 0, npc.Position + Vector2(0.0f, 1.3f * npc.Size), &npc);
        if (npc.Variant == SlotMachineSecondForm)
        {
            for (int i = 0; i < 2; ++i)
            {
                if (Entity_NPC* bomb = ThrowPrize(npc, SlotPrizeBomb))
                {
                    // Set before the first Update, so the prize does not start out with another
                    // SubType.
                    bomb->SubType = SlotPrizeBombWithCoin;
                    bomb->Update();
                }
            }
        }
        Shockwave(npc.Position);
    }
    // The animation advances by k a frame, so a position below k means it has just started over.
    // Waiting for that ends the tantrum between two rounds of stomps instead of in the middle of
    // one.
    if (npc.StateFrame > static_cast<int32_t>(75.0f / k) && sprite.GetFramePosition() < k)
    {
        BackToWalking(npc, kStateWalking);
        sprite.SetPlaybackSpeed(1.0f);
    }
    npc.Friction *= 0.4f;
}

void Guard(Entity_NPC& npc, const SlotMachineFrame& frame)
{
    ANM2& sprite = npc.GetSprite();
    switch (npc.I1)
    {
    case 0:
        sprite.Play("GuardStart", false);
        if (sprite.IsFinished(""))
            npc.I1 = 1;
        break;
    case 1:
        // Set on each frame of the hold and cleared when I1 becomes 2; another way out of this
        // phase would have to clear it too.
        npc.AddEntityFlags(kGuardFlag);
        if (sprite.IsFinished("GuardFlashSlow") || sprite.IsFinished("GuardStart"))
            sprite.Play("Guarding", false);
        // The forced restart shows each new hit, and the check above returns to Guarding once the
        // flash has played out.
        if (npc.GetFrameDamage() > 0.0f)
            sprite.Play("GuardFlashSlow", true);
        // The walk starts a guard above 5 minions and this ends it below 5, so the boss does not
        // flicker in and out: entered at 6, it holds at 5 and opens at 4.
        if (frame.Minions < 5)
        {
            npc.I1 = 2;
            npc.ClearEntityFlags(kGuardFlag);
        }
        break;
    default:
        sprite.Play("GuardEnd", false);
        if (sprite.IsFinished(""))
            BackToWalking(npc, kStateWalking);
        break;
    }
    npc.Friction *= 0.4f;
    npc.StateFrame += 1;
}

void Spin(Entity_NPC& npc, const SlotMachineFrame& frame)
{
    npc.Friction *= 0.8f;
    bool spinning = Spinning(npc);
    if (spinning && npc.State == kStateSpinLong)
        SpinAround(npc, frame);
    if (!spinning)
        return;
    FlingPlayers(npc);
    SetLoop(SoundReelSpinLoop);
}

void Smash(Entity_NPC& npc)
{
    if (npc.I1 == 0)
        Run::PlaySound(SoundReelSpin, 1.0f, 45, false, 1.0f);
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Smash", false);
    if (sprite.IsEventTriggered("Smash"))
        AI_Type406_StompImpact(npc, npc.Position + Vector2(0.0f, 60.0f));
    if (sprite.IsFinished(""))
    {
        // I1 counts the finished smashes of the triple: at 0 and 1 it goes on, at 2 the third is
        // done. The two flips in between bring the boss back to the facing it began with.
        if (npc.State == kStateSmash || npc.I1 >= 2)
        {
            BackToWalking(npc, kStateStanding);
        }
        else
        {
            sprite.Play("Smash", true);
            npc.StateFrame = 0;
            sprite.FlipX = !sprite.FlipX;
            npc.I1 += 1;
        }
    }
    npc.Friction *= 0.4f;
}

void Jump(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // I1 steps through take-off, flight and landing. The phases are separate ifs, so one that ends
    // hands over within the same call, and StateFrame runs on through all three.
    if (npc.I1 == 0)
    {
        sprite.Play("JumpUp", false);
        if (npc.StateFrame == 0)
            npc.TargetPosition = TargetPositionOf(npc);
        if (sprite.IsEventTriggered("Jump"))
        {
            // From here until the Stomp event the boss collides with nothing, so a way out of the
            // jump in between would have to restore both classes.
            npc.SetEntityCollisionClass(EntityCollisionClass::None);
            npc.SetGridCollisionClass(EntityGridCollisionClass::None);
            Run::PlaySound(SoundReelJump, 1.0f, 2, false, 1.0f);
            AI_Type406_SpriteDebris(npc, 15);
            Run::ShakeScreen(8);
        }
        if (sprite.IsFinished("JumpUp"))
            npc.I1 = 1;
        npc.StateFrame += 1;
    }
    if (npc.I1 == 1)
    {
        npc.Velocity += UnitOrZero(npc.TargetPosition - npc.Position) * 2.0f;
        if (npc.IsFrame(5, 0))
        {
            // q grows from 3 to 5 over the first 60 frames of the jump, take-off included; at
            // frame 30 it is 2 * 0.5 + 3 = 4. Scaled by u, it sets how fast the falling shot
            // drifts sideways.
            const float q = 2.0f * std::clamp(static_cast<float>(npc.StateFrame) / 60.0f, 0.0f, 1.0f) + 3.0f;
            Entity_NPC::ProjectileParams params;
            params.HeightModifier = -800.0f;
            params.FallingAccelModifier = 2.0f;
            params.Scale = 1.6f;
            params.Variant = ProjectileStreak;
            params.BulletFlags = kFallingShotFlag;
            params.FallingSpeedModifier = 30.0f + 5.0f * RandomFloat();
            const float u = RandomFloat();
            npc.FireProjectiles(npc.Position, RandomVector() * (q * u), 0, params);
        }
        ActiveRoom().SpawnParticles(npc.Position, kParticleDust, 2, 3.0f);
        if ((npc.TargetPosition - npc.Position).Length() < npc.Size)
            npc.I1 = 2;
        npc.StateFrame += 1;
    }
    if (npc.I1 == 2)
    {
        sprite.Play("JumpDown", false);
        if (sprite.IsEventTriggered("Stomp"))
        {
            npc.SetEntityCollisionClass(EntityCollisionClass::All);
            npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
            AI_Type406_SpriteDebris(npc, 30);
            Run::PlaySound(SoundReelRubble, 1.0f, 2, false, 1.0f);
            Run::PlaySound(SoundReelStomp, 1.0f, 2, false, 0.9f + 0.2f * RandomFloat());
            Shockwave(npc.Position);
            Run::ShakeScreen(18);
            for (int k = 0; k < 5; ++k)
            {
                if (Entity* crack = ActiveRoom().Spawn(EntEffect, EffectCrackLine, npc.Position, Vector2(), &npc, 0, Random()))
                {
                    crack->SetParent(&npc);
                    // Five cracks at 0, 72, 144, 216 and 288 degrees make a full circle.
                    crack->SetRotation(static_cast<float>(k) * 72.0f);
                }
            }
        }
        npc.StateFrame += 1;
        if (sprite.IsFinished("JumpDown"))
            BackToWalking(npc, kStateStanding);
    }
    npc.Friction *= 0.8f;
}

} // namespace SlotMachineBoss
