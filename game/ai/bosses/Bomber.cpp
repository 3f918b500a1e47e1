// The bomber: roams the grid's lanes, throws bombs down the lane the player stands in or rushes
// down it, lays bombs where it stands and keeps away from them until their fuse has run.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// V2 carries the lane's direction between the states (zero for a bomb laid on the spot) and V1 the
// cell centre where the last bomb was released. StateFrame counts up in the bomb state and down
// while that bomb is watched.
constexpr int32_t kStateRoam = 4;
constexpr int32_t kStateRush = 8;
constexpr int32_t kStateBomb = 9;
constexpr uint32_t kHitExplosion = 0x4;
constexpr float kOwnKindBlast = 20.0f;
constexpr float kPlayerBlast = 200.0f;
// Frames the bomber keeps away from its last bomb, the fuse's length.
constexpr int32_t kBombWatchFrames = 60;
constexpr float kWatchReach = 130.0f;

Vector2 CentreOfCell(int32_t cell, const Vector2& fallback)
{
    return CellCentre(cell, fallback);
}

void SoftenAndHardenBlasts(Entity_NPC& npc)
{
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        // An explosion from a source that is neither the bomber's type nor the player keeps its
        // amount, and so does a hit without the explosion flag.
        if ((hits[i].Flags & kHitExplosion) == 0)
            continue;
        if (hits[i].Source.Type == NpcBomberBoss)
            npc.SetPendingDamageAmount(i, kOwnKindBlast);
        else if (hits[i].Source.Type == EntPlayer)
            npc.SetPendingDamageAmount(i, kPlayerBlast);
    }
}

// StateFrame is not touched here: Bomb counts on from whatever value it holds.
void StartBombing(Entity_NPC& npc)
{
    npc.State = kStateBomb;
    MakeCurrent(npc.GetSprite(), "Attack");
}

void Rush(Entity_NPC& npc)
{
    // Touching the grid or another body ends the rush before another push is added.
    if (npc.CollidesWithGrid() || npc.HasEntityContact())
    {
        npc.State = kStateRoam;
        return;
    }
    npc.Friction *= 0.8f;
    // Friction has been lowered twice by now, in AI_Type48 and just above, and the push grows as
    // it falls: from 1 it drops to 0.68, which gives a push of about 2.2 along the lane.
    npc.Velocity += npc.V2 * (1.5f / npc.Friction);
    const Vector2 middle = CentreOfCell(npc.Pathfinder.GetGridIndex(), npc.Position);
    // Only the axis across the movement is corrected, by a tenth of the gap each update: 10 units
    // off the lane's middle become 9.
    if (std::abs(npc.Velocity.X) > std::abs(npc.Velocity.Y))
        npc.Position.Y = 0.9f * npc.Position.Y + 0.1f * middle.Y;
    else
        npc.Position.X = 0.9f * npc.Position.X + 0.1f * middle.X;
}

void WatchBomb(Entity_NPC& npc)
{
    // Counted before the distance test, so the watch runs out even while the bomber is far enough
    // away and picks no new move.
    --npc.StateFrame;
    if ((npc.V1 - npc.Position).Length() >= kWatchReach)
        return;
    npc.Pathfinder.MoveRandomlyAxisAligned(1.0f, false);
    if (npc.TargetPosition == Vector2())
        return;
    // A product is positive only when the bomb and the chosen target lie on the same side along
    // that axis. A bomb 40 to the right and a target 20 to the right give 800, well over 50, so
    // the move would lead toward the bomb.
    const bool towardBomb = (npc.V1.X - npc.Position.X) * (npc.TargetPosition.X - npc.Position.X) > 50.0f ||
                            (npc.V1.Y - npc.Position.Y) * (npc.TargetPosition.Y - npc.Position.Y) > 50.0f;
    if (!towardBomb)
        return;
    Log(LOG_INFO, "Type48: Evade own bomb.\n");
    npc.Friction *= 0.5f;
    npc.TargetPosition = Vector2();
}

