#include "room/Room.h"

// Not built yet: the room-wide item effect that gilds the room's grid entities and pickups;
// the room stays as it is.
void Room::TurnGold()
{
}
