// A bouncing boss in three sizes that splits into the next size when it dies, and a wandering
// boss that teleports away from the players, fires in eight or four directions and may come as
// twins.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Only the splitter uses kStateBounce; the remaining states belong to the teleporting boss.
constexpr int32_t kStateBounce = 4;
constexpr int32_t kStateWander = 3;
constexpr int32_t kStateTeleportOut = 6;
constexpr int32_t kStateTeleportIn = 7;
constexpr int32_t kStateSummon = 8;
constexpr int32_t kStateEightWay = 9;
constexpr int32_t kStateFourWay = 10;
constexpr int32_t kTeleportTries = 6;
// These are values of I1 on the teleporting boss. Unpaired has to stay zero-like and distinct from
// the other two, since both the search for a partner and the first update test for it.
constexpr int32_t kTwinUnpaired = 0;
constexpr int32_t kTwinShown = 1;
constexpr int32_t kTwinHidden = 2;
constexpr float kPieceSpeed = 0.2f;
constexpr float kTwoPi = 6.2831853f;

// Smaller pieces are pushed harder, so each split leaves faster monsters than the one before.
float PushOf(int32_t type)
{
    if (type == NpcBouncingSplitterLarge)
        return 0.2f;
    return type == NpcBouncingSplitterMedium ? 0.38f : 0.56f;
}

// A piece inherits the variant and subtype of its parent, which keeps the form's special rules
// working through all sizes. The flag that leaves a boss out of the health count has to be handed
// on too, as it is not part of the spawn call.
void Piece(Entity_NPC& npc, int32_t type, const Vector2& at, const Vector2& velocity)
{
    Entity* piece = ActiveRoom().Spawn(type, npc.Variant, at, velocity, &npc, npc.SubType, Random());
    if (piece == nullptr)
        return;
    piece->ClearEntityFlags(EntityFlag::Appearing);
    if (npc.HasEntityFlags(EntityFlag::NoBossHealthCount))
        piece->AddEntityFlags(EntityFlag::NoBossHealthCount);
}

void ThrowSpiderTo(Entity_NPC& npc, const Vector2& p)
{
    auto* spider = Entity_NPC::From(Spawn(NpcSpider, 0, p, Vector2(), &npc));
    if (spider == nullptr)
        return;
    ThrowIntoArc(*spider, npc.Position, p, 10.0f);
    spider->ClearEntityFlags(EntityFlag::Appearing);
}

// The second variant throws two spiders, the second subtype leaves a burster, and other forms
// leave a worm. The variant is tested first, so it wins when both apply.
void SmallestLeavesSomething(Entity_NPC& npc)
{
    Run::PlaySound(SoundMonsterSummon, 0.8f, 2, false, ChampionPitch(npc));
    // The grid index is refreshed first so that the path value read next belongs to the cell where
    // the monster died.
    npc.Pathfinder.UpdateGridIndex();
    const int32_t g = PathValueAt(npc.Pathfinder.GetGridIndex());
    if (npc.Variant != BossFormSecond && g == kCellSolid)
        return;
    const bool freeCell = CollisionAt(npc.Position) == 0;
    if (npc.Variant == BossFormSecond)
    {
        if (!freeCell)
            return;
        // One spider is aimed near the midpoint between the dead monster and its target, the other
        // near the place of death.
        const Vector2 middle = (npc.Position + TargetPositionOf(npc)) * 0.5f;
        ThrowSpiderTo(npc, FreeSpotNear(middle, 70.0f));
        ThrowSpiderTo(npc, FreeSpotNear(npc.Position, 100.0f));
        return;
    }
    // The burster may appear on an occupied cell as long as the path value above is not solid; the
    // worm needs a cell free of collision.
    if (npc.SubType != BossFormSecond && !freeCell)
        return;
    const int32_t type = npc.SubType == BossFormSecond ? static_cast<int32_t>(NpcBouncingBurster) : static_cast<int32_t>(NpcChargingWorm);
    Entity* monster = Spawn(type, 0, npc.Position, Vector2(), &npc);
    if (monster == nullptr)
        return;
    monster->ClearEntityFlags(EntityFlag::Appearing);
    // The monster left behind starts with three quarters of its usual hit points.
    monster->HitPoints *= 0.75f;
}

