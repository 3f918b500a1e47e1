#include "level/Level.h"

#include "room/Room.h"

Level::~Level()
{
    delete m_Room;
}

void Level::SetCurrentRoom(Room* room)
{
    if (room == m_Room)
        return;
    delete m_Room;
    m_Room = room;
}
