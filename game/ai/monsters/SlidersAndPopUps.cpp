// Sliders, corded walkers and pop-ups. The sliding blob lunges at the player and slides, leaving
// splats (the dark one a creep trail), and splits in two when it dies. The corded walker is a
// body that walks after the player while its head circles it on a sagging cord; the parts die
// together. The pop-ups hide, come up beside the player facing them, spray arcing shots or fire
// a laser the way they face, and vanish again.
#include <algorithm>
#include <cmath>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/ColorMod.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/DropperFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// The three families reuse numbers: 4 is sliding, walking or appearing, and 8 lunging or shooting.
// This works because each routine reads just its own set.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateSlide = 4;
constexpr int32_t kStateLunge = 8;
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateHidden = 3;
constexpr int32_t kStateAppearing = 4;
constexpr int32_t kStateShooting = 8;
constexpr int32_t kStateVanishing = 9;
constexpr int32_t kStateFirstAppear = 13;
constexpr int32_t kStateFirstVanish = 16;
// The slide pushes on for this many frames; more grid contact than this grinds it down.
constexpr int32_t kSlidePushFrames = 15;
constexpr int32_t kGrindFrames = 4;
constexpr int32_t kTrailEvery = 3;
constexpr int32_t kTrailFrames = 60;
// The head spirals out to this distance over its first 60 frames, one turn per 100 frames.
constexpr float kOrbitRadius = 100.0f;
constexpr float kOrbitGrowFrames = 60.0f;
constexpr float kOrbitStep = 0.06283186f;
constexpr int32_t kCordPieces = 12;
constexpr float kCordSag = 10.0f;
constexpr float kCordDrop = 7.0f;
constexpr int32_t kCordDepth = -500;
constexpr int32_t kHiddenFrames = 60;
constexpr float kPopUpStep = 120.0f;
constexpr int32_t kLaserFrames = 25;
// Null positions are drawn at this scale.
constexpr float kNullScale = 0.65f;
constexpr uint64_t kShotLobbed = 0x10;

// The order matters in two places: the values index the animation name tables, and FireLaser turns
// them into angles in steps of 90 degrees.
enum Facing : int32_t
{
    FacingLeft = 0,
    FacingUp = 1,
    FacingRight = 2,
    FacingDown = 3,
};

bool HasAnimation(const Entity_NPC& npc)
{
    return npc.GetSprite().MainAnimation.Data != nullptr;
}

bool AnimationDone(const Entity_NPC& npc)
{
    return npc.GetSprite().IsFinished("");
}

// A link to another part counts as alive only if it is set, still in the room and not dying. The
// corded walker's parts decide by this whether to go on.
bool IsAlive(const Entity* entity)
{
    return entity != nullptr && entity->Exists() && !entity->IsDead();
}

// Drops a splat on about one call in ten, sized 0.2 to 0.7, in the NPC's own splat colour if
// asked.
void LeaveSplat(Entity_NPC& npc, bool coloured)
{
    if (Random() % 10 != 0)
        return;
    Entity* splat = npc.MakeSplat(0.2f + 0.5f * RandomFloat());
    if (splat != nullptr && coloured)
        splat->SetColor(npc.SplatColor, -1, 255, false, true);
}

// The sliding blob ------------------------------------------------------------------------------

void SplitInTwo(Entity_NPC& npc)
{
    // The dark blob leaves two hoppers, the plain one two darting blobs, set 10 units to either
    // side so that they do not start on top of each other.
    const bool dark = npc.Variant == SlidingBlobDark;
    const int32_t type = dark ? static_cast<int32_t>(NpcRingHopper) : static_cast<int32_t>(NpcDartingBlob);
    const int32_t variant = dark ? HopperSecond : 0;
    for (const float side : {10.0f, -10.0f})
        Spawn(type, variant, npc.Position + Vector2(side, 0.0f), Vector2(), &npc);
}

// Begins a slide without a lunge. Both counters must be cleared: StateFrame times the push, and I1
// counts the grid contact of this slide.
void StartSlide(Entity_NPC& npc, const Vector2& velocity)
{
    npc.StateFrame = 0;
    npc.State = kStateSlide;
    npc.I1 = 0;
    npc.Velocity = velocity;
}

