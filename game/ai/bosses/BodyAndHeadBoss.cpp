// A boss made of a walking body and a floating head it spawns: the body walks at its target and
// rages now and then, one build with a neck hanging between the two, one holding the head on a
// spring, one fast with a head that fires level beams. A head that loses its body goes berserk.
#include <algorithm>
#include <cmath>

#include "Math/Directions.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Body and head share these numbers. For the head that fires beams, the rage state means that a
// beam is being fired.
constexpr int32_t kStatePant = 3;
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateRage = 8;
constexpr int32_t kNeckPieces = 18;
// The neck piece that keeps its appear flag when spawned.
constexpr int32_t kNeckMiddle = 9;
// Length of both the rage and the panting after it; each ends in the call that counts past this
// value.
constexpr int32_t kMoodFrames = 100;
constexpr int32_t kPathMarker = 900;
// The ordinary hold acts only beyond this distance, whereas the spring length below is a balance
// point that pulls and pushes.
constexpr float kHeadRestLength = 76.0f;
constexpr float kSpringRestLength = 26.0f;
// At this distance between body and head the neck is drawn straight.
constexpr float kNeckSagReach = 196.0f;
constexpr float kShotRange = 300.0f;
constexpr float kBeamReach = 300.0f;
constexpr float kLineUpWidth = 20.0f;
// A spring head stays on its body while the body keeps this much health.
constexpr float kSpringHoldHealth = 60.0f;
// Until this StateFrame the beam head chases in both directions; from it on, it only matches the
// target's height.
constexpr int32_t kChaseFrames = 160;
constexpr int32_t kLineUpEndFrames = 240;
constexpr int32_t kBeamFrame = 15;
constexpr int32_t kBeamEndFrames = 55;

// Which part an entity plays rests on the order of the variant numbers: bodies first, then heads,
// then neck pieces. A head's variant is its body's plus HeadOfNeckedBody, so a new build has to
// fit both ranges.
bool IsBody(const Entity_NPC& npc)
{
    return npc.Variant < HeadOfNeckedBody;
}

bool IsHead(const Entity_NPC& npc)
{
    return npc.Variant >= HeadOfNeckedBody && npc.Variant < NeckPiece;
}

Vector2 ClampToRoom(const Vector2& position)
{
    // Without a grid the position comes back unchanged.
    const RoomGrid* grid = Grid();
    return grid != nullptr ? grid->ClampPosition(position, 0.0f, 30.0f, 0.0f, 10.0f) : position;
}

// --- The body --------------------------------------------------------------------------------

