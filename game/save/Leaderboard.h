#pragma once

// The end-of-run score and daily leaderboard screen. Not built yet: it loads nothing.
class Leaderboard
{
public:
    // Its sprites and fonts.
    void LoadResources() {}
    // Not built yet: while active the screen takes the frame; it has nothing to do.
    void HandleInput() {}
    void UpdateAnimation() {}
    bool Active = false;
};
