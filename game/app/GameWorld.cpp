/*
 * Hands out the game's room as RoomServices, a conversion that needs Room's full definition.
 */
#include "app/GameWorld.h"

#include "app/Game.h"
#include "room/Room.h"

RoomServices* GameWorld::CurrentRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}
