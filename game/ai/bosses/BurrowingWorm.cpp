// A worm made of a chain of NPCs of one kind: the head leaps out of the ground in arcs at its
// target and travels underground, surfacing for a spit, a volley or an aimed beam; the body
// segments replay the head's recorded path; the hindmost segment marks the holes. All segments
// share one health. The long kind lets only the segment before its hindmost one be hurt; the
// reviving kind comes back once with a second skin and stronger attacks.
#include "ai/bosses/BurrowingWorm.h"

#include <algorithm>
#include <cmath>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "entity/VectorDirection.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;
using namespace BurrowingWorm;

namespace {

// Segments spawned behind the head, so a full long worm has 10 NPCs and the other kinds 7. The
// hindmost one shows just the hole, which leaves depths 1 to 8, or 1 to 5, for the body.
constexpr int32_t kSegmentsLong = 9;
constexpr int32_t kSegmentsShort = 6;
constexpr int32_t kTailDepthOffset = 1000;
// PositionOffset.y from which a segment is under the ground.
constexpr float kUnderground = 16.0f;
// PositionOffset.Y grows downwards. This depth lies between the 6 a leap starts from and
// kUnderground, so Fly meets it on the way down.
constexpr float kLandingDepth = 8.0f;
constexpr uint32_t kTrailLimit = 60;
// Has to stay above the largest trail index, 23 at depth 8 of the long worm, or a trim would leave
// the rear segments with nothing to replay.
constexpr uint32_t kTrailKept = 30;
constexpr float kTrailStep = 3.0f;
constexpr int32_t kShooterDepth = 4;
constexpr int32_t kMaxDepth = 32;
constexpr float kTwoPi = 6.2831855f;
const char* const kSecondSheet = "gfx/Bosses/Harrowdeep/Boss_Type62_2.png";

// Trail entries behind the newest that a body segment replays, by depth.
constexpr int32_t kTrailIndexShort[6] = {0, 0, 2, 4, 6, 8};
// One entry for each depth before the hindmost segment. A longer worm needs more entries, since
// TrailIndex gives deeper segments the last value and they would lie on top of each other.
constexpr int32_t kTrailIndexLong[9] = {0, 0, 3, 6, 10, 14, 18, 21, 23};

// I2 packs two signed 16-bit values: the low half counts revivals, the high half is the beam
// countdown used by the attacks. The cast restores the sign of the low half.
int32_t RevivalCount(const Entity_NPC& npc)
{
    return static_cast<int16_t>(npc.I2 & 0xFFFF);
}

// Replaces the low half and keeps the countdown: with I2 at 0x00500000 (countdown 80) and a count
// of 1, I2 becomes 0x00500001.
void SetRevivalCount(Entity_NPC& npc, int32_t count)
{
    npc.I2 = static_cast<int32_t>((static_cast<uint32_t>(npc.I2) & 0xFFFF0000u) | (static_cast<uint32_t>(count) & 0xFFFFu));
}

int32_t SegmentCount(const Entity_NPC& npc)
{
    return npc.Variant == BurrowingWormLong ? kSegmentsLong : kSegmentsShort;
}

// Counts parent links, so the head is at 0. The cap of 32 ends the walk even if the links form a
// loop; HeadOf and TailOf are bounded in the same way.
int32_t DepthOf(const Entity_NPC& npc)
{
    int32_t depth = 0;
    for (Entity_NPC* up = npc.GetParentNPC(); up != nullptr && depth < kMaxDepth; up = up->GetParentNPC())
        ++depth;
    return depth;
}

Entity_NPC& HeadOf(Entity_NPC& npc)
{
    Entity_NPC* head = &npc;
    for (int32_t i = 0; i < kMaxDepth; ++i)
    {
        Entity_NPC* up = head->GetParentNPC();
        if (up == nullptr)
            break;
        head = up;
    }
    return *head;
}

Entity_NPC& TailOf(Entity_NPC& npc)
{
    Entity_NPC* tail = &npc;
    for (int32_t i = 0; i < kMaxDepth; ++i)
    {
        Entity_NPC* down = tail->GetChildNPC();
        if (down == nullptr)
            break;
        tail = down;
    }
    return *tail;
}

float ConfigShadow(const Entity& entity)
{
    const EntityConfig::Entity* config = entity.GetConfig();
    return config != nullptr ? config->ShadowSize : 0.0f;
}

float ConfigBaseHealth(const Entity& entity)
{
    const EntityConfig::Entity* config = entity.GetConfig();
    return config != nullptr ? config->BaseHP : entity.MaxHitPoints;
}

Vector2 RoomCentre(const Entity& entity)
{
    const RoomGrid* grid = Grid();
    return grid != nullptr ? grid->GetCenterPos() : entity.Position;
}

// --- Set-up and revival ----------------------------------------------------------------------

void SpawnSegments(Entity_NPC& head)
{
    // Each new segment is linked behind the previous one in both directions, because the head,
    // tail and depth look-ups walk these links. If a spawn fails the worm is just shorter.
    Entity_NPC* previous = &head;
    for (int32_t i = 0; i < SegmentCount(head); ++i)
    {
        Entity_NPC* segment = SpawnNpc(head.Type, head.Variant, head.Position, &head);
        if (segment == nullptr)
            break;
        segment->ClearEntityFlags(EntityFlag::Appearing);
        segment->Visible = false;
        segment->SetParent(previous);
        previous->SetChild(segment);
        segment->MaxHitPoints = head.MaxHitPoints;
        segment->HitPoints = head.HitPoints;
        // Leaving the initial state here keeps the segment out of the set-up branch of AI_Type62,
        // so the stage skin has to be applied here as well.
        segment->State = kStateDecide;
        segment->ApplyStageSkin();
        if (head.Variant == BurrowingWormReviving)
            segment->AddEntityFlags(EntityFlag::NoBloodSplat);
        previous = segment;
    }
    if (previous == &head)
        return;
    previous->RenderZOffset = kTailDepthOffset;
    if (AnmLayerState* layer = previous->GetSprite().GetLayer(0))
        layer->Offset = Vector2();
    else
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", previous->GetSprite().GetFilename().c_str(), 0);
}

void SetUpHead(Entity_NPC& npc)
{
    if (npc.Variant == BurrowingWormReviving)
    {
        npc.AddEntityFlags(EntityFlag::NoBloodSplat);
        // Halved before SpawnSegments, which copies the head's health to the rest of the chain.
        // The first life thus runs on half health, while Revive fills each segment to its
        // configured base health.
        npc.HitPoints *= 0.5f;
        npc.MaxHitPoints *= 0.5f;
    }
    npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.AddEntityFlags(EntityFlag::NoKillNotify);
    npc.State = kStateDecide;
    npc.I1 = 0;
    SpawnSegments(npc);
}

void ThrowGibs(Entity_NPC& segment, bool isHead)
{
    static constexpr int32_t kKinds[3] = {0, 2, 3};
    for (int32_t i = 0; i < 3; ++i)
    {
        const float a = RandomFloat() * kTwoPi;
        const float b = RandomFloat() * kTwoPi;
        const float s = 2.0f + 4.0f * RandomFloat();
        // Kind 3 comes from the head alone: another segment that draws it draws again from the
        // first two kinds, 0 and 2.
        int32_t kind = kKinds[Random() % 3];
        if (kind == 3 && !isHead)
            kind = kKinds[Random() % 2];
        const Vector2 at = segment.Position + Vector2(std::cos(a), std::sin(a)) * (segment.Size * 0.5f);
        if (Entity* gib = Spawn(EntEffect, EffectGib, at, Vector2(std::cos(b), 0.5f * std::sin(b)) * s, &segment, kind))
            gib->SplatColor = segment.SplatColor;
    }
    if (Entity* burst = Spawn(EntEffect, EffectLargeBloodBurst, segment.Position, Vector2(), &segment))
        burst->SetColor(segment.SplatColor, -1, 255, false, false);
}

void TakeSecondSkin(Entity_NPC& segment)
{
    ANM2& sprite = segment.GetSprite();
    for (uint32_t layer = 0; layer < sprite.GetLayerCount(); ++layer)
        sprite.ReplaceSpritesheet(static_cast<int32_t>(layer), kSecondSheet);
    sprite.LoadGraphics();
    if (sprite.MainAnimation.Playing)
        sprite.Update();
}

// The reviving worm's second life for the whole chain; loudly, with gibs, when it was killed.
void Revive(Entity_NPC& npc, bool killed)
{
    if (killed)
        npc.PlaySound(SoundWormRevive, 1.0f, 2, false, 1.0f);
    else
        npc.ApplyStageSkin();
    // Starts at the head whichever segment called, so the one that died brings back the whole
    // chain. Raising every segment's count in one pass also stops the others from reviving the
    // worm again when their own turn comes.
    Entity_NPC& head = HeadOf(npc);
    Entity_NPC* segment = &head;
    for (int32_t i = 0; segment != nullptr && i <= kMaxDepth; ++i, segment = segment->GetChildNPC())
    {
        segment->MaxHitPoints = ConfigBaseHealth(*segment);
        segment->HitPoints = segment->MaxHitPoints;
        segment->CancelDeath();
        SetRevivalCount(*segment, RevivalCount(*segment) + 1);
        TakeSecondSkin(*segment);
        // Damage still queued from the first life would otherwise be taken from the refilled
        // health.
        segment->ClearPendingDamage();
        if (killed)
            ThrowGibs(*segment, segment == &head);
        else if (npc.GetBossColorIdx() >= 0)
            segment->SetColor(npc.GetSprite().GetColor(), -1, 255, false, false);
    }
}

void Smoke(Entity_NPC& npc)
{
    const int32_t count = 3 + static_cast<int32_t>(Random() & 3);
    for (int32_t i = 0; i < count; ++i)
    {
        const float a = RandomFloat() * kTwoPi;
        const Vector2 offset = Vector2(std::cos(a), std::sin(a)) * (20.0f * RandomFloat());
        const float b = RandomFloat() * kTwoPi;
        const Vector2 velocity = Vector2(std::cos(b), std::sin(b)) * (5.0f * RandomFloat());
        Entity* puff = Spawn(EntEffect, EffectCloudPuff, npc.Position + offset, velocity, &npc);
        if (puff == nullptr)
            continue;
        const float turn = 2.0f + 10.0f * RandomFloat();
        // The sign of the cross product of offset and velocity picks the spin, so a puff turns in
        // the same sense as it drifts around the segment.
        puff->SetRotation(velocity.Y * offset.X - velocity.X * offset.Y < 0.0f ? -turn : turn);
        puff->SetTimeout(15 + static_cast<int32_t>(Random() % 15));
        ColorMod tint;
        tint.SetTint(1.0f, 1.0f, 1.0f, 0.2f + 0.5f * RandomFloat());
        puff->SetColor(tint, -1, 255, false, false);
        puff->Update();
    }
}

// --- Damage ----------------------------------------------------------------------------------

void ShieldFromOthers(Entity_NPC& npc, const Entity_NPC& tail)
{
    // The segment just before the hindmost one takes damage at any time. The head does too while
    // it is in kStateSpit; body segments stay in kStateDecide and never meet that test.
    if (npc.GetChild() == &tail || npc.State == kStateSpit)
        return;
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        // Hits from the worm's own type are kept because ShareHealth passes damage along the chain
        // with the head as source. Zeroing those would break the shared health.
        if (hits[i].Source.Type != npc.Type)
            npc.SetPendingDamageAmount(i, 0.0f);
    }
}

