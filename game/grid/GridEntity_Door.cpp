#include "grid/GridEntity_Door.h"

bool GridEntity_Door::IsRoomType(int32_t) const
{
    return false;
}
