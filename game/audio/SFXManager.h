#pragma once

// Least form of the sound-effect manager: no samples.
class SFXManager
{
public:
    bool LoadXml(const char*, bool) { return false; }
    // Re-applies the effect volume option to every playing sample.
    void UpdateVolumes() {}
};