void ShareHealth(Entity_NPC& head, const Entity_NPC& tail)
{
    // Finds the lowest health in the chain and brings the others down to it by dealing them the
    // difference: with the head at 80 and one segment at 50, the head takes 30. The hindmost
    // segment is left out, as StepTail copies its health from its parent.
    float lowest = head.HitPoints - head.GetFrameDamage();
    for (Entity* down = head.GetChild(); down != nullptr; down = down->GetChild())
        lowest = std::min(lowest, down->HitPoints);
    for (Entity* segment = &head; segment != nullptr && segment != &tail; segment = segment->GetChild())
    {
        // Frame damage is subtracted so that a hit already counted is not dealt twice: 80 health
        // with 30 taken this frame is level with a lowest of 50 and gets no more.
        if (segment->HitPoints - segment->GetFrameDamage() > lowest)
            segment->TakeDamage(segment->HitPoints - lowest, 0, EntityRef::FromEntity(&head), 30);
    }
}

// --- The head's attacks ----------------------------------------------------------------------

void PushTrails(Entity_NPC& head)
{
    // Both trails are pushed together so that one index fits both. VelocityTrail holds the head's
    // PositionOffset, not its velocity; StepBody reads it back as the offset.
    head.PositionTrail.PushFront(head.Position);
    head.VelocityTrail.PushFront(head.PositionOffset);
}

