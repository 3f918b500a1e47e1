// The tethered walkers: a body tied by a cord to the nearest wall, or to a solid obstacle beside
// it, that chases the player as far as the cord lets it (100 from the anchor). When the cord has
// been stretched a while, or its obstacle is gone, it snaps with a ring of shots from the anchor
// and the body runs free and faster. The faint kind fades away once free and darkens the screen.
// The cord is eight beads hanging in a sagging curve between the anchor and the body.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/ColorMod.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// One routine runs both the body and the beads of its cord, told apart by Variant. SetUpBody picks
// an anchor, stores it in TargetPosition and spawns the beads, which copy it; the body then goes
// from waking to tethered to free. The beads place themselves by reading their parent's position
// and State, and remove themselves once it is free or gone. I1 holds the cell of the obstacle used
// as anchor, or -1 for a wall, and decides the number of beads, how Snap places the ring and
// whether a lost obstacle matters.
constexpr int32_t kStateWaking = 3;
constexpr int32_t kStateTethered = 4;
constexpr int32_t kStateFree = 8;
constexpr int32_t kCordPieces = 8;
constexpr float kCordLength = 100.0f;
constexpr float kNoAnchor = 10000.0f;
constexpr float kWallBeside = 40.0f;
constexpr float kSnapShift = 60.0f;
constexpr int32_t kStretchFrames = 60;

bool IsFaint(const Entity_NPC& npc)
{
    return npc.Type == NpcFaintTetheredWalker;
}

// Such a body gets no anchor and no cord, so Tethered has to let it go before anything reads
// TargetPosition as an anchor.
bool StartsFree(const Entity_NPC& npc)
{
    return IsFaint(npc) && npc.SpawnerType == NpcRollingBoss && npc.SpawnerVariant == TetherFreeingBossFrees;
}