void LookForLane(Entity_NPC& npc, const Vector2& t)
{
    npc.Pathfinder.UpdateGridIndex();
    const Entity* target = npc.GetPlayerTarget();
    const Vector2 lead = target != nullptr ? target->Velocity : Vector2();
    // The lead is a random part of 16 frames of the target's movement, so the aim varies between
    // where the target is and where it is heading.
    const Vector2 aim = t + lead * (16.0f * RandomFloat());
    const Vector2 middle = CentreOfCell(npc.Pathfinder.GetGridIndex(), npc.Position);
    const Vector2 d = aim - middle;
    const RoomGrid* grid = Grid();
    // Being within 20 units on either axis is enough to share a lane, measured from the middle of
    // the bomber's cell and not from its body. Without a grid the line counts as clear.
    const bool inLane = std::abs(d.X) < 20.0f || std::abs(d.Y) < 20.0f;
    if (!inLane || !(d.Length() < 200.0f) || (grid != nullptr && !grid->CheckLine(middle, aim, 0, 0)))
        return;
    // The longer axis gives the direction: an offset of (120, 8) becomes (1, 0). Rush and Bomb
    // both read V2, so it is set before either is chosen.
    npc.V2 = std::abs(d.X) > std::abs(d.Y) ? Vector2(SignOf(d.X), 0.0f) : Vector2(0.0f, SignOf(d.Y));
    npc.StateFrame = 0;
    if (Random() % 2 == 0)
        StartBombing(npc);
    else
        npc.State = kStateRush;
}

void Roam(Entity_NPC& npc)
{
    if (npc.V1 != Vector2() && npc.StateFrame > 0)
    {
        WatchBomb(npc);
        return;
    }
    npc.Pathfinder.MoveRandomlyAxisAligned(1.0f, false);
    const Vector2 t = npc.CalcTargetPosition(0.0f);
    // The distance sets the odds, 1 in 300 per update at 300 units. The floor of 60 caps them at 1
    // in 60 and keeps the modulo below from dividing by zero.
    const uint32_t n = static_cast<uint32_t>(std::max(static_cast<int32_t>((t - npc.Position).Length()), 60));
    if (Random() % n == 0)
    {
        StartBombing(npc);
        // A zero direction makes Bomb lay the bomb at rest; returning here keeps LookForLane from
        // replacing it.
        npc.V2 = Vector2();
        return;
    }
    LookForLane(npc, t);
}

void Bomb(Entity_NPC& npc)
{
    // From a StateFrame of 0, five updates only count and the sixth releases the bomb.
    if (npc.StateFrame >= 5)
    {
        npc.V1 = CentreOfCell(CellAt(npc.Position), npc.Position);
        const int32_t variant = npc.Variant == BossFormSecond ? static_cast<int32_t>(BombChaser) : static_cast<int32_t>(BombNormal);
        if (Entity* bomb = Spawn(EntBomb, variant, npc.V1, npc.V2 * 10.0f, &npc))
        {
            bomb->SetEntityCollisionClass(npc.V2 == Vector2() ? EntityCollisionClass::None
                                                              : EntityCollisionClass::PlayerOnly);
        }
        npc.State = kStateRoam;
        // The increment below still runs on this update, so the watch starts from 61.
        npc.StateFrame = kBombWatchFrames;
    }
    ++npc.StateFrame;
}

} // namespace

void AI_Type48(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateRoam;
        if (npc.Variant == BossFormSecond)
            npc.SplatColor = ColorMod(0.05f, 0.0f, 0.0f, 1.0f, 0.2f, 0.2f, 0.2f);
        return;
    }
    SoftenAndHardenBlasts(npc);
    npc.Friction *= 0.85f;
    switch (npc.State)
    {
    case kStateRush:
        Rush(npc);
        break;
    case kStateRoam:
        Roam(npc);
        break;
    case kStateBomb:
        Bomb(npc);
        break;
    default:
        break;
    }
    // The state is read again after the switch, so a bomber that has just begun to bomb keeps its
    // "Attack" animation instead of having a walk frame set over it.
    if (npc.State == kStateRoam || npc.State == kStateRush)
        npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcBomberBoss, &AI_Type48);

} // namespace
