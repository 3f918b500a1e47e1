#include "app/Game.h"

#include "room/Room.h"

Game* g_Game = nullptr;

Game::Game()
    : m_room(new Room())
{
}

Game::~Game()
{
    delete m_room;
    m_room = nullptr;
}
