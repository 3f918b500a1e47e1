#pragma once

// The screen shown when the run is lost. Not built yet: it has no state.
class DeathScreen
{
public:
    void ResetState() {}
};
