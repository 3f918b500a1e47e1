#pragma once

// The pause menu of a run. Not built yet: it loads nothing.
class PauseScreen
{
public:
    void LoadSprites() {}
};
