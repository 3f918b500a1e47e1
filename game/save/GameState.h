#pragma once

// Not built yet: a saved run; nothing is ever saved.
class GameState
{
public:
    int playerType = 0;
};
