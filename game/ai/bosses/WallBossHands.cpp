// The wall boss's two hands: they float beside the body at the player's height, smash the floor
// when the body orders it (one hand once, or both three times over), hide with the body, and cost
// it 100 hit points when they die.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "ai/bosses/WallBoss.h"
#include "animation/ANM2.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WallBossIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "pickups/Entity_Effect.h"

using ZIRK::Math::Vector2;
using namespace WallBoss;

namespace {

// Drives either hand of the wall boss, one tick at a time. The entry point looks up the body,
// charges it for a dead hand and runs the handler for the hand's current State. Handlers mostly
// choose a TargetPosition, an animation and a collision class; Steer, called last, turns that
// target into velocity. StateFrame is shared between them: a clock while smashing, a phase number
// while hiding, and a marker once death has been handled.
constexpr int32_t kDeathHandled = -12345;
constexpr float kHandDeathDamage = 100.0f;
constexpr float kImpactDamage = 50.0f;
constexpr uint32_t kExplosionDamage = 4;
constexpr float kChaseReach = 150.0f;
constexpr float kTopSpeed = 5.0f;

struct Offsets
{
    Vector2 Base, Close, Hidden, Quake;
};

const Offsets& OffsetsOf(const Entity_NPC& hand)
{
    static const Offsets kLeft{{-120.0f, 100.0f}, {-35.0f, 120.0f}, {-35.0f, 120.0f}, {-120.0f, 100.0f}};
    static const Offsets kRight{{120.0f, 100.0f}, {35.0f, 110.0f}, {35.0f, 110.0f}, {120.0f, 100.0f}};
    return hand.Variant == WallBossRightHand ? kRight : kLeft;
}

// The body is looked for as the first form only: once it has changed, a hand finds none.
Entity_NPC* FindBody(const Entity_NPC& hand)
{
    const EntityList::EL found = hand.QueryNPCsType(NpcWallBoss, WallBossBody);
    return found.Count > 0 ? Entity_NPC::From(found.Get(0)) : nullptr;
}

Entity_NPC* FindOtherHand(const Entity_NPC& hand)
{
    // Subtracting from 3 swaps 1 and 2, so this lookup depends on the two hand variants being
    // those numbers.
    const EntityList::EL found = hand.QueryNPCsType(NpcWallBoss, 3 - hand.Variant);
    return found.Count > 0 ? Entity_NPC::From(found.Get(0)) : nullptr;
}

void HurtBodyOnDeath(Entity_NPC& hand, Entity_NPC* body)
{
    if (!hand.IsDead() || hand.StateFrame == kDeathHandled)
        return;
    hand.PlaySound(SoundWallBossCry, 1.0f, 2, false, 1.0f);
    if (body != nullptr)
        body->TakeDamage(kHandDeathDamage, 0, EntityRef::FromEntity(&hand), 30);
    hand.StateFrame = kDeathHandled;
}

void SetUp(Entity_NPC& hand)
{
    hand.AddEntityFlags(EntityFlag::NoKillNotify);
    hand.RenderZOffset = -1200;
    hand.TargetPosition = hand.Position;
    hand.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    if (hand.Variant == WallBossRightHand)
        hand.GetSprite().FlipX = true;
    hand.ClearEntityFlags(EntityFlag::Appearing);
    hand.Visible = false;
    hand.State = kStateAppear;
}

void BecomeActive(Entity_NPC& hand)
{
    hand.State = kStateIdle;
    hand.SetInvincible(false);
    hand.SetEntityCollisionClass(EntityCollisionClass::All);
}

void Appear(Entity_NPC& hand, const Entity_NPC* body)
{
    hand.SetInvincible(true);
    hand.SetEntityCollisionClass(EntityCollisionClass::None);
    ANM2& sprite = hand.GetSprite();
    if (sprite.IsFinished("Appear"))
        BecomeActive(hand);
    if (body != nullptr && body->State != Entity_NPC::kStateAppear && body->Visible)
    {
        hand.Visible = true;
        sprite.Play("Appear", false);
    }
}

void Hover(Entity_NPC& hand, const Entity_NPC* body)
{
    if (body != nullptr)
    {
        const Offsets& at = OffsetsOf(hand);
        Entity* player = hand.GetPlayerTarget();
        const float playerY = player != nullptr ? player->Position.Y : hand.Position.Y;
        // Blends from the wide place to the close one as the player gets further below the body:
        // 260 units or less gives 0, 330 or more gives 1. At 295 it is 0.5, which puts the left
        // hand at (-77.5, 110) from the body.
        const float t = std::clamp((playerY - body->Position.Y - 260.0f) / 70.0f, 0.0f, 1.0f);
        Vector2 close = at.Close;
        // A hand left alone moves in under the middle of the body instead of to one side.
        if (FindOtherHand(hand) == nullptr)
            close.X = 0.0f;
        Vector2 offset = at.Base + (close - at.Base) * t;
        if (body->State == kStateBeam)
            offset = at.Base;
        hand.TargetPosition = body->Position + offset;
    }
    hand.GetSprite().Play("Idle", false);
}

// The hand strikes the floor: it stops, the screen shakes, a ground wave spreads from it, and
// what stands within its size takes an explosion's hit.
void Impact(Entity_NPC& hand, int32_t shake, int32_t wave, float radius, int32_t frames, float volume)
{
    // SingleSmash aims only once, so dropping the target here keeps the hand where it struck;
    // Quake picks a new target on its next tick.
    hand.TargetPosition = hand.Position;
    hand.Friction *= 0.1f;
    Run::ShakeScreen(shake);
    if (auto* effect = Entity_Effect::From(CharacterHelpers::Spawn(EntEffect, wave, hand.Position, Vector2(), &hand)))
    {
        effect->SetParent(&hand);
        effect->SetRadii(hand.Size, radius);
        effect->SetTimeout(frames);
    }
    hand.PlaySound(SoundWallBossSmash, volume, 2, false, 1.0f);
    ActiveRoom().BombDamageFrom(hand.Position, kImpactDamage, hand.Size, &hand, kExplosionDamage);
    ActiveRoom().StartRoomShockwave(hand.Position, 0.05f, 25, 0.025f);
}

void EndSmash(Entity_NPC& hand, Entity_NPC* body)
{
    hand.State = kStateIdle;
    hand.StateFrame = 0;
    if (body != nullptr)
        body->StateFrame = 0;
}

void SingleSmash(Entity_NPC& hand, Entity_NPC* body)
{
    ANM2& sprite = hand.GetSprite();
    sprite.Play("SmashHand1", false);
    // The spot is taken from the player only on tick 0, so a player who keeps moving can leave it
    // before the blow.
    if (hand.StateFrame == 0)
        hand.TargetPosition = CharacterHelpers::TargetPositionOf(hand);
    // This stays true after the blow, so contact remains on until the smash ends, while
    // IsEventTriggered below holds just for the event itself.
    const bool struck = sprite.WasEventTriggered("Smash");
    hand.SetEntityCollisionClass(struck ? EntityCollisionClass::All : EntityCollisionClass::None);
    if (sprite.IsEventTriggered("Smash"))
        Impact(hand, 15, EffectWallBossSmashWave, 120.0f, 20, 1.0f);
    hand.StateFrame += 1;
    if (sprite.IsFinished("SmashHand1"))
        EndSmash(hand, body);
}

void Quake(Entity_NPC& hand, Entity_NPC* body)
{
    ANM2& sprite = hand.GetSprite();
    if (body != nullptr)
    {
        hand.TargetPosition = body->Position + OffsetsOf(hand).Quake;
        const Vector2 player = CharacterHelpers::TargetPositionOf(hand);
        const bool unstruck = sprite.MainAnimation.Data == nullptr || !sprite.WasEventTriggered("Smash");
        // The distance is measured from the hand's place beside the body, not from where the hand
        // is now. It chases a player within 150 units of that place and lets go once the blow has
        // landed.
        if ((hand.TargetPosition - player).Length() < kChaseReach && unstruck && hand.StateFrame >= 0)
            hand.TargetPosition = player;
    }
    // A negative StateFrame works as a delay: the hand waits at its place without starting the
    // animation, and the count climbs to 0 by one each tick.
    if (hand.StateFrame >= 0)
    {
        sprite.Play("SmashQuake", false);
        hand.SetEntityCollisionClass(sprite.WasEventTriggered("Smash") ? EntityCollisionClass::All
                                                                         : EntityCollisionClass::None);
    }
    if (sprite.IsEventTriggered("Smash"))
        Impact(hand, 10, EffectWallBossQuakeWave, 320.0f, 50, 0.5f + 0.4f * RandomFloat());
    const int32_t count = sprite.MainAnimation.GetFrameCount();
    const int32_t frame = sprite.MainAnimation.Data != nullptr ? sprite.GetFrame() : -1;
    // Ends on the last frame of the third pass. With a 20-frame animation advancing one frame per
    // tick, the count must reach 57 and the frame be 19; the second pass ends near 39 and so goes
    // on.
    if (hand.StateFrame >= 3 * count - 3 && frame == count - 1)
    {
        EndSmash(hand, body);
        sprite.Play("Idle", false);
    }
    hand.StateFrame += 1;
}

void Hide(Entity_NPC& hand, const Entity_NPC* body)
{
    hand.SetInvincible(true);
    hand.SetEntityCollisionClass(EntityCollisionClass::None);
    if (body != nullptr)
        hand.TargetPosition = body->Position + OffsetsOf(hand).Hidden;
    ANM2& sprite = hand.GetSprite();
    // StateFrame is the phase here: 0 folds the hand away, 1 waits for the body to leave its hide
    // state, 2 brings it back.
    if (hand.StateFrame == 0)
    {
        sprite.Play("Hide", false);
        if (sprite.IsFinished("Hide"))
            hand.StateFrame = 1;
    }
    else if (hand.StateFrame == 1)
    {
        sprite.Play("Hiding", false);
        if (body != nullptr && body->State != kStateHide)
            hand.StateFrame = 2;
    }
    else if (hand.StateFrame == 2)
    {
        sprite.Play("Reveal", false);
        if (sprite.IsFinished("Reveal"))
            BecomeActive(hand);
    }
}

void SummonGesture(Entity_NPC& hand)
{
    ANM2& sprite = hand.GetSprite();
    sprite.Play("Summon", false);
    hand.SetEntityCollisionClass(EntityCollisionClass::All);
    if (sprite.IsFinished("Summon"))
        hand.State = kStateIdle;
}

// Brakes hard near its target and never goes faster than 5.
void Steer(Entity_NPC& hand)
{
    // A target of exactly (0, 0) stands for no target, and then friction and velocity are left
    // alone.
    if (hand.TargetPosition == Vector2())
        return;
    Vector2 d = hand.TargetPosition - hand.Position;
    const float length = d.Length();
    // Friction is 0.5 within 5 units of the target, 1 from 30 units on, and 0.75 at 17.5.
    hand.Friction = 0.5f + 0.5f * std::clamp((length - 5.0f) / 25.0f, 0.0f, 1.0f);
    // The push is cut to a length of 0.5 and then divided by friction, so it is 0.5 far away and
    // up to 1 close by.
    if (length > 0.5f)
        d = d * (0.5f / length);
    if (hand.Friction != 0.0f)
        hand.Velocity = hand.Velocity + d / hand.Friction;
    const float speed = hand.Velocity.Length();
    if (speed > kTopSpeed)
        hand.Velocity = hand.Velocity * (kTopSpeed / speed);
}

} // namespace

void AI_Type274_Variants1Up(Entity_NPC& hand)
{
    Entity_NPC* body = FindBody(hand);
    HurtBodyOnDeath(hand, body);
    if (hand.State == kStateSetUp)
        SetUp(hand);
    if (hand.State == kStateAppear)
        Appear(hand, body);
    // Hiding with the body breaks off a smash or a gesture. A hand still appearing is left out,
    // since Appear is what makes it visible; resetting StateFrame starts Hide at its first phase.
    if (body != nullptr && body->State == kStateHide && hand.State != kStateHide && hand.State != kStateAppear)
    {
        hand.State = kStateHide;
        hand.StateFrame = 0;
    }
    switch (hand.State)
    {
    case kStateIdle: Hover(hand, body); break;
    case kStateBeam: SingleSmash(hand, body); break;
    case kStateVolleys: Quake(hand, body); break;
    case kStateHide: Hide(hand, body); break;
    case kStateSummon: SummonGesture(hand); break;
    default: break;
    }
    Steer(hand);
}