void BlobIdles(Entity_NPC& npc)
{
    npc.GetSprite().Play("Idle", false);
    // Leaves the idle state on one in five of every fifth frame, so after about 25 frames on
    // average. Feared, shrunk and confused blobs slide off at once; the others wind up with a
    // lunge.
    if (Random() % 5 == 0 && npc.IsFrame(5, npc.Index))
    {
        if (IsFearedOrShrunk(npc))
        {
            StartSlide(npc, npc.CalcTargetPosition(1.0f) - npc.Position);
        }
        else if (npc.HasEntityFlags(EntityFlag::Confused))
        {
            StartSlide(npc, RandomVector());
        }
        else
        {
            npc.State = kStateLunge;
            // Cleared here because BlobLunges resets just StateFrame when it hands over to the
            // slide.
            npc.I1 = 0;
        }
    }
    npc.Friction *= 0.7f;
}

// Pushes along the current heading for 15 frames, then coasts: below a speed of 3 it brakes
// harder, and below 1 it goes idle. The limits are compared squared, hence 9 and 1.
void BlobSlides(Entity_NPC& npc)
{
    npc.GetSprite().Play("Slide", false);
    if (npc.StateFrame++ < kSlidePushFrames)
    {
        npc.AddVelocity(UnitOrZero(npc.Velocity) * 0.5f);
    }
    else
    {
        const float speedSquared = npc.Velocity.LengthSquared();
        if (speedSquared < 1.0f)
            npc.State = kStateIdle;
        else if (speedSquared < 9.0f)
            npc.Friction *= 0.8f;
    }
    // Contact frames add up over the whole slide and are not cleared when the blob comes off the
    // wall. From the fifth on, every frame brakes harder, so it does not keep grinding along.
    if (npc.CollidesWithGrid())
        ++npc.I1;
    if (npc.I1 > kGrindFrames)
        npc.Friction *= 0.6f;
}

void BlobLunges(Entity_NPC& npc)
{
    npc.GetSprite().Play("Attack01", false);
    // The burst of speed comes in the middle of the animation, so the blob already moves before it
    // enters the slide state.
    if (HasAnimation(npc) && npc.GetSprite().IsEventTriggered("Slide"))
    {
        npc.AddVelocity(UnitOrZero(TargetPositionOf(npc) - npc.Position) * 20.0f);
        npc.PlaySound(SoundTrailWormCharge, 1.0f, 100, false, 1.0f);
    }
    if (AnimationDone(npc))
    {
        // Gives the slide its full 15 frames of push after the lunge.
        npc.StateFrame = 0;
        npc.State = kStateSlide;
    }
}

// Limits the creep to the dark blob and to one frame in three of real steps; interpolation updates
// and pauses would otherwise add extra pieces.
bool LeavesTrailNow(const Entity_NPC& npc)
{
    if (npc.Variant != SlidingBlobDark || npc.HasEntityFlags(EntityFlag::InterpolationUpdate) || Run::IsPaused() ||
        CurrentStepFacts().FrameCount % kTrailEvery != 0)
        return false;
    // A lunge counts once its "Slide" event has gone by, because the blob is moving from then on.
    return npc.State == kStateSlide || (npc.State == kStateLunge && npc.GetSprite().WasEventTriggered("Slide"));
}

void LeaveTrail(Entity_NPC& npc)
{
    if (!LeavesTrailNow(npc))
        return;
    Entity* creep = Spawn(EntEffect, EffectBlackCreep, npc.Position, Vector2(), &npc);
    if (creep == nullptr)
        return;
    creep->SetParent(&npc);
    creep->GetSprite().Scale = Vector2(1.0f, 1.0f);
    creep->SetTimeout(kTrailFrames);
    // Run after the scale and timeout are set, so the first step already uses them.
    creep->Update();
}

// The corded walker -----------------------------------------------------------------------------

void BuildHeadAndCord(Entity_NPC& body)
{
    // Links the parts: the body has the head as its child, and both the head and the cord pieces
    // have the body as their parent. The pieces also keep the head as their child, which is how
    // HangCord finds both ends.
    Entity_NPC* head = SpawnNpc(body.Type, CordedWalkerHead, body.Position, &body);
    if (head != nullptr)
    {
        head->SetParent(&body);
        body.SetChild(head);
        // The parent has to be set before this update, because the head sets itself up in it and
        // would turn into a body if it found no parent.
        head->Update();
    }
    for (int32_t k = 0; k < kCordPieces; ++k)
    {
        Entity_NPC* piece = SpawnNpc(body.Type, CordedWalkerCord, body.Position, &body);
        if (piece == nullptr)
            continue;
        piece->SetParent(&body);
        piece->SetChild(head);
        piece->ClearEntityFlags(EntityFlag::Appearing);
        // The piece's place along the cord, from 0 for the first to 1 for the last of twelve; the
        // fourth gets 3/11, about 0.27.
        piece->V1.Y = static_cast<float>(k) / static_cast<float>(kCordPieces - 1);
        piece->Update();
        piece->AddEntityFlags(EntityFlag::NoKillNotify);
    }
}