void SplitterDies(Entity_NPC& npc)
{
    const float angle = RandomFloat() * kTwoPi;
    // The offset is 20 units long in a random direction. Scaled by kPieceSpeed it also serves as
    // the velocity, so pieces fly outwards at speed 4.
    const Vector2 d = Vector2(std::cos(angle), std::sin(angle)) * 20.0f;
    const Vector2& at = npc.Position;
    if (npc.Type == NpcBouncingSplitterLarge)
    {
        Piece(npc, NpcBouncingSplitterMedium, at + d, d * kPieceSpeed);
        Piece(npc, NpcBouncingSplitterMedium, at - d, d * -kPieceSpeed);
        // Flipping the sign of Y gives the other diagonal: for an offset of (16, 12) the pieces
        // stand at (16, 12), (-16, -12), (16, -12) and (-16, 12) from the centre.
        const Vector2 mirrored(at.X + d.X, at.Y - d.Y);
        // Either second form splits into three instead of four, and its third piece starts at
        // rest.
        if (npc.SubType == BossFormSecond || npc.Variant == BossFormSecond)
        {
            Piece(npc, NpcBouncingSplitterMedium, mirrored, Vector2());
            return;
        }
        Piece(npc, NpcBouncingSplitterMedium, mirrored, Vector2(d.X, -d.Y) * kPieceSpeed);
        Piece(npc, NpcBouncingSplitterMedium, Vector2(at.X - d.X, at.Y + d.Y), Vector2(-d.X, d.Y) * kPieceSpeed);
        return;
    }
    if (npc.Type == NpcBouncingSplitterMedium)
    {
        Piece(npc, NpcBouncingSplitterSmall, at + d, d * kPieceSpeed);
        Piece(npc, NpcBouncingSplitterSmall, at - d, d * -kPieceSpeed);
        return;
    }
    SmallestLeavesSomething(npc);
}

// Each axis is pushed the way it already moves, so the monster keeps travelling diagonally and
// speeds up again after a bounce turns one axis round. An axis at rest counts as negative. A
// confused monster skips all of this.
void SplitterBounces(Entity_NPC& npc)
{
    const float a = PushOf(npc.Type);
    if (npc.HasEntityFlags(EntityFlag::Confused))
    {
        npc.Pathfinder.MoveRandomly(false);
        return;
    }
    npc.Velocity.X += (npc.Velocity.X > 0.0f ? a : -a) / npc.Friction;
    npc.Velocity.Y += (npc.Velocity.Y > 0.0f ? a : -a) / npc.Friction;
    if (!IsFearedOrShrunk(npc) || npc.Friction == 0.0f)
        return;
    const Vector2 w = npc.Position - TargetPositionOf(npc);
    // The push away from the target grows as it gets closer and depends on body size: with a size
    // of 20 it is zero from 100 units on, 0.2 at 90 and capped at 0.5 from 75 inwards.
    const float s = std::fmin(std::fmax((npc.Size + 80.0f - w.Length()) * 0.02f, 0.0f), 0.5f);
    npc.Velocity += UnitOrZero(w) * s / npc.Friction;
}

// Type 69.

