/*
 * Changes the backdrop, then takes its surfaces, which must follow Init.
 */
#include "room/Room.h"

void Room::SetBackdropType(int32_t type, const Level& level)
{
    Backdrop& backdrop = GetBackdrop();
    backdrop.Init(type, DescribeForBackdrop(level, false));
    SetBackdropSurfaces(backdrop.GetFloorSurface(), backdrop.GetWallSurface());
}
