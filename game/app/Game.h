#pragma once

#include "Math/Vector2.h"
#include "save/Seeds.h"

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
    // The run's seeds.
    const Seeds& GetSeeds() const { return m_seeds; }

    // Added to every drawn position while the screen shakes.
    ZIRK::Math::Vector2 ScreenShakeOffset;

private:
    Room* m_room;
    Seeds m_seeds;
};

// Null while no game exists.
extern Game* g_Game;
