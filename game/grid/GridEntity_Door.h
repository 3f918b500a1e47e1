#pragma once

#include <cstdint>

#include "grid/GridEntity.h"

// A door between two rooms. Least form: the room types it connects are not known yet.
class GridEntity_Door : public GridEntity
{
public:
    // True when the door's target or current room is of that type.
    bool IsRoomType(int32_t roomType) const;
};