void OpenHole(Entity_NPC& head, Entity_NPC& tail)
{
    // The hindmost segment is moved to where the head will be after this frame's movement, and its
    // StateFrame restarts so that StepTail times the closing of the hole from now.
    tail.Position = head.Position + head.Velocity;
    tail.StateFrame = 0;
    tail.GetSprite().Play("Ground", false);
}

void Leap(Entity_NPC& head, Entity_NPC& tail)
{
    if (head.GetFrameCount() > 10)
        head.PlaySound(SoundWormLeap, head.Variant == BurrowingWormLong ? 1.0f : 0.7f, 2, false, 1.0f);
    // A zero target means that none has been picked yet. The worm then starts below kUnderground
    // and heads for the room centre unseen. I1 stays 0, which makes Decide choose a leap next
    // rather than an attack.
    if (head.TargetPosition == Vector2())
    {
        head.TargetPosition = RoomCentre(head);
        head.ShadowSize = 0.0f;
        head.PositionOffset.Y = 26.0f;
    }
    else
    {
        tail.Visible = true;
        head.Visible = true;
        head.ShadowSize = ConfigShadow(head);
        head.PositionOffset.Y = 6.0f;
        head.I1 = kStateTravel;
    }
    const Vector2 d = head.TargetPosition - head.Position;
    const float length = d.Length();
    if (length > 1.0f)
    {
        float speed = 8.0f;
        if (head.Variant == BurrowingWormReviving)
            speed = (Random() & 1) != 0 ? 10.0f : 6.0f;
        head.Velocity = d / length * speed;
    }
    head.State = kStateTravel;
    OpenHole(head, tail);
    // The old path is dropped so that the body doesn't replay the last dive. Segments then leave
    // the hole one after another as the trail grows long enough for their index.
    head.PositionTrail.Clear();
    head.VelocityTrail.Clear();
    head.V1.X = 0.0f;
    // The upward speed grows with the distance so that the arc lasts long enough. A target 200
    // away gives -6; with a pull of 0.4 a frame, the offset is back at its starting 6 after 29
    // steps and passes kLandingDepth on the 30th.
    head.V1.Y = -2.0f - 0.02f * length;
    PushTrails(head);
}

