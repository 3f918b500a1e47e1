#pragma once

// The screen shown when the run is lost. Least form: it has no state yet.
class DeathScreen
{
public:
    void ResetState() {}
};