void SetUpCordedPart(Entity_NPC& npc)
{
    // A head that was not made by a body becomes one, with full health, and goes on to build its
    // own head and cord. The heads it makes have a parent, so this does not repeat.
    if (npc.Variant == CordedWalkerHead && npc.GetParent() == nullptr)
    {
        npc.Morph(npc.Type, CordedWalkerBody, npc.SubType, npc.GetChampionColorIdx());
        npc.HitPoints = npc.MaxHitPoints;
    }
    npc.AddEntityFlags(EntityFlag::NoKillNotify);
    npc.State = kStateWalk;
    if (npc.Variant == CordedWalkerBody)
    {
        npc.GetSprite().Play("Body", false);
        BuildHeadAndCord(npc);
    }
    else if (npc.Variant == CordedWalkerHead)
    {
        npc.GetSprite().Play("Head", false);
        // The angle of the orbit, advanced by HeadCircles.
        npc.V1.X = 0.0f;
        // The head's position is set directly on its circle, so it must pass over rocks and walls.
        npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    }
    else
    {
        npc.GetSprite().Play("Cord", false);
        npc.RenderZOffset = kCordDepth;
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    }
}

// A part whose other half is gone dies too, and may leave a small monster behind.
void DieAlone(Entity_NPC& npc, int32_t leftType)
{
    // Keeps a part that is already dying from being killed again and from leaving a second
    // monster.
    if (npc.IsDead())
        return;
    // The flag has been set since the set-up and is taken off before the kill, so that this death
    // is not covered by it.
    npc.ClearEntityFlags(EntityFlag::NoKillNotify);
    npc.Kill();
    if (Random() % 2 == 0)
    {
        if (Entity* left = Spawn(leftType, 0, npc.Position, Vector2(), &npc))
            left->Update();
    }
}

void BodyWalks(Entity_NPC& npc)
{
    // Assigned rather than multiplied, so the value starts afresh each frame before the evade may
    // lower it.
    npc.Friction = 0.7f;
    if (IsFearedOrShrunk(npc))
    {
        npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
        if (npc.Pathfinder.GetEvadeMovementCountdown() > 0)
            npc.Friction *= 0.8f;
    }
    else if (npc.HasEntityFlags(EntityFlag::Confused))
    {
        npc.Pathfinder.MoveRandomly(false);
    }
    else
    {
        npc.Pathfinder.FindGridPath(TargetPositionOf(npc), 0.25f, 100, true);
    }
    LeaveSplat(npc, false);
}

void HeadCircles(Entity_NPC& npc, Entity& body)
{
    // Grows evenly with the head's age: 50 at frame 30, and 100 from frame 60 on.
    const float d = std::min(kOrbitRadius, static_cast<float>(npc.GetFrameCount()) * kOrbitRadius / kOrbitGrowFrames);
    npc.Position = body.Position + Vector2(std::cos(npc.V1.X), std::sin(npc.V1.X)) * d;
    npc.V1.X += kOrbitStep;
    if (npc.HasEntityFlags(EntityFlag::Confused))
    {
        // Confusing the head confuses the body as well. Only the difference is added: with 90
        // frames left on the head and 60 on the body, the body gets 30 more.
        body.AddEntityFlags(EntityFlag::Confused);
        const int32_t behind = npc.GetStatusCountdown(EntityFlag::Confused) - body.GetStatusCountdown(EntityFlag::Confused);
        if (behind > 0)
            body.AddConfusion(EntityRef::FromEntity(&npc), behind, true);
    }
}

// t = 0 lies at the head, t = 1 at the body; the middle hangs lowest.
void HangCord(Entity_NPC& piece, const Entity& body, const Entity& head)
{
    const float t = piece.V1.Y;
    const Vector2 h = head.Position;
    const Vector2 b = body.Position - piece.PositionOffset;
    // Distance from the middle, 0 at t = 0.5 and 1 at either end. The sag is therefore 10 in the
    // middle, 7.5 at a quarter of the way and 0 at the ends, plus the fixed drop.
    const float bend = 2.0f * std::fabs(t - 0.5f);
    const float sag = (1.0f - bend * bend) * kCordSag;
    piece.Position = Vector2(h.X + t * (b.X - h.X), h.Y + t * (b.Y - h.Y) + sag + kCordDrop);
    // The piece is placed anew each frame, so no velocity of its own should carry it away.
    piece.Friction = 0.0f;
}

