#pragma once

// The end-of-run score and daily leaderboard screen. Not built yet: it loads nothing.
class Leaderboard
{
public:
    // Its sprites and fonts.
    void LoadResources() {}
};
