#pragma once

#include <cstdint>

// Least form of the achievement announcements: nothing is ever shown.
class AchievementPopup
{
public:
    void LoadSprites() {}
    bool LoadXml(const char*) { return false; }
    void Update() {}
    bool IsShowing() const { return false; }

    // Set while a cutscene plays over the announcements.
    uint8_t suppressed = 0;
};