void SetFaintSplat(Entity_NPC& npc)
{
    if (IsFaint(npc))
        npc.SplatColor = ColorMod(0.1f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
}

// The nearest wall point; the kept distance tells whether the wall is right beside it.
float AnchorToWall(Entity_NPC& npc, const RoomGrid& grid)
{
    const Vector2 tl = grid.GetTopLeftPos();
    const Vector2 br = grid.GetBottomRightPos();
    const Vector2 p = npc.Position;
    const struct
    {
        Vector2 Anchor;
        float Test;
        float Kept;
    } walls[] = {
        {Vector2(tl.X - 20.0f, p.Y), std::fabs(tl.X - 20.0f - p.X), std::fabs(tl.X - 20.0f - p.X)},
        {Vector2(br.X + 20.0f, p.Y), std::fabs(br.X + 20.0f - p.X), std::fabs(br.X + 20.0f - p.X)},
        {Vector2(p.X, tl.Y), std::fabs(tl.Y - p.Y), std::fabs(tl.Y - 20.0f - p.Y)},
        {Vector2(p.X, br.Y + 40.0f), std::fabs(br.Y + 40.0f - p.Y), std::fabs(br.Y + 20.0f - p.Y)},
    };
    // Starts beyond any ordinary room distance, so the first wall normally wins at once.
    float best = kNoAnchor;
    for (const auto& wall : walls)
    {
        // Test is compared with the Kept value of the best wall so far. Kept is measured to 20
        // past the room edge on all four sides, so one limit suits them all: 30 below the top edge
        // gives Test 30 and Kept 50, which is not beside the wall. On a tie the earlier wall
        // stays.
        if (wall.Test < best)
        {
            npc.TargetPosition = wall.Anchor;
            best = wall.Kept;
        }
    }
    return best;
}

// Looks above, below, left and right in that order and takes the first solid cell. It overwrites
// the wall anchor; if nothing fits, the wall anchor and the -1 in I1 stand.
void AnchorToObstacle(Entity_NPC& npc, const RoomGrid& grid)
{
    const Vector2 offsets[] = {Vector2(0.0f, -40.0f), Vector2(0.0f, 40.0f), Vector2(-40.0f, 0.0f), Vector2(40.0f, 0.0f)};
    for (const Vector2& offset : offsets)
    {
        const int32_t cell = CellAt(npc.Position + offset);
        if (cell < 0 || !grid.HasGridEntity(cell) || grid.GetGridCollision(cell) != GridCollisionClass::Solid)
            continue;
        npc.TargetPosition = grid.GetGridPosition(cell);
        npc.I1 = cell;
        return;
    }
}

void SpawnCord(Entity_NPC& npc)
{
    // An obstacle hides the bead at the anchor end, so the count starts at 1 and gives seven
    // beads; a wall gets all eight.
    for (int32_t k = npc.I1 >= 0 ? 1 : 0; k < kCordPieces; ++k)
    {
        Entity_NPC* piece = SpawnNpc(npc.Type, TetheredCordPiece, npc.Position, &npc);
        if (piece == nullptr)
            continue;
        // HangPiece finds the body through this link.
        piece->SetParent(&npc);
        // A copy taken at spawn, so the shift Snap makes to the body's own anchor does not move
        // the beads.
        piece->TargetPosition = npc.TargetPosition;
        piece->ClearEntityFlags(EntityFlag::Appearing);
        // The bead's place along the cord, from 0 at the anchor to 1 at the body.
        piece->V1.Y = static_cast<float>(k) / 7.0f;
        // Shrinks from 12 for the first bead to 0 for the last; HangPiece takes it off again when
        // it reads the body's position.
        if (npc.I1 >= 0)
            piece->GetSprite().Offset = Vector2(0.0f, 2.0f * static_cast<float>(7 - k));
        // Comes after the fields above, so the first update already sees them.
        piece->Update();
    }
}

void SetUpBody(Entity_NPC& npc)
{
    npc.State = kStateWaking;
    npc.StateFrame = 0;
    npc.GetSprite().SetOverlayFrame("Awaken", 0.0f);
    if (StartsFree(npc))
    {
        npc.I2 = 1;
        SetFaintSplat(npc);
        return;
    }
    npc.I2 = 0;
    // Must precede the search, which writes I1 when it finds an obstacle.
    npc.I1 = -1;
    const RoomGrid* grid = Grid();
    // Neighbouring cells are searched just when the wall is more than 40 away.
    if (grid != nullptr && AnchorToWall(npc, *grid) > kWallBeside)
        AnchorToObstacle(npc, *grid);
    const Vector2 d = npc.TargetPosition - npc.Position;
    const float length = d.Length();
    if (length > kCordLength)
        npc.Velocity += d * (0.01f * (kCordLength / length - 1.0f));
    // Needs the final anchor and I1, so it follows both searches.
    SpawnCord(npc);
    SetFaintSplat(npc);
}

void SetUpPiece(Entity_NPC& npc)
{
    npc.State = kStateWaking;
    npc.GetSprite().Play("UmbilicalCord", false);
    npc.AddEntityFlags(EntityFlag::NoKillNotify);
    npc.RenderZOffset = -1000;
    // Beads are for show: they neither touch other entities nor collide with the grid.
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    SetFaintSplat(npc);
}

void HangPiece(Entity_NPC& npc)
{
    const Entity_NPC* body = npc.GetParentNPC();
    // A missing body counts like a freed one, so no bead outlives its owner.
    if (body != nullptr && body->State != kStateFree)
    {
        const float t = npc.V1.Y;
        const Vector2 a = npc.TargetPosition;
        const Vector2 b = body->Position - npc.GetSprite().Offset;
        // bend is 1 at both ends and 0 in the middle, which makes the sag a parabola: 0 at the
        // ends and at most 10 between. For k = 1, t is 0.143, bend 0.714 and the sag 4.9.
        const float bend = 2.0f * std::fabs(t - 0.5f);
        const float sag = (1.0f - bend * bend) * 10.0f;
        npc.Position = Vector2(a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y) + sag + 7.0f);
        npc.Friction = 0.0f;
        return;
    }
    // Beads of the faint kind go without a splash.
    if (npc.Type == NpcTetheredWalker)
    {
        const Vector2 at = npc.Position + RandomVector() * (20.0f * RandomFloat());
        if (Entity* bit = Spawn(EntEffect, EffectSplash, at, Vector2(), &npc))
        {
            const float s = RandomFloat() + 0.25f;
            bit->GetSprite().Scale = Vector2(s, s);
        }
    }
    npc.Remove();
}

// The beads notice the new State in their own updates, so nothing has to be removed here.
void Snap(Entity_NPC& npc)
{
    npc.State = kStateFree;
    // Moves the ring's origin 60 from the obstacle towards the body, out of the solid cell. A wall
    // anchor lies at or past the room edge and is clamped inside instead.
    if (npc.I1 >= 0)
        npc.TargetPosition += UnitOrZero(npc.Position - npc.TargetPosition) * kSnapShift;
    else if (const RoomGrid* grid = Grid())
        npc.TargetPosition = grid->ClampPosition(npc.TargetPosition, 0.0f, 30.0f, 0.0f, 10.0f);
    npc.FireProjectiles(npc.TargetPosition, Vector2(10.0f, 6.0f), 9, Entity_NPC::ProjectileParams());
    if (IsFaint(npc))
        Feedback().Darken(1.0f, 150);
}

