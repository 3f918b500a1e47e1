/*
 * Keeps one program-wide count that grows with every layout overwritten or destroyed and is never
 * reset.
 */
#include "room/RoomLayoutLife.h"

namespace {

uint64_t g_endedLayouts = 0;

} // namespace

RoomLayoutLife& RoomLayoutLife::operator=(const RoomLayoutLife&) noexcept
{
    ++g_endedLayouts;
    return *this;
}

RoomLayoutLife::~RoomLayoutLife()
{
    ++g_endedLayouts;
}

uint64_t RoomLayoutLife::GetEndedCount()
{
    return g_endedLayouts;
}