void Decide(Entity_NPC& head, Entity_NPC& tail)
{
    const bool coin = (Random() & 1) == 0;
    // I1 holds the last action. After an attack, or before the first visible leap, the worm leaps;
    // after a leap it attacks half the time. The exception is a revived worm after a volley, which
    // attacks again four times in five.
    const bool afterAttack = head.I1 == 0 || head.I1 == kStateSpit || head.I1 == kStateVolley || head.I1 == kStateBeam;
    const bool attack = (coin && !afterAttack) || (head.I1 == kStateVolley && Revived(head) && Random() % 5 != 0);
    if (attack)
        StartAttack(head);
    else
        Leap(head, tail);
}

void RecordTrail(Entity_NPC& head)
{
    // Above ground an entry needs a move of more than 3 units, which keeps the segments spaced.
    // Underground each frame is recorded, since a slow head would otherwise leave the segments
    // behind it hanging in the air.
    if (head.PositionTrail.IsEmpty() || (head.Position - head.PositionTrail.At(0)).Length() > kTrailStep ||
        head.PositionOffset.Y > kUnderground)
        PushTrails(head);
    if (head.PositionTrail.Size() > kTrailLimit)
    {
        head.PositionTrail.KeepNewest(kTrailKept);
        head.VelocityTrail.KeepNewest(kTrailKept);
    }
}

void Fly(Entity_NPC& head, Entity_NPC& tail)
{
    head.SetEntityCollisionClass(EntityCollisionClass::All);
    if (head.Velocity.Y > 0.0f)
        head.GetSprite().Play("HeadWiggle", false);
    else
        head.GetSprite().Play(head.Variant == BurrowingWormReviving ? "HeadWiggleUp" : "Body1Wiggle", false);
    const float before = head.PositionOffset.Y;
    head.PositionOffset.X += head.V1.X;
    head.PositionOffset.Y += head.V1.Y;
    // True just on the frame that crosses the landing depth, so the sound and the new hole come
    // once, though Fly runs on until the offset reaches kUnderground.
    if (!(head.PositionOffset.Y > kLandingDepth && before < kLandingDepth))
        return;
    if (head.Visible)
        head.PlaySound(SoundWormLand, head.Variant == 0 ? 0.7f : 1.0f, 2, false, 1.0f);
    OpenHole(head, tail);
    tail.Visible = true;
    head.Visible = false;
}

