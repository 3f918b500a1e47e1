#pragma once

// Least form of a saved run: nothing is ever saved.
class GameState
{
public:
    int playerType = 0;
};
