// The face on the top wall: hangs at a fixed height, slides sideways after the player, shoots
// volleys, leaps out of view to rain debris and comes back down vomiting shots. Its two hands ride
// along at fixed offsets, unseen here, and pass every hit they take on to the face.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/LaterBossIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateVolley = 8;
constexpr int32_t kStateDebris = 9;
constexpr int32_t kStateLeap = 10;
constexpr int32_t kStateCallMinions = 13;
// These are values of I1 during a leap attack; 0 there means vomiting in place without leaving the
// wall.
constexpr int32_t kLeapRising = 1;
constexpr int32_t kLeapAway = 2;
constexpr int32_t kLeapComingDown = 3;
constexpr float kLeapHeight = 280.0f;
constexpr int32_t kLeapFrames = 45;
constexpr int32_t kDebrisPieces = 20;
constexpr uint64_t kNoKillNotify = static_cast<uint64_t>(EntityFlag::NoKillNotify);
constexpr uint64_t kVomitFlags = 0x4000;

// Idle frames between attacks: 30 to 54 at full health, none once hurt.
int32_t IdleLength(const Entity_NPC& npc)
{
    const int32_t base = 30 + static_cast<int32_t>(Random() % 25);
    return base * static_cast<int32_t>(HealthFraction(npc) * 0.5f + 0.5f);
}

Entity_NPC* FindFace(const Entity_NPC& npc)
{
    const EntityList::EL faces = npc.QueryNPCsType(NpcWallFace, WallFaceFace);
    return faces.Count > 0 ? static_cast<Entity_NPC*>(faces.Get(0)) : nullptr;
}

// Without a target it returns the NPC's own position, so the distance to the target comes out as
// zero and the face stops sliding.
Vector2 TargetOf(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    return target != nullptr ? target->Position : npc.Position;
}

void EndAttack(Entity_NPC& npc, int32_t idle)
{
    npc.State = kStateIdle;
    npc.StateFrame = idle;
}

void SpawnHand(Entity_NPC& face, int32_t variant, const Vector2& at)
{
    if (Entity* hand = Spawn(NpcWallFace, variant, at, Vector2(), &face))
        hand->Visible = false;
}

void SetUpFace(Entity_NPC& face, int32_t idle)
{
    face.AddEntityFlags(kNoKillNotify);
    face.State = kStateIdle;
    face.SetGridCollisionClass(EntityGridCollisionClass::None);
    face.SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
    face.StateFrame = idle;
    face.PositionOffset = Vector2(0.0f, 26.0f);
    face.SizeMulti.X = 2.2f;
    face.RenderZOffset = -8000;
    face.GetSprite().PlayOverlay("Organs", false);
    const RoomGrid* grid = Grid();
    const float c = grid != nullptr ? grid->GetCenterPos().X : (RoomTopLeft().X + RoomBottomRight().X) * 0.5f;
    // With the centre at x = 320 the hands start at 160 and 480; the height given here is replaced
    // in SetUpHand.
    SpawnHand(face, WallFaceLeftHand, Vector2(c * 0.5f, 175.0f));
    SpawnHand(face, WallFaceRightHand, Vector2(c * 1.5f, 175.0f));
    face.TargetPosition = Vector2(c, 155.0f);
    // The home is kept apart because a leap moves TargetPosition.Y and needs the old height to
    // return to.
    face.V1 = face.TargetPosition;
}

void SetUpHand(Entity_NPC& hand, const Entity_NPC* face, int32_t idle)
{
    hand.AddEntityFlags(kNoKillNotify);
    hand.State = kStateIdle;
    hand.SetGridCollisionClass(EntityGridCollisionClass::None);
    hand.SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
    hand.StateFrame = idle;
    hand.Position.Y = RoomTopLeft().Y + 8.0f;
    hand.V1 = hand.Position;
    hand.ClearEntityFlags(EntityFlag::Appearing);
    hand.Visible = false;
    // Taken after the hand's Y is set, since this difference is the offset FollowFace uses from
    // now on.
    if (face != nullptr)
        hand.TargetPosition = hand.Position - face->Position;
    hand.SetCanShutDoors(false);
    hand.GetSprite().FlipX = hand.Variant == WallFaceRightHand;
}

