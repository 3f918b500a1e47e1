/*
 * Alternates a familiar between two timed phases, running one phase per call. All progress is kept
 * in the familiar's own SubType, Timer and TargetPosition, so callers need only call it regularly.
 */
#include "familiars/variants/RoomWalk.h"

#include "Math/Random.h"
#include "core/ids/SteeredFamiliarIds.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kWalkFramesSpread = 30;
constexpr int32_t kWalkFramesLeast = 15;
constexpr uint32_t kRestFramesSpread = 20;
constexpr int32_t kRestFramesLeast = 15;

Vector2 RandomSpotInRoom()
{
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (grid == nullptr)
        return Vector2();
    const Vector2 topLeft = grid->GetTopLeftPos();
    const Vector2 size = grid->GetBottomRightPos() - topLeft;
    // Drawn on its own line because C++ leaves the evaluation order of arguments open, and the two
    // draws must not swap axes.
    const float across = RandomFloat();
    return topLeft + Vector2(across * size.X, RandomFloat() * size.Y);
}

} // namespace

void RestAndWalkTheRoom(Entity_Familiar& familiar, float pace)
{
    if (familiar.SubType == RoomWalkResting)
    {
        // Tested before it is decremented, so a Timer of 15 gives 15 calls of rest and switches on
        // the 16th.
        if (familiar.Timer-- < 1)
        {
            familiar.SubType = RoomWalkWalking;
            familiar.Timer = static_cast<int32_t>(Random() % kWalkFramesSpread) + kWalkFramesLeast;
            familiar.TargetPosition = RandomSpotInRoom();
        }
        return;
    }
    if (!familiar.GetSprite().IsPlaying("Spawn"))
        familiar.PathFinder.FindGridPath(familiar.TargetPosition, pace, 0, true);
    // Runs down during the spawn pose too, so that pose shortens the first walk.
    if (familiar.Timer-- < 1)
    {
        familiar.SubType = RoomWalkResting;
        familiar.Timer = static_cast<int32_t>(Random() % kRestFramesSpread) + kRestFramesLeast;
        familiar.PathFinder.Reset();
    }
}
