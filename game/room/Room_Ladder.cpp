/*
 * Lays one ladder over a pit that is a single cell deep in the direction of movement, and takes it
 * off again when the given position is too far away. m_ladderGridIndex names the bridged cell, or
 * -1 for none, and must agree with the ladder flag on that pit.
 */
#include <cmath>

#include "entity/Entity.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Pit.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

namespace {

// Beyond this distance from its pit the ladder is taken down.
constexpr float kLadderReachSquared = 57.0f * 57.0f;
constexpr float kCellStep = 40.0f;
constexpr float kAcross = 90.0f;
constexpr float kAlong = 0.0f;

// Takes any index, including the -1 of an unplaced ladder, and answers null for it.
GridEntity_Pit* PitIn(const Room& room, int index)
{
    if (index < 0 || index >= room.GetGridWidth() * room.GetGridHeight())
        return nullptr;
    GridEntity* cell = room.GetGridEntity(index);
    return cell != nullptr && cell->GetType() == GridEntityType::Pit ? static_cast<GridEntity_Pit*>(cell) : nullptr;
}

// A neighbour off the grid counts as blocking: the ladder needs both sides to be solid ground.
bool NeighbourBlocksLadder(const Room& room, int index)
{
    const int cells = room.GetGridWidth() * room.GetGridHeight();
    return index < 0 || index >= cells || PitIn(room, index) != nullptr;
}

} // namespace

void Room::TakeLadderOff(Entity* ladder)
{
    if (GridEntity_Pit* pit = PitIn(*this, m_ladderGridIndex))
        pit->SetLadder(false);
    if (ladder != nullptr)
        ladder->Visible = false;
    m_ladderGridIndex = -1;
}

void Room::TryPlaceLadder(const Vector2& position, const Vector2& direction, Entity* ladder)
{
    if (m_ladderGridIndex >= 0 && (GetGridPosition(m_ladderGridIndex) - position).LengthSquared() > kLadderReachSquared)
        TakeLadderOff(ladder);
    const int from = GetGridIndex(position);
    if (from == -1)
        return;
    // A zero direction cannot be normalised, so it stays zero and the target becomes the cell
    // being stood on.
    const Vector2 step = direction.Length() > 0.0f ? direction.Normalized() : direction;
    const int target = GetGridIndex(position + step * kCellStep);
    if (target == -1 || target >= GetGridWidth() * GetGridHeight() || target == m_ladderGridIndex)
        return;
    GridEntity_Pit* pit = PitIn(*this, target);
    if (PitIn(*this, from) != nullptr || pit == nullptr)
        return;
    float rotation = 0.0f;
    if (std::fabs(direction.X) > std::fabs(direction.Y))
    {
        // The cells on either side along the movement must not be pits: going right onto cell 50
        // checks 49 and 51.
        if (NeighbourBlocksLadder(*this, target - 1) || NeighbourBlocksLadder(*this, target + 1))
            return;
        rotation = kAcross;
    }
    else if (std::fabs(direction.Y) > std::fabs(direction.X))
    {
        if (NeighbourBlocksLadder(*this, target - GetGridWidth()) || NeighbourBlocksLadder(*this, target + GetGridWidth()))
            return;
        rotation = kAlong;
    }
    else
        return;
    // The old flag is cleared first so that one pit at a time carries the ladder. Flag and index
    // change even without a ladder entity.
    if (GridEntity_Pit* old = PitIn(*this, m_ladderGridIndex))
        old->SetLadder(false);
    pit->SetLadder(true);
    m_ladderGridIndex = target;
    if (ladder == nullptr)
        return;
    ladder->Position = GetGridPosition(target);
    ladder->Visible = true;
    ladder->GetSprite().SetRotation(rotation);
}