void ChooseAttack(Entity_NPC& face)
{
    uint32_t k = Random() % 3;
    // A repeat is rolled again once, so the same attack twice running has a chance of 1 in 9, not
    // 1 in 3.
    if (static_cast<int32_t>(k) == face.I2)
        k = Random() % 3;
    face.I2 = static_cast<int32_t>(k);
    ANM2& sprite = face.GetSprite();
    if (k == 0)
    {
        face.State = kStateVolley;
        Restart(sprite, "Shoot");
        // Gives 1, 3, 5 or 7, the patterns IsFiringFrame tells apart; in 30 of 100 cases 0
        // replaces it, which makes FireVolley shoot the burst.
        face.I1 = 1 + 2 * static_cast<int32_t>(Random() & 3u);
        if (Random() % 100 < 30)
            face.I1 = 0;
    }
    else if (k == 1)
    {
        face.State = kStateDebris;
        Restart(sprite, "Attack1");
    }
    else
    {
        face.State = kStateLeap;
        face.StateFrame = 0;
        const bool leaps = Random() % 100 < 20;
        face.I1 = leaps ? kLeapRising : 0;
        Restart(sprite, leaps ? "Attack1" : "Puke");
    }
}

void Idle(Entity_NPC& face)
{
    ANM2& sprite = face.GetSprite();
    if (!sprite.IsOverlayPlaying("Organs"))
        sprite.PlayOverlay("Organs", true);
    if (sprite.IsFinished(""))
        sprite.Play("Idle", false);
    const int32_t before = face.StateFrame;
    // The test uses the value before the decrement, so a count of 30 leads to an attack on the
    // 32nd idle tick.
    --face.StateFrame;
    if (before < 0)
        ChooseAttack(face);
}

bool IsFiringFrame(int32_t pattern, int32_t frame)
{
    switch (pattern)
    {
    // The frames give three shots for pattern 3, four for 5, seven for 7 on the odd frames from 31
    // to 43, and one for the others.
    case 3:
        return frame == 31 || frame == 36 || frame == 41;
    case 5:
        return frame == 31 || frame == 34 || frame == 37 || frame == 40;
    case 7:
        return frame >= 31 && frame <= 43 && frame % 2 == 1;
    default:
        return frame == 31;
    }
}

void FireVolley(Entity_NPC& face)
{
    face.PlaySound(SoundBossBurst, 1.0f, 20, false, 1.0f);
    const Vector2 mouth = face.Position + Vector2(0.0f, 40.0f);
    if (face.I1 == 0)
    {
        const Vector2 home = face.Position;
        // Aims 70 percent of the way to the target: if it is 200 units from the mouth, the aim
        // point is 140 units away.
        const Vector2 aim = mouth + (TargetOf(face) - mouth) * 0.7f;
        Entity_NPC::ProjectileParams params;
        params.VelocityMulti = 1.8f;
        // The burst call takes no origin, so the face is moved to its mouth for the shot and must
        // be put back straight after.
        face.Position = mouth;
        face.FireBossProjectiles(12, aim, 10.0f, params);
        face.Position = home;
        return;
    }
    face.FireProjectiles(mouth, UnitOrZero(face.V2) * 8.5f, 5, Entity_NPC::ProjectileParams());
}

void Volley(Entity_NPC& face, int32_t idle)
{
    ANM2& sprite = face.GetSprite();
    if (sprite.IsFinished(""))
    {
        EndAttack(face, idle);
        return;
    }
    const int32_t frame = sprite.GetFrame();
    // The direction is fixed on the first firing frame, before the shot below, so the later shots
    // of a volley keep it while the player moves.
    if (frame == 31)
        face.V2 = TargetOf(face) - face.Position;
    if (IsFiringFrame(face.I1, frame))
        FireVolley(face);
}

void Smash(Entity_NPC& hand)
{
    ANM2& sprite = hand.GetSprite();
    if (sprite.IsEventTriggered("Smash"))
    {
        hand.PlaySound(SoundBossLand, 0.7f, 20, false, 1.0f);
        for (int32_t i = 0; i < Run::NumPlayers(); ++i)
        {
            Entity* player = Run::Player(i);
            if (player != nullptr && (player->Position - hand.Position).Length() < 150.0f)
                player->TakeDamage(1.0f, 0, EntityRef::FromEntity(&hand), 30);
        }
    }
    if (sprite.IsFinished(""))
    {
        sprite.Play("Idle", false);
        hand.State = kStateIdle;
    }
}

