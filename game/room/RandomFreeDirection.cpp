/*
 * Finds a short random offset by trial: DrawOffset shapes a candidate and IsLineClear tests it on
 * the current grid, until one passes or the tries run out.
 */
#include "room/RandomFreeDirection.h"

#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/ids/RoomIds.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int kTries = 10;
constexpr float kOffsetLength = 5.0f;
constexpr float kLineStretch = 7.0f;
constexpr float kDownwardFlatten = 0.2f;
constexpr float kDownwardPush = 3.0f;
constexpr float kCrampedRoomScale = 0.4f;
constexpr int kLineModeSamplePoint = 1;

Vector2 DrawOffset(bool downward, RNG* rng, const RoomGrid* grid)
{
    // Each try takes one value from rng, so the caller's generator advances by one to ten steps.
    const Vector2 direction = rng != nullptr ? RandomVectorFromSeed(rng->Next()) : RandomVector();
    Vector2 offset = direction * kOffsetLength;
    // For a unit direction, Y shrinks from -5..5 to -1..1 and then moves to 2..4, so it always
    // points down.
    if (downward)
        offset.Y = offset.Y * kDownwardFlatten + kDownwardPush;
    else if (grid != nullptr && CurrentStepFacts().RoomType == RoomTypeCramped)
        offset *= kCrampedRoomScale;
    return offset;
}

bool IsLineClear(const RoomGrid* grid, const Vector2& from, const Vector2& to)
{
    // Without a grid nothing can block, so the first draw is taken.
    if (grid == nullptr)
        return true;
    return grid->CheckLine(from, to, kLineModeSamplePoint, 0);
}

} // namespace

Vector2 RandomFreeDirection(const Vector2& position, bool downward, RNG* rng)
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    Vector2 offset;
    for (int i = 0; i < kTries; ++i)
    {
        offset = DrawOffset(downward, rng, grid);
        if (IsLineClear(grid, position, position + offset * kLineStretch))
            break;
    }
    return offset;
}
