#pragma once

#include "core/Run.h"
#include "player/Entity_Player.h"

// The first player, whom every grid rule asks; null while the run has none.
inline Entity_Player* GridFirstPlayer()
{
    return Run::NumPlayers() > 0 ? Entity_Player::From(Run::Player(0)) : nullptr;
}