void PairTwins(Entity_NPC& npc)
{
    // The mark is set before the search and the partner gets its own below, so neither counts as
    // unpaired when a later update or another twin looks for one.
    npc.I1 = kTwinShown;
    Entity_NPC* partner = nullptr;
    // The loop does not stop at a match, so the last unpaired twin found is the one taken.
    for (Entity* entity : npc.QueryNPCsType(npc.Type, BossFormSecond))
    {
        auto* other = Entity_NPC::From(entity);
        if (other != nullptr && other != &npc && other->I1 == kTwinUnpaired)
            partner = other;
    }
    if (partner == nullptr)
    {
        // A new partner starts half a body to the left, and this twin then moves half a body to
        // the right. With X at 100 and a size of 40 they stand at 80 and 120, which is why the
        // spawn has to come before the move.
        partner = Entity_NPC::From(ActiveRoom().Spawn(npc.Type, BossFormSecond,
                                                               Vector2(npc.Position.X - npc.Size * 0.5f, npc.Position.Y),
                                                               Vector2(), &npc, npc.SubType, Random()));
    }
    if (partner != nullptr)
    {
        partner->I1 = kTwinHidden;
        partner->Visible = false;
    }
    npc.GetSprite().FlipX = true;
    npc.Position.X += npc.Size * 0.5f;
}

void TwinWanders(Entity_NPC& npc)
{
    npc.Pathfinder.MoveRandomly(false);
    npc.GetSprite().Play(npc.Velocity.Length() > 1.0f ? "Walk" : "Idle", false);
    const Vector2 d = npc.Position - TargetPositionOf(npc);
    // Teleporting is rolled first and only when the target is within 300 units, so a distant
    // target leaves just the attacks to choose from.
    if (Random() % 40 == 0 && d.Length() < 300.0f)
    {
        npc.GetSprite().Play("TeleportUp", false);
        // Zero stands for no spot chosen. Without this reset ChooseTeleportSpot would keep the
        // place from the previous teleport.
        npc.TargetPosition = Vector2();
        npc.State = kStateTeleportOut;
        npc.StateFrame = 0;
    }
    else if (Random() % 140 == 0)
    {
        npc.GetSprite().Play("Attack03", false);
        npc.State = kStateEightWay;
        npc.StateFrame = 0;
    }
    else if (Random() % 100 == 0)
    {
        npc.GetSprite().Play("Attack01", false);
        npc.State = kStateFourWay;
        npc.StateFrame = 0;
    }
    else
    {
        npc.StateFrame = 0;
        // The limit is drawn anew between 3 and 5 living enemies. Variants other than 0 must also
        // pass a one in three roll, so they summon about a third as often.
        if (Random() % 70 == 0 && AliveEnemies(npc) < 3 + static_cast<int32_t>(Random() % 3) &&
            (Random() % 3 == 0 || npc.Variant == 0))
        {
            npc.GetSprite().Play("Attack02", false);
            npc.State = kStateSummon;
        }
    }
}

// A spot must be at least 200 units from player 0 and not in line with that player, unless it is
// 400 or more away. An offset of (10, 250) is refused as too nearly in line, while (150, 150),
// about 212 units away, passes. The cell's path value must also be below 500.
bool IsTeleportSpot(const Vector2& p, int32_t cell)
{
    const Entity* player = Run::Player(0);
    const Vector2 e = player != nullptr ? p - player->Position : p;
    const bool offAxis = (std::abs(e.X) >= 20.0f && std::abs(e.Y) >= 20.0f) || e.Length() >= 400.0f;
    return offAxis && e.Length() >= 200.0f && PathValueAt(cell) < 500;
}

// Called on each update while the boss vanishes, this makes up to six tries per call and stops for
// good once a spot is stored, so a poor room gets many chances over the animation.
void ChooseTeleportSpot(Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    for (int32_t i = 0; i < kTeleportTries && npc.TargetPosition == Vector2() && grid != nullptr; ++i)
    {
        const Vector2 random = grid->GetRandomPosition(20.0f);
        const int32_t cell = grid->GetGridIndex(random);
        const Vector2 p = CellCentre(cell, random);
        if (IsTeleportSpot(p, cell))
            npc.TargetPosition = p;
    }
}

// The move waits until the boss has vanished. If no spot was found by then, it reappears where it
// was.
void TwinTeleportsOut(Entity_NPC& npc)
{
    if (!npc.GetSprite().IsFinished("TeleportUp"))
    {
        ChooseTeleportSpot(npc);
        return;
    }
    npc.GetSprite().Play("TeleportDown", false);
    npc.State = kStateTeleportIn;
    if (npc.TargetPosition != Vector2())
        npc.Position = npc.TargetPosition;
}

