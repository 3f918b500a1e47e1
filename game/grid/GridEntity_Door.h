#pragma once

#include <cstdint>

#include "grid/GridEntity.h"

// A door between two rooms. Not built yet: the room types it connects are not known.
class GridEntity_Door : public GridEntity
{
public:
    // True when the door's target or current room is of that type.
    bool IsRoomType(int32_t roomType) const;
};