// The pop-ups -----------------------------------------------------------------------------------

const char* const kAppear[] = {"AppearLeft", "AppearUp", "AppearRight", "AppearDown"};
const char* const kShoot[] = {"ShootLeft", "ShootUp", "ShootRight", "ShootDown"};
const char* const kVanish[] = {"VanishLeft", "VanishUp", "VanishRight", "VanishDown"};

// Holds I1 within 0 to 3, since the result is used as an index into four-entry tables.
int32_t FacingOf(const Entity_NPC& npc)
{
    return std::clamp(npc.I1, static_cast<int32_t>(FacingLeft), static_cast<int32_t>(FacingDown));
}

// The facing is worked out after the move, from the new position. The target stored here is what
// SprayArcs aims at later, so a player who moves on in the meantime is shot at where they stood.
void PopsUp(Entity_NPC& npc)
{
    const Vector2 target = TargetPositionOf(npc);
    npc.Position = ActiveRoom().FreePickupSpawnPosition(target, kPopUpStep, true);
    npc.State = kStateAppearing;
    npc.TargetPosition = target;
    npc.I1 = AI_Type219_Facing(npc.TargetPosition - npc.Position);
}

void StaysHidden(Entity_NPC& npc)
{
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.Visible = false;
    // After a vanish the 60 frames run down first; then each frame has a chance of one in thirty,
    // about 30 more frames on average.
    if (npc.StateFrame > 0)
        --npc.StateFrame;
    else if (Random() % 30 == 0)
        PopsUp(npc);
}

// Where the shot leaves, from the sprite's "ShootPos" null; the centre without one.
Vector2 ShootPoint(const Entity_NPC& npc)
{
    const AnmFrame* point = npc.GetSprite().GetCurrentNullFrame("ShootPos");
    return point != nullptr ? Vector2(point->XPosition, point->YPosition) / kNullScale : Vector2();
}

void FireLaser(Entity_NPC& npc, const Vector2& muzzle)
{
    // Left gives -180, up -90, right 0 and down 90 degrees before normalising. The beam follows
    // the facing, not the player's exact position.
    const float angle = NormalizeAngle(static_cast<float>(FacingOf(npc)) * 90.0f - 180.0f);
    Entity_Laser* laser = ShootAngle(LaserBeam, npc.Position, angle, kLaserFrames, muzzle, &npc);
    if (laser == nullptr)
        return;
    laser->DepthOffset = FacingOf(npc) == FacingUp ? -10.0f : 3000.0f;
    laser->Update();
}

void SprayArcs(Entity_NPC& npc, const Vector2& muzzle)
{
    npc.PlaySound(SoundPopUpSpray, 1.0f, 2, false, 1.0f);
    // The low two bits add 0 to 3, for 6 to 9 shots.
    const int32_t count = 6 + static_cast<int32_t>(Random() & 3);
    Entity_NPC::ProjectileParams params;
    // The muzzle is split: X shifts the starting position, while Y goes into the height, so the
    // shots start raised instead of further up the room.
    params.PositionOffset = Vector2(muzzle.X, 0.0f);
    params.HeightModifier = muzzle.Y;
    params.FallingSpeedModifier = 10.0f;
    params.VelocityMulti = 1.5f;
    params.BulletFlags |= kShotLobbed;
    npc.FireBossProjectiles(count, npc.TargetPosition, 7.0f, params);
}

void Shoots(Entity_NPC& npc)
{
    // This is where a pop-up becomes solid to the player's objects. It stays so while vanishing,
    // until StaysHidden turns it off again.
    npc.SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
    npc.GetSprite().Play(kShoot[FacingOf(npc)], false);
    // A disabled pop-up still plays the animation to its end and vanishes, but its shot is
    // dropped.
    if (HasAnimation(npc) && npc.GetSprite().IsEventTriggered("Shoot") && !IsDisabled(npc))
    {
        const Vector2 muzzle = ShootPoint(npc);
        if (npc.Type == NpcPopUpLaser)
            FireLaser(npc, muzzle);
        else
            SprayArcs(npc, muzzle);
    }
    if (AnimationDone(npc))
        npc.State = kStateVanishing;
}

