#include "room/Room.h"

// Not built yet: the door that the special exit doors build in the last floor's boss room;
// no door is made.
void Room::TrySpawnFinalRoomDoor()
{
}