// Debris falls on free spots all over the room below its top strip.
void RainDebris(Entity_NPC& face)
{
    face.PlaySound(SoundDebrisRumble, 1.0f, 60, false, 1.0f);
    const Vector2 topLeft = RoomTopLeft();
    const Vector2 bottomRight = RoomBottomRight();
    for (int32_t i = 0; i < kDebrisPieces; ++i)
    {
        const float x = topLeft.X + RandomFloat() * (bottomRight.X - topLeft.X);
        const float y = topLeft.Y + 40.0f + RandomFloat() * (bottomRight.Y - topLeft.Y - 40.0f);
        Spawn(EntEffect, EffectSummoningCircle, FreeSpotNear(Vector2(x, y), 0.0f), Vector2(), &face);
    }
}

void Debris(Entity_NPC& face, int32_t idle)
{
    ANM2& sprite = face.GetSprite();
    if (sprite.IsFinished(""))
    {
        EndAttack(face, idle);
        return;
    }
    if (sprite.GetFrame() == 20)
        RainDebris(face);
}

void Rise(Entity_NPC& face)
{
    if (face.StateFrame == 0)
        face.PlaySound(SoundAngryGrunt, 1.0f, 2, false, 1.0f);
    // Climbs evenly over 45 ticks towards 280 units; the debris at tick 35 starts when it is about
    // 218 units up.
    const float t = std::clamp(static_cast<float>(face.StateFrame) / static_cast<float>(kLeapFrames), 0.0f, 1.0f);
    face.TargetPosition.Y = face.V1.Y - kLeapHeight * t;
    if (face.StateFrame == 35)
        RainDebris(face);
    ++face.StateFrame;
    if (face.StateFrame >= kLeapFrames)
    {
        face.I1 = kLeapAway;
        // StateFrame changes meaning here, from ticks climbed to a wait of up to 59 ticks out of
        // view.
        face.StateFrame = static_cast<int32_t>(Random() % 60);
    }
}

void VomitShot(Entity_NPC& face)
{
    // The random part is at most 6.5 long, less than the 9 downward, so each shot starts out
    // moving down at 2.5 or more.
    const Vector2 velocity = Vector2(0.0f, 9.0f) + RandomUnit() * (RandomFloat() * 6.5f);
    const Vector2 rs = RandomUnit();
    const Vector2 w = UnitOrZero(Vector2(rs.X * (1.0f + RandomFloat()), rs.Y));
    const Vector2 at = face.Position + Vector2(0.0f, 30.0f) + w * (1.0f + 30.0f * RandomFloat());
    auto* shot = Entity_Projectile::From(Spawn(EntProjectile, 0, at, velocity, &face));
    if (shot == nullptr)
        return;
    shot->SetColor(ColorMod(0.5f, 0.5f, 0.5f, 1.0f, 166.0f / 255.0f, 104.0f / 255.0f, 41.0f / 255.0f), -1, 255, false, true);
    shot->Height -= 20.0f;
    shot->Scale = 2.0f;
    shot->ProjectileFlags |= kVomitFlags;
    shot->FallingSpeed += 7.0f * RandomFloat();
}

void Vomit(Entity_NPC& face, int32_t idle)
{
    ANM2& sprite = face.GetSprite();
    const int32_t frame = sprite.GetFrame();
    if (face.I1 == kLeapComingDown)
    {
        if (frame == 34)
        {
            Run::ShakeScreen(8);
            face.PlaySound(SoundAngryGrunt, 1.0f, 2, false, 1.0f);
        }
        // Holds at the top until frame 34 and is home at frame 44; at frame 39 it is still 140
        // units up.
        const float t = std::clamp(static_cast<float>(frame - 34) / 10.0f, 0.0f, 1.0f);
        face.TargetPosition.Y = (face.V1.Y - kLeapHeight) + kLeapHeight * t;
    }
    if (sprite.IsFinished("Puke"))
    {
        EndAttack(face, idle);
        return;
    }
    // The odd frames from 43 to 65 are 12 frames, so with three shots on each a vomit gives 36 if
    // a frame lasts one tick.
    if (frame > 41 && frame < 66 && frame % 2 == 1)
    {
        face.PlaySound(SoundBombScatter, 1.0f, 60, false, 1.0f);
        for (int i = 0; i < 3; ++i)
            VomitShot(face);
    }
}