// Frames are compared before the count goes up, so frame 22 is the 23rd call. Nothing here ends
// the attack; AI_Type69 does that when the animation finishes.
void TwinAttacks(Entity_NPC& npc)
{
    const Vector2 speed(10.0f, 0.0f);
    if (npc.State == kStateSummon && npc.StateFrame == 22)
    {
        npc.PlaySound(SoundMonsterSummon, 1.0f, 2, false, 1.0f);
        Spawn(NpcBouncingBurster, npc.Variant, npc.Position, Vector2(), &npc);
    }
    else if (npc.State == kStateEightWay && npc.StateFrame == 26)
    {
        npc.FireProjectiles(npc.Position, speed, 8, Entity_NPC::ProjectileParams());
    }
    else if (npc.State == kStateFourWay && (npc.StateFrame == 28 || npc.StateFrame == 51 || npc.StateFrame == 77))
    {
        npc.PlaySound(SoundBossVolley, 1.0f, 2, false, 1.0f);
        // The middle one of the three volleys uses a different firing mode from the first and the
        // last.
        npc.FireProjectiles(npc.Position, speed, npc.StateFrame == 51 ? 7 : 6, Entity_NPC::ProjectileParams());
    }
    ++npc.StateFrame;
}

} // namespace

void AI_Type71(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateBounce;
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        if (npc.Variant == BossFormSecond)
            npc.SplatColor = ColorMod(0.15f, 0.0f, 0.0f, 1.0f, 0.13f, 0.13f, 0.13f);
        return;
    }
    // The second subtype is damped twice, 0.9 * 0.9 = 0.81 per update, and so bounces more slowly.
    if (npc.SubType == BossFormSecond)
        npc.Friction *= 0.9f;
    npc.Friction *= 0.9f;
    SplitterBounces(npc);
    if (npc.Type != NpcBouncingSplitterSmall)
    {
        if (AnmLayerState* body = npc.GetSprite().GetLayer(0))
            body->Rotation += 1.0f;
    }
    // Death is checked last, so the pieces are spawned around the position held in the monster's
    // final update.
    if (npc.IsDead())
        SplitterDies(npc);
}

void AI_Type69(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.TargetPosition = Vector2();
        npc.AddEntityFlags(EntityFlag::SpikeImmune);
        npc.State = kStateWander;
        // The I1 test keeps a twin that has already been taken as a partner from looking for one
        // itself.
        if (npc.Variant == BossFormSecond && npc.I1 == kTwinUnpaired)
            PairTwins(npc);
        return;
    }
    npc.Friction *= 0.8f;
    // A finished animation ends the attacks and the reappearing. Teleporting out is excepted
    // because TwinTeleportsOut has to see that finish itself, or the boss would wander on without
    // moving to its spot.
    if (npc.GetSprite().IsFinished("") && npc.State != kStateTeleportOut)
        npc.State = kStateWander;
    switch (npc.State)
    {
    case kStateWander:
        TwinWanders(npc);
        break;
    case kStateTeleportOut:
        TwinTeleportsOut(npc);
        break;
    // There is nothing to do while reappearing; the check above leads back to wandering.
    case kStateTeleportIn:
        break;
    case kStateSummon:
    case kStateEightWay:
    case kStateFourWay:
        TwinAttacks(npc);
        break;
    default:
        break;
    }
}

namespace {

// All three sizes share one routine, which tells them apart by Type. The chain stops at the first
// registration that returns false, so the ones after it would not be made.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcBouncingSplitterLarge, &AI_Type71) &&
                                          NpcRoutineTable::Register(NpcBouncingSplitterMedium, &AI_Type71) &&
                                          NpcRoutineTable::Register(NpcBouncingSplitterSmall, &AI_Type71) &&
                                          NpcRoutineTable::Register(NpcTeleportingTwinBoss, &AI_Type69);

} // namespace