void Tunnel(Entity_NPC& head)
{
    head.Friction *= 0.95f;
    Submerge(head);
    const Vector2 toPlayer = TargetOf(head) - head.Position;
    const float distance = toPlayer.Length();
    // Steers towards a distance of 250 from the player: at 100 it pushes away by 0.45 and at 350
    // it pulls in by 0.3, before the division by friction. The guard avoids dividing by a distance
    // near zero.
    if (distance > 1.0f)
        head.Velocity = head.Velocity - toPlayer * ((250.0f - distance) / distance * 0.003f / head.Friction);
    const Vector2 toCentre = RoomCentre(head) - head.Position;
    const float q = toCentre.Length();
    // A pull to the room centre that grows with distance up to 0.4, reached at 200 units, before
    // the division by friction.
    if (q > 1.0f)
        head.Velocity += toCentre * (std::min(q, 200.0f) / q * 0.002f / head.Friction);
    // Underground V1.Y no longer moves the head and serves as a timer, still rising in Travel. A
    // player 200 away needs it above 25, so a farther one is given more time; within 100 the head
    // stays down.
    if (head.V1.Y - distance / 20.0f > 15.0f && distance > 100.0f)
    {
        head.TargetPosition = head.CalcTargetPosition(0.0f);
        head.State = kStateDecide;
    }
}

void Travel(Entity_NPC& head, Entity_NPC& tail)
{
    RecordTrail(head);
    head.V1.Y += ActiveRoom().RoomWatchState() == 2 ? 0.572f : 0.4f;
    if (head.PositionOffset.Y < kUnderground)
        Fly(head, tail);
    else
        Tunnel(head);
}

void StepHead(Entity_NPC& head, Entity_NPC& tail)
{
    ShareHealth(head, tail);
    // A revived worm's kStateSpit is a tracking beam, so it goes to BeamAttack, while its volley
    // still goes to SpitOrVolley.
    const bool revivedSpit = head.State == kStateSpit && Revived(head);
    if ((head.State == kStateSpit && !revivedSpit) || head.State == kStateVolley)
        SpitOrVolley(head, tail);
    else if (head.State == kStateBeam || revivedSpit)
        BeamAttack(head, tail);
    else if (head.State == kStateDecide)
        Decide(head, tail);
    else if (head.State == kStateTravel)
        Travel(head, tail);
}

// --- The hindmost segment and the body -------------------------------------------------------

void StepTail(Entity_NPC& tail)
{
    // Counts from the last OpenHole, which sets it to 0. The hole starts to close at 15, or 25 for
    // the long worm, and is hidden when that animation ends.
    ++tail.StateFrame;
    tail.SetEntityCollisionClass(EntityCollisionClass::None);
    tail.ShadowSize = 0.0f;
    if (tail.StateFrame == (tail.Variant == BurrowingWormLong ? 25 : 15))
        MakeCurrentIfNew(tail, "HoleClose");
    if (tail.GetSprite().IsFinished(""))
        tail.Visible = false;
    if (const Entity* parent = tail.GetParent())
        tail.HitPoints = parent->HitPoints;
}

const char* BodyAnimation(const Entity_NPC& npc, int32_t depth)
{
    // Picks by depth what the segment looks like. In a full chain the visible tail is depth 8 of
    // the long worm, or 5 once revived, as the segment behind it is the hole.
    if (npc.Variant == 0)
        return "Body2Wiggle";
    if (npc.Variant == BurrowingWormLong)
        return depth == 2 || depth == 7 ? "Body3Wiggle" : depth == 8 ? "TailWiggle" : "Body2Wiggle";
    if (npc.Variant != BurrowingWormReviving)
        return "";
    if (!Revived(npc))
        return depth == 1 || depth == 3 ? "Body2Wiggle" : "Body3Wiggle";
    switch (depth)
    {
    case 1:
    case 3:
        return "Body1Wiggle";
    case 2:
        return "Body2Wiggle";
    case 4:
        return "Body3Wiggle";
    default:
        return "TailWiggleUp";
    }
}

int32_t TrailIndex(const Entity_NPC& npc, int32_t depth)
{
    if (npc.Variant == BurrowingWormLong)
        return depth < 9 ? kTrailIndexLong[depth] : kTrailIndexLong[8];
    return depth < 6 ? kTrailIndexShort[depth] : kTrailIndexShort[5];
}