// A frightened or shrunken walker evades rather than following a path, and slows by evadeFriction
// while the evade countdown runs.
void ChaseTarget(Entity_NPC& npc, float speed, int32_t marker, float evadeFriction)
{
    if (!IsFearedOrShrunk(npc))
    {
        npc.Pathfinder.FindGridPath(npc.CalcTargetPosition(0.0f), speed, marker, true);
        return;
    }
    npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
    if (npc.Pathfinder.GetEvadeMovementCountdown() > 0)
        npc.Friction *= evadeFriction;
}

// Does two jobs: it holds the body to the cord's length and reports whether the cord gives way.
// The caller must therefore run it each frame, even when something else will cause the snap.
bool StretchSnaps(Entity_NPC& npc)
{
    // Tests where the velocity would carry the body: 98 out and moving 5 further makes 103, so it
    // is slowed and set at exactly 100.
    const Vector2 fromAnchor = npc.Position + npc.Velocity - npc.TargetPosition;
    if (fromAnchor.Length() <= kCordLength)
        return false;
    npc.Friction *= 0.2f;
    npc.Position = npc.TargetPosition + UnitOrZero(npc.Position - npc.TargetPosition) * kCordLength;
    // In this boss's room the cord still holds but never wears out.
    if (ActiveRoom().RoomBossID() == BossKeepsCords)
        return false;
    const int32_t stretched = npc.StateFrame;
    // Slack frames don't reset the count, so separate stretches add up.
    npc.StateFrame += 1;
    // The limit is redrawn on each call, between 60 and 89. Past it a snap still needs the right
    // frame and a 1 in 5 draw, so the moment can't be predicted.
    const bool longEnough = stretched > kStretchFrames + static_cast<int32_t>(Random() % 30);
    return longEnough && npc.IsFrame(30, npc.Index) && Random() % 5 == 0;
}

void Tethered(Entity_NPC& npc)
{
    npc.GetSprite().PlayOverlay("Head", false);
    if (StartsFree(npc))
    {
        npc.State = kStateFree;
        return;
    }
    ChaseTarget(npc, 1.5f, 0, 0.8f);
    bool snaps = StretchSnaps(npc);
    const RoomGrid* grid = Grid();
    // I1 must be tested first, since -1 is no cell to look up.
    if (npc.I2 > 0 || (npc.I1 >= 0 && grid != nullptr && static_cast<int32_t>(grid->GetGridCollision(npc.I1)) < 2))
        snaps = true;
    if (snaps)
        Snap(npc);
}

void Fade(Entity_NPC& npc)
{
    ColorMod& color = npc.GetSprite().GetColor();
    color.SetA(color.Tint[3] - 0.1f);
    // Hides the body after about ten calls from full opacity. It is not removed and goes on
    // chasing unseen.
    npc.Visible = color.Tint[3] > 0.0f;
}

void Wake(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // StateFrame serves as a flag here, so the overlay is started just once.
    if (npc.StateFrame == 0)
    {
        if (sprite.SetOverlayAnimation("Awaken"))
        {
            sprite.OverlayAnimation.Restart();
            sprite.OverlayAnimation.Playing = true;
        }
        npc.StateFrame = 1;
    }
    if (sprite.IsOverlayFinished(""))
    {
        npc.State = kStateTethered;
        // Back to zero because StretchSnaps uses the same field to count stretched frames.
        npc.StateFrame = 0;
    }
}

} // namespace

void AI_Type228(Entity_NPC& npc)
{
    const bool piece = npc.Variant == TetheredCordPiece;
    if (npc.State == Entity_NPC::kStateInit)
    {
        if (piece)
            SetUpPiece(npc);
        else
            SetUpBody(npc);
        return;
    }
    if (piece)
    {
        HangPiece(npc);
    }
    else if (npc.State == kStateWaking)
    {
        Wake(npc);
    }
    else if (npc.State == kStateTethered)
    {
        Tethered(npc);
    }
    else if (npc.State == kStateFree)
    {
        if (IsFaint(npc))
            Fade(npc);
        // Faster than the 1.5 of the tethered chase, and with no length check after it.
        ChaseTarget(npc, 2.0f, kCellStanding, 0.9f);
    }
    // Stacks with the factor below: a confused body keeps 0.64 of its Friction.
    if (npc.HasEntityFlags(EntityFlag::Confused))
        npc.Friction *= 0.8f;
    if (!piece)
    {
        npc.Friction *= 0.8f;
        npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    }
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcTetheredWalker, &AI_Type228) &&
                                          NpcRoutineTable::Register(NpcFaintTetheredWalker, &AI_Type228);

} // namespace
