#pragma once

// The end-of-run score and daily leaderboard screen. Least form: it loads nothing yet.
class Leaderboard
{
public:
    // Its sprites and fonts.
    void LoadResources() {}
};