void SpawnHeadAndNeck(Entity_NPC& npc)
{
    if (Entity_NPC* head = SpawnNpc(npc.Type, npc.Variant + HeadOfNeckedBody, npc.Position + Vector2(0.0f, -8.0f), &npc))
    {
        head->SetParent(&npc);
        npc.SetChild(head);
        // Both links must stand before this update, because the beam head's set-up looks at its
        // parent and clears the body's child link again.
        head->Update();
    }
    if (npc.Variant == BodyWithNeck && npc.SubType != BodyAndHeadLoose)
    {
        for (int32_t i = 0; i < kNeckPieces; ++i)
        {
            Entity_NPC* piece = SpawnNpc(npc.Type, NeckPiece, npc.Position, &npc);
            if (piece == nullptr)
                continue;
            if (i != kNeckMiddle)
                piece->ClearEntityFlags(EntityFlag::Appearing);
            piece->SetParent(&npc);
            piece->SetEntityCollisionClass(EntityCollisionClass::None);
            // Pieces stay hidden until LayOutNeck has given them a place.
            piece->Visible = false;
        }
    }
    npc.State = kStateWalk;
    if (npc.Variant == BodyOnSpring)
        npc.SplatColor = ColorMod(0.1f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
}

void FindPath(Entity_NPC& npc, float speed)
{
    npc.Pathfinder.FindGridPath(npc.CalcTargetPosition(0.0f), speed * 0.83f, kPathMarker, true);
}

void Walk(Entity_NPC& npc)
{
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    // Set anew in each call, which undoes the speed gained in a rage and the zero left by panting.
    npc.MoveSpeed = npc.Variant == BodyFast ? 1.6f : 1.4f;
    FindPath(npc, npc.MoveSpeed);
    ANM2& sprite = npc.GetSprite();
    if (sprite.SetOverlayAnimation("IdleHead"))
        sprite.SetOverlayFrame("IdleHead", 0.0f);
    // A rage starts in 1 of 60 calls; the fast body must also pass a 1 in 4 roll, which makes it 1
    // in 240.
    if (Random() % 60 != 0 || (npc.Variant == BodyFast && (Random() & 3) != 0))
        return;
    npc.PlaySound(SoundBodyRage, 1.0f, 2, false, 1.0f);
    npc.StateFrame = 0;
    npc.State = kStateRage;
}

void Rage(Entity_NPC& npc)
{
    // Speeds up towards a ceiling of 1.96, where the gain and the 2 percent loss cancel out: 1.4
    // becomes 1.4112 in the first call, and later steps are smaller.
    npc.MoveSpeed = (npc.MoveSpeed + 0.04f) * 0.98f;
    FindPath(npc, npc.MoveSpeed + (npc.Variant == BodyFast ? 0.2f : 0.0f));
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    npc.GetSprite().PlayOverlay("RageBody", false);
    if (++npc.StateFrame <= kMoodFrames)
        return;
    npc.StateFrame = 0;
    // The fast body goes straight back to walking; the others stand and pant first.
    npc.State = npc.Variant == BodyFast ? kStateWalk : kStatePant;
}

void Pant(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.RemoveOverlay();
    sprite.Play("Pant", false);
    npc.MoveSpeed = 0.0f;
    if (++npc.StateFrame <= kMoodFrames)
        return;
    npc.State = kStateWalk;
    sprite.SetFrame("WalkVert", 0.0f);
    sprite.SetOverlayFrame("IdleHead", 0.0f);
}

// The parent test matters when two such bosses share a room, since the query finds the neck pieces
// of both.
bool IsOwnNeckPiece(const Entity& entity, const Entity_NPC& body)
{
    return entity.Variant == NeckPiece && entity.GetParent() == &body;
}

// Spreads the pieces along the line from head to body in the order the query returns them. As d
// runs from head to body, a t of 1 would be the head and 0 the body: piece 0 sits at 16/18 of the
// way to the head, piece 16 level with the body.
void LayOutNeck(Entity_NPC& npc, const Vector2& d, float r)
{
    // The nearer the head, the more slack: 0 from a distance of 196 on, 0.5 at 98. Piece 9 has no
    // bow term and hangs lowest, by 1.5 * 16 * sag, which is 12 at that distance; the term reaches
    // zero at pieces 1 and 17.
    const float sag = std::max(kNeckSagReach - r, 0.0f) / kNeckSagReach;
    int32_t k = 0;
    for (Entity* entity : npc.QueryNPCsType(npc.Type, -1))
    {
        if (!IsOwnNeckPiece(*entity, npc))
            continue;
        const float fk = static_cast<float>(k);
        const float t = (16.0f - fk) / 18.0f;
        const float bow = std::abs(fk - 9.0f) / 2.0f;
        entity->Position.X = npc.Position.X - d.X * t - 6.0f;
        entity->Position.Y = npc.Position.Y - d.Y * t - 20.0f + 1.5f * sag * (16.0f - bow * bow) + 0.8f * fk;
        if (AnmLayerState* layer = entity->GetSprite().GetLayer(0))
            layer->Offset = Vector2(0.0f, -8.0f);
        entity->Visible = true;
        ++k;
    }
}

void RemoveNeck(Entity_NPC& npc)
{
    for (Entity* entity : npc.QueryNPCsType(npc.Type, -1))
    {
        if (IsOwnNeckPiece(*entity, npc))
            entity->Remove();
    }
}

// Acts on the head alone; the body is never pulled back.
void HoldHead(Entity_NPC& npc)
{
    Entity_NPC* head = npc.GetChildNPC();
    if (head == nullptr)
        return;
    const Vector2 d = npc.Position - head->Position;
    const float r = d.Length();
    if (npc.Variant == BodyOnSpring)
    {
        // Works both ways around the rest length of 26: at 46 it adds 2 towards the body, at 16 it
        // adds 1 away from it. The distance must be above zero for the division, and a head that
        // has cleared its parent is no longer held.
        if (r > 0.0f && head->GetParent() == &npc)
            head->AddVelocity(d * ((r - kSpringRestLength) * 0.1f / r));
    }
    else if (r > kHeadRestLength)
    {
        // A slack tether: nothing up to 76, then a gentle pull, 1 at a distance of 176.
        head->AddVelocity(d * ((r - kHeadRestLength) * 0.01f / r));
    }
    if (npc.Variant == BodyWithNeck)
        LayOutNeck(npc, d, r);
}

} // namespace

