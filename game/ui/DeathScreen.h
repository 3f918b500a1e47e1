#pragma once

// The screen shown when the run is lost. Not built yet: it has no state.
class DeathScreen
{
public:
    void ResetState() { Active = false; }
    // Not built yet: while active the screen takes the frame; it has nothing to do.
    void HandleInput() {}
    void Update() {}
    bool Active = false;
};