void Leap(Entity_NPC& face, int32_t idle)
{
    if (face.I1 == kLeapRising)
    {
        Rise(face);
        return;
    }
    if (face.I1 == kLeapAway)
    {
        if (--face.StateFrame <= 0)
        {
            face.I1 = kLeapComingDown;
            face.GetSprite().Play("Puke", false);
        }
        return;
    }
    const ANM2& sprite = face.GetSprite();
    if (sprite.IsPlaying("Puke") || sprite.IsFinished("Puke"))
        Vomit(face, idle);
}

void CallMinions(Entity_NPC& npc, int32_t idle)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsFinished(""))
    {
        EndAttack(npc, idle);
        return;
    }
    if (sprite.GetFrame() != 25)
        return;
    npc.PlaySound(SoundDebrisRumble, 1.0f, 2, false, 1.0f);
    for (const Vector2& spot : {Vector2(220.0f, 240.0f), Vector2(420.0f, 240.0f)})
        Spawn(NpcLineCharger, 0, FreeSpotNear(spot, 0.0f), Vector2(), &npc);
}

// A hand cannot die: what it takes goes to the face, and it rides along at its offset.
void FollowFace(Entity_NPC& hand, Entity_NPC* face)
{
    // A hand takes its place from the face, so it does not stay on without one.
    if (face == nullptr)
    {
        hand.Remove();
        return;
    }
    // Hits are passed on and then cleared, so that none reaches the face twice; refilling the hit
    // points after cancelling the death keeps the hand ready for the next tick.
    for (const Entity::DamageRecord& hit : hand.GetPendingDamage())
        face->TakeDamage(hit.Amount, hit.Flags, hit.Source, 0);
    hand.ClearPendingDamage();
    hand.CancelDeath();
    hand.HitPoints = hand.MaxHitPoints;
    hand.Position = face->Position + hand.TargetPosition;
    hand.Velocity = Vector2();
}

void KeepOnTheWall(Entity_NPC& face)
{
    face.Friction *= 0.8f;
    // Height is set outright instead of steered, so a handler's change to TargetPosition.Y shows
    // on the same tick.
    face.Position.Y = face.TargetPosition.Y;
    face.Velocity.Y = 0.0f;
    // The max keeps the upper bound from falling below the lower one, which std::clamp requires,
    // in a room less than 120 wide.
    face.Position.X = std::clamp(face.Position.X, RoomTopLeft().X + 60.0f, std::max(RoomBottomRight().X - 60.0f, RoomTopLeft().X + 60.0f));
    // Five percent of the distance, so the limit of 2 is reached once the player is 40 units away.
    face.Velocity.X = std::clamp((TargetOf(face).X - face.Position.X) * 0.05f, -2.0f, 2.0f);
    if (face.IsDead())
        face.ClearEntityFlags(kNoKillNotify);
}

void UpdateHand(Entity_NPC& hand, int32_t idle)
{
    Entity_NPC* face = FindFace(hand);
    switch (hand.State)
    {
    case Entity_NPC::kStateInit:
        SetUpHand(hand, face, idle);
        break;
    case kStateIdle:
        hand.Visible = false;
        break;
    case kStateVolley:
        Smash(hand);
        break;
    case kStateCallMinions:
        CallMinions(hand, idle);
        break;
    default:
        break;
    }
    FollowFace(hand, face);
}

void UpdateFace(Entity_NPC& face, int32_t idle)
{
    switch (face.State)
    {
    case Entity_NPC::kStateInit:
        SetUpFace(face, idle);
        break;
    case kStateIdle:
        Idle(face);
        break;
    case kStateVolley:
        Volley(face, idle);
        break;
    case kStateDebris:
        Debris(face, idle);
        break;
    case kStateLeap:
        Leap(face, idle);
        break;
    case kStateCallMinions:
        CallMinions(face, idle);
        break;
    default:
        break;
    }
    KeepOnTheWall(face);
}

} // namespace

void AI_Type266(Entity_NPC& npc)
{
    // Rolled on each tick for face and hands alike, though only setup and the end of an attack use
    // it.
    const int32_t idle = IdleLength(npc);
    if (npc.Variant == WallFaceFace)
        UpdateFace(npc, idle);
    else
        UpdateHand(npc, idle);
}

namespace {

// Registration happens as a side effect of initialising this constant at program start; its value
// is not read.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcWallFace, &AI_Type266);

} // namespace