// Runs the body's state first, then checks whether it still holds a head, so a head spawned in
// this call is already held in it.
void AI_Type79_VariantsBelow10(Entity_NPC& npc)
{
    if (npc.Variant == BodyFast && npc.IsFrame(7, 0))
        Spawn(EntEffect, EffectHostileCreepFirst, npc.Position, Vector2(), &npc);
    switch (npc.State)
    {
    case Entity_NPC::kStateInit:
        SpawnHeadAndNeck(npc);
        break;
    case kStateWalk:
        Walk(npc);
        break;
    case kStateRage:
        Rage(npc);
        break;
    case kStatePant:
        Pant(npc);
        break;
    default:
        break;
    }
    // A head going berserk clears its own parent link; the body answers by dropping its side,
    // after which the neck is removed below.
    const Entity* child = npc.GetChild();
    if (child != nullptr && child->GetParent() == nullptr)
        npc.SetChild(nullptr);
    // A loose pair has neither a pull between its parts nor a neck to lay out.
    if (npc.SubType == BodyAndHeadLoose)
        return;
    const bool holdsHead = npc.GetChild() != nullptr && !npc.IsDead();
    if (holdsHead)
        HoldHead(npc);
    else if (npc.Variant == BodyWithNeck)
        RemoveNeck(npc);
}

