#pragma once

// The pause menu of a run. Least form: it loads nothing yet.
class PauseScreen
{
public:
    void LoadSprites() {}
};
