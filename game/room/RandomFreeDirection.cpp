#include "room/RandomFreeDirection.h"

#include "Math/RNG.h"
#include "Math/Random.h"
#include "app/Game.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int kTries = 10;
constexpr float kOffsetLength = 5.0f;
constexpr float kLineStretch = 7.0f;
constexpr float kDownwardFlatten = 0.2f;
constexpr float kDownwardPush = 3.0f;
constexpr float kCrampedRoomScale = 0.4f;
// A room type whose offsets are kept short.
constexpr int kCrampedRoomType = 11;
constexpr int kLineModeSamplePoint = 1;

Vector2 DrawOffset(bool downward, RNG* rng, const Room* room)
{
    const Vector2 direction = rng != nullptr ? RandomVectorFromSeed(rng->Next()) : RandomVector();
    Vector2 offset = direction * kOffsetLength;
    if (downward)
        offset.Y = offset.Y * kDownwardFlatten + kDownwardPush;
    else if (room != nullptr && room->GetType() == kCrampedRoomType)
        offset *= kCrampedRoomScale;
    return offset;
}

bool IsLineClear(const Room* room, const Vector2& from, const Vector2& to)
{
    if (room == nullptr)
        return true;
    return room->CheckLine(from, to, kLineModeSamplePoint, 0, false, false);
}

} // namespace

Vector2 RandomFreeDirection(const Vector2& position, bool downward, RNG* rng)
{
    const Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
    Vector2 offset;
    for (int i = 0; i < kTries; ++i)
    {
        offset = DrawOffset(downward, rng, room);
        if (IsLineClear(room, position, position + offset * kLineStretch))
            break;
    }
    return offset;
}