namespace {

// --- The head --------------------------------------------------------------------------------

void SetUpHead(Entity_NPC& npc)
{
    npc.State = kStateWalk;
    if (npc.Variant == HeadWithLaser)
    {
        npc.AddEntityFlags(EntityFlag::StatusImmune);
        npc.SetInvincible(true);
        // The beam head can't be hurt itself; LaserHead ends it together with its body.
        npc.SetIsBoss(false);
        // The body lets go, so HoldHead never pulls this head. The head keeps its own parent link
        // to notice the body's death.
        if (Entity* body = npc.GetParent(); body != nullptr && body->GetChild() == &npc)
            body->SetChild(nullptr);
        npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 0.3f, 0.8f, 0.8f, 0.8f);
    }
    else if (npc.Variant == HeadOnSpring)
    {
        npc.SplatColor = ColorMod(0.1f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    }
}

void ChaseOrLineUp(Entity_NPC& npc, const Vector2& d)
{
    if (npc.StateFrame < kChaseFrames)
    {
        const float length = d.Length();
        if (length < kBeamReach && length > 0.0f)
        {
            const Vector2 u = d / length;
            npc.Velocity += Vector2(0.65f * u.X, 0.585f * u.Y) / npc.Friction;
        }
    }
    else
    {
        // Only the height is matched, as the beam fires level. The push is capped at 0.2, which a
        // gap of 20 or more already reaches.
        npc.Velocity.Y += std::clamp(0.01f * d.Y, -0.2f, 0.2f) / npc.Friction;
    }
    // Random cuts make the rhythm uneven: between frames 61 and 159 a 1 in 30 roll ends the chase
    // early, and after frame 240 a second roll of 1 in 40 starts a new one.
    if (Random() % 30 == 0)
    {
        if (npc.StateFrame > 60 && npc.StateFrame < kChaseFrames)
            npc.StateFrame = kChaseFrames;
    }
    else if (Random() % 40 == 0 && npc.StateFrame > kLineUpEndFrames)
    {
        npc.StateFrame = 0;
    }
}

void AimBeam(Entity_NPC& npc, const Vector2& p)
{
    // Needs more than 40 frames since the last beam or restart, a player within 20 of either axis
    // and nearer than 300, and the head on screen.
    if (npc.StateFrame <= 40 || !(std::abs(p.X) < kLineUpWidth || std::abs(p.Y) < kLineUpWidth) ||
        p.Length() >= kBeamReach || !ActiveRoom().IsOnRoomScreen(npc.Position))
        return;
    npc.V1 = SnapToMajorAxis(p);
    // A snapped direction without an X part means the player is above or below, and this head
    // fires only sideways. V1 is cleared and the head keeps moving.
    if (npc.V1.X == 0.0f)
    {
        npc.V1 = Vector2();
        return;
    }
    npc.State = kStateRage;
    npc.StateFrame = 0;
    MakeCurrent(npc.GetSprite(), "Attack01");
    npc.GetSprite().FlipX = npc.V1.X < 0.0f;
}

void FireBeam(Entity_NPC& npc)
{
    // An equality test, so one beam leaves per attack; the 14 calls before it are the wind-up.
    if (npc.StateFrame == kBeamFrame)
    {
        const float angle = std::atan2(npc.V1.Y, npc.V1.X) * 57.29578f;
        const Vector2 from(npc.Position.X + 10.0f * npc.V1.X, npc.Position.Y - 20.0f);
        if (Entity_Laser* laser = ShootAngle(1, from, angle, 35, Vector2(0.0f, -20.0f), &npc))
        {
            laser->DepthOffset = 3000.0f;
            laser->GetSprite().SetScale(Vector2(0.8f, 1.0f));
            laser->Update();
        }
    }
    // The count below still runs after this reset, so walking resumes with StateFrame 1.
    if (npc.StateFrame > kBeamEndFrames)
    {
        npc.State = kStateWalk;
        npc.StateFrame = 0;
    }
    ++npc.StateFrame;
}

void LaserHead(Entity_NPC& npc, const Vector2& d, const Vector2& p)
{
    const Entity* body = npc.GetParent();
    // The body no longer lists this head as its child, so the head has to watch the body itself.
    if (body == nullptr || body->IsDead())
        npc.Kill();
    npc.Position = ClampToRoom(npc.Position);
    if (npc.State == kStateWalk)
    {
        ChaseOrLineUp(npc, d);
        npc.GetSprite().Play("Walk01", false);
        npc.GetSprite().FlipX = npc.Velocity.X < 0.0f;
        AimBeam(npc, p);
        ++npc.StateFrame;
    }
    else if (npc.State == kStateRage)
    {
        FireBeam(npc);
    }
}

bool StillHeld(const Entity_NPC& npc)
{
    const Entity* body = npc.GetParent();
    if (body == nullptr)
        return false;
    // Only the spring head lets go of a living body, once that has less than 60 health; the others
    // hold on as long as they have a parent.
    return npc.Variant != HeadOnSpring || body->HitPoints >= kSpringHoldHealth;
}

void FaceTarget(Entity_NPC& npc, const Vector2& d)
{
    if (std::abs(d.X) > std::abs(d.Y))
        npc.GetSprite().FlipX = d.X < 0.0f;
}

void ShootFromBody(Entity_NPC& npc, const Vector2& d)
{
    // Drifts towards the target with half the push of a berserk head, while the body's pull works
    // against it.
    npc.Velocity += UnitOrZero(d) * (0.25f / npc.Friction);
    if (ShotLeavesThisFrame(npc))
    {
        npc.PlaySound(SoundHeadSpit, 1.0f, 2, false, 1.0f);
        npc.PlaySound(SoundHeadShot, 1.0f, 2, false, 1.0f);
    }
    Entity_NPC::ShotSettings shot;
    shot.Cooldown = 5;
    shot.Delay = 17;
    shot.LeadTarget = true;
    shot.Mode = 0;
    shot.Params.HeightModifier = -15.0f;
    shot.Params.FallingSpeedModifier = 3.0f;
    shot.Params.VelocityMulti = 1.2f;
    ANM2& sprite = npc.GetSprite();
    // A true result starts the attack animation; otherwise the walk returns only after the current
    // one has finished, so the attack isn't cut short.
    if (npc.FireProjectilesAtTarget(shot, kShotRange))
        MakeCurrent(npc.GetSprite(), "Attack01");
    else if (sprite.IsFinished(""))
        sprite.Play("Walk01", false);
    FaceTarget(npc, d);
}

void GoBerserk(Entity_NPC& npc, const Vector2& d)
{
    ANM2& sprite = npc.GetSprite();
    // "Rage" plays once and then gives way to "Walk02". The test in the other branch covers both
    // names, so the roar and its animation start only on the first berserk call.
    if (sprite.IsFinished("Rage"))
    {
        sprite.Play("Walk02", false);
    }
    else if (!sprite.IsPlaying("Walk02") && !sprite.IsPlaying("Rage"))
    {
        npc.PlaySound(SoundHeadRage, 1.0f, 2, false, 1.0f);
        MakeCurrent(npc.GetSprite(), "Rage");
    }
    npc.Position = ClampToRoom(npc.Position);
    // Makes the change final: with no parent StillHeld stays false, and the body drops its link
    // when it sees this.
    npc.SetParent(nullptr);
    // Each call raises the speed by about 18 percent before the push, which works against the
    // friction set in AI_Type79.
    npc.Velocity = npc.Velocity / 0.85f;
    npc.Velocity += UnitOrZero(d) * (0.5f / npc.Friction);
    npc.Mass = 8.0f;
    FaceTarget(npc, d);
}

} // namespace

