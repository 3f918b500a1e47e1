#pragma once

#include <cstdint>

// Not built yet: the between-floor scene; no scene is known, so none is ever active.
class NightmareScene
{
public:
    void Reset() {}
    bool LoadXml(const char*) { return false; }
    void ResetStageIcons() {}
    void Start(uint8_t) {}
    void Update() {}
    void Render() {}
    bool IsActive() const { return false; }
};
