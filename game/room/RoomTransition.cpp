#include "room/RoomTransition.h"

#include "core/RunDoors.h"

void RoomTransition::Start(int32_t roomIndex, int32_t direction, int32_t type)
{
    Frame = 0;
    Type = type;
    TargetRoomIndex = roomIndex;
    ShowVersus = false;
    Direction = roomIndex == Run::CurrentRoomIndex() ? -1 : direction;
    State = STATE_STARTING;
    Duration = type == 2 ? 30 : (Direction == -1 ? 3 : 7);
    Progress = 0.0f;
    ScrollGap = ZIRK::Math::Vector2();
}