void ShootDiagonally(Entity_NPC& npc)
{
    if (npc.ProjectileCooldown > 0)
        --npc.ProjectileCooldown;
    // Fires only when more than 20 above the ground, and then on a coin toss each frame, so shots
    // don't come at a fixed point of the arc. The cooldown keeps them at least 30 frames apart.
    if ((Random() & 1) != 0 || npc.PositionOffset.Y >= -20.0f || npc.ProjectileCooldown > 0)
        return;
    npc.ProjectileCooldown = 30;
    Entity_NPC::ProjectileParams params;
    if (Revived(npc))
        params.BulletFlags |= ProjectileFlag(ProjectileBurstOnDeath);
    npc.FireProjectiles(npc.Position, Vector2(5.0f, 0.0f), 7, params);
}

void StepBody(Entity_NPC& npc, const Entity_NPC& head, int32_t depth)
{
    if (npc.Visible)
        npc.ShadowSize = ConfigShadow(npc);
    // The body shows only while the head travels. During attacks the head is out of the ground
    // alone.
    if (head.State != kStateTravel)
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        npc.Visible = false;
        return;
    }
    npc.GetSprite().Play(BodyAnimation(npc, depth), false);
    const auto i = static_cast<uint32_t>(TrailIndex(npc, depth));
    // When the trail is still too short for this index, the segment keeps its place and visibility
    // from before.
    if (i < head.PositionTrail.Size())
    {
        npc.Position = head.PositionTrail.At(i);
        // The trail alone moves the segment; a velocity of its own would carry it off the recorded
        // path.
        npc.Velocity = Vector2();
        npc.PositionOffset = head.VelocityTrail.At(i);
        const bool above = npc.PositionOffset.Y < kUnderground;
        npc.SetEntityCollisionClass(above ? EntityCollisionClass::All : EntityCollisionClass::None);
        npc.Visible = above;
    }
    if (npc.Variant != BurrowingWormLong && depth == kShooterDepth)
        ShootDiagonally(npc);
}

} // namespace

namespace BurrowingWorm {

void MakeCurrentIfNew(Entity_NPC& npc, const char* name)
{
    MakeCurrent(npc.GetSprite(), name);
}

bool Revived(const Entity_NPC& npc)
{
    return npc.Variant == BurrowingWormReviving && RevivalCount(npc) > 0;
}

// Leaves PositionOffset and State as they are, so it serves both for tunnelling and for hiding the
// head after an attack.
void Submerge(Entity_NPC& head)
{
    head.SetEntityCollisionClass(EntityCollisionClass::None);
    head.Visible = false;
}

} // namespace BurrowingWorm

// Runs for each segment on its own; the links decide whether it acts as head, body or hole.
void AI_Type62(Entity_NPC& npc)
{
    const int32_t depth = DepthOf(npc);
    npc.RenderZOffset = npc.Velocity.Y < 0.0f ? -depth * 5 : depth * 5;
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.ApplyStageSkin();
        if (npc.GetParent() == nullptr)
            SetUpHead(npc);
    }
    if (npc.Variant == BurrowingWormReviving && npc.SubType == BurrowingWormBornRevived && RevivalCount(npc) == 0)
        Revive(npc, false);
    Entity_NPC& head = HeadOf(npc);
    Entity_NPC& tail = TailOf(npc);
    // A segment with neither parent nor child has no worm left to run. It drops the NoKillNotify
    // flag from SetUpHead before it dies, and returns because the steps below need a separate head
    // and tail.
    if (&head == &tail)
    {
        npc.ClearEntityFlags(EntityFlag::NoKillNotify);
        npc.Kill();
        return;
    }
    if (npc.Variant == BurrowingWormLong)
        ShieldFromOthers(npc, tail);
    if (&npc == &head)
        StepHead(npc, tail);
    else if (&npc == &tail)
        StepTail(npc);
    else
        StepBody(npc, head, depth);
    // Checked after the step, so a death in this update is met at once: the first revives the
    // chain, a later one gives off smoke.
    if (npc.Variant != BurrowingWormReviving || !npc.IsDead())
        return;
    if (RevivalCount(npc) == 0)
        Revive(npc, true);
    else
        Smoke(npc);
}

namespace {

// Set during static initialisation, which enters the routine in the table without any call from
// elsewhere.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcBurrowingWorm, &AI_Type62);

} // namespace
