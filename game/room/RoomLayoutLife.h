#pragma once

#include <cstdint>

// Counts the ends of layouts' storage: a layout destroyed, or overwritten by another (its spawn
// and entry arrays go with it). A view of a layout that a script keeps compares the count of
// its moment with this one and is refused once any layout ended since, instead of reading
// arrays that may be freed. Layouts end only while stages load and runs end, never per frame.
class RoomLayoutLife
{
public:
    RoomLayoutLife() = default;
    // A new layout's storage is its own: copying ends nothing. Moves copy too, and stay noexcept
    // so growing a list of layouts still moves them.
    RoomLayoutLife(const RoomLayoutLife&) noexcept {}
    RoomLayoutLife& operator=(const RoomLayoutLife&) noexcept;
    ~RoomLayoutLife();

    static uint64_t GetEndedCount();
};
