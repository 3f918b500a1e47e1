#pragma once

#include "save/GameState.h"

class PlayerManager;

// The players' state that a saved run keeps beside the player record: the main player's two
// item timers and each co-op player's controller.
class SavedPlayerExtras
{
public:
    static void Store(const PlayerManager& players, GameState::PlayerExtras& extras);
    // After the player record is restored: the main player's timers come back, and a co-op
    // player that took its saved health back (same skin, same place) gets its controller back.
    static void Restore(PlayerManager& players, const PlayerRecord& record, const GameState::PlayerExtras& extras);
};
