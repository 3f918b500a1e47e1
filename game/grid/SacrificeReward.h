#pragma once

class GridEntity;

// What a sacrifice room's spike cell pays for an accepted hit. The cell's sacrifice count and
// its generator (kept in its saved description) decide the reward, so leaving and entering
// the room again goes on with the same sequence.
class SacrificeReward
{
public:
    // Pays the reward of the cell's next sacrifice and counts it.
    static void Grant(GridEntity& spikes);
};