void SetUpPopUp(Entity_NPC& npc)
{
    // The first showing runs through two states of its own, rising and sinking without a shot,
    // before the usual cycle begins in hiding.
    npc.State = kStateFirstAppear;
    StartAnimation(npc, "AppearDown");
    npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    if (npc.Type == NpcPopUpSprayer)
        npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 0.3f, 0.8f, 0.8f, 0.8f);
}

} // namespace

// Gives the side on which d lies by its stronger axis. Equal axes count as vertical, and a zero
// vector faces down.
int32_t AI_Type219_Facing(const Vector2& d)
{
    if (std::fabs(d.X) > std::fabs(d.Y))
        return d.X < 0.0f ? FacingLeft : FacingRight;
    return d.Y >= 0.0f ? FacingDown : FacingUp;
}

void AI_Type220(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateIdle;
        npc.SplatColor = npc.Variant == SlidingBlobDark
                             ? ColorMod::FromRGB(0.0f, 0.0f, 0.0f)
                             : ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.25490198f, 0.16078432f, 0.13725491f);
        return;
    }
    // A dead blob splits and skips the rest, so it leaves no more splats or creep.
    if (npc.IsDead())
    {
        SplitInTwo(npc);
        return;
    }
    npc.Friction *= 0.95f;
    if (npc.State == kStateIdle)
        BlobIdles(npc);
    else if (npc.State == kStateSlide)
        BlobSlides(npc);
    else if (npc.State == kStateLunge)
        BlobLunges(npc);
    // These follow the state step, so the flip and the trail go by the velocity and state just
    // set.
    LeaveSplat(npc, true);
    npc.GetSprite().FlipX = npc.Velocity.X < 0.0f;
    LeaveTrail(npc);
}

void AI_Type216(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpCordedPart(npc);
        return;
    }
    // Body and head each watch the other, so the loss of one makes the other die on its next
    // update. Cord pieces watch both and are simply removed, without a kill or a monster left
    // behind.
    if (npc.Variant == CordedWalkerBody)
    {
        if (IsAlive(npc.GetChild()))
            BodyWalks(npc);
        else
            DieAlone(npc, NpcRegrowingWalker);
        return;
    }
    if (npc.Variant == CordedWalkerHead)
    {
        Entity* body = npc.GetParent();
        if (IsAlive(body))
            HeadCircles(npc, *body);
        else
            DieAlone(npc, NpcDriftingShooter);
        npc.Friction = 0.7f;
        return;
    }
    const Entity* body = npc.GetParent();
    const Entity* head = npc.GetChild();
    if (IsAlive(body) && IsAlive(head))
        HangCord(npc, *body, *head);
    else
        npc.Remove();
}

void AI_Type219(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpPopUp(npc);
        return;
    }
    // Stands apart from the chain below, so the first vanish starts in the same call that ends the
    // first appearance. After that one state runs per call.
    if (npc.State == kStateFirstAppear && AnimationDone(npc))
        npc.State = kStateFirstVanish;
    if (npc.State == kStateFirstVanish)
    {
        npc.GetSprite().Play("VanishDown", false);
        if (AnimationDone(npc))
            npc.State = kStateHidden;
    }
    else if (npc.State == kStateHidden)
    {
        StaysHidden(npc);
    }
    else if (npc.State == kStateAppearing)
    {
        // Undoes the hiding done by StaysHidden, one call after PopsUp has moved the NPC, so it is
        // not shown at its old place.
        npc.Visible = true;
        npc.GetSprite().Play(kAppear[FacingOf(npc)], false);
        if (AnimationDone(npc))
            npc.State = kStateShooting;
    }
    else if (npc.State == kStateShooting)
    {
        Shoots(npc);
    }
    else if (npc.State == kStateVanishing)
    {
        npc.GetSprite().Play(kVanish[FacingOf(npc)], false);
        if (AnimationDone(npc))
        {
            npc.State = kStateHidden;
            npc.StateFrame = kHiddenFrames;
        }
    }
    // Brakes to a tenth in every state, so a pop-up that is pushed hardly moves from its spot.
    npc.Friction *= 0.1f;
}

namespace {

// Three routines cover four types, with both pop-ups sharing one; Shoots tells them apart by type.
// As the calls are chained, a false result keeps the later ones from running.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcSlidingBlob, &AI_Type220) &&
                                          NpcRoutineTable::Register(NpcCordedWalker, &AI_Type216) &&
                                          NpcRoutineTable::Register(NpcPopUpSprayer, &AI_Type219) &&
                                          NpcRoutineTable::Register(NpcPopUpLaser, &AI_Type219);

} // namespace
