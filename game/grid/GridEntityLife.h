#pragma once

#include <cstdint>

// Counts destroyed grid objects. A script's view of a grid object keeps the count of its
// moment and is refused once any grid object was destroyed since, instead of reading one that
// may be freed. Grid objects go only when cells are rebuilt and rooms change, never per frame.
class GridEntityLife
{
public:
    GridEntityLife() = default;
    GridEntityLife(const GridEntityLife&) = delete;
    GridEntityLife& operator=(const GridEntityLife&) = delete;
    ~GridEntityLife();

    static uint64_t GetDestroyedCount();
};
