#pragma once

class Room;

// The root object of a run, reachable through g_Game.
class Game
{
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The room being played.
    Room* GetRoom() const { return m_room; }

private:
    Room* m_room;
};

// Null while no game exists.
extern Game* g_Game;