void AI_Type79_Variants10To19(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpHead(npc);
        return;
    }
    npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    // Two directions are kept: d leads to the computed target position and steers the movement,
    // while p leads to the player and decides about the beam. Without a player p is zero.
    const Vector2 d = npc.CalcTargetPosition(0.0f) - npc.Position;
    Entity* target = npc.GetPlayerTarget();
    const Vector2 p = (target != nullptr ? target->Position : npc.Position) - npc.Position;
    if (npc.Variant == HeadWithLaser)
        LaserHead(npc, d, p);
    else if (StillHeld(npc))
        ShootFromBody(npc, d);
    else
        GoBerserk(npc, d);
}

// Entry point for every part of the boss. Friction and the death burst come before the split, so
// they apply whichever part is running.
void AI_Type79(Entity_NPC& npc)
{
    npc.Friction *= 0.8f;
    // With a non-zero subtype both factors apply, 0.8 * 0.92 or about 0.74 in all.
    if (npc.SubType != 0)
        npc.Friction *= 0.92f;
    if (npc.IsDead() && (npc.Variant == BodyOnSpring || npc.Variant == HeadOnSpring))
        npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), 8, Entity_NPC::ProjectileParams());
    if (IsBody(npc))
    {
        AI_Type79_VariantsBelow10(npc);
    }
    else if (IsHead(npc))
    {
        AI_Type79_Variants10To19(npc);
    }
    else
    {
        // Neck pieces end up here. They have no movement of their own, since the body places them
        // in LayOutNeck.
        npc.ClearEntityFlags(EntityFlag::Appearing);
        npc.AddEntityFlags(EntityFlag::NoKillNotify);
    }
}

namespace {

// One routine is registered for the whole type, which is why AI_Type79 has to sort the parts by
// variant.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcBodyAndHeadBoss, &AI_Type79);

} // namespace
